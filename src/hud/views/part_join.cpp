/*
 * Appends a part's noted drawing and the states it set to the main recorder, and leaves the part's
 * drawing empty.
 */
#include "hud/views/part_join.hpp"

namespace zelk::race {

void join_part(draw_calls::DrawRecorder& main, draw_calls::DrawRecorder& part) {
    draw_calls::NotedDrawing& to = main.drawing;
    draw_calls::NotedDrawing& from = part.drawing;
    // Taken before the insert, which changes the size.
    const auto first = static_cast<std::uint32_t>(to.vertices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    to.textures.insert(to.textures.end(), from.textures.begin(), from.textures.end());
    for (draw_calls::DrawRecord draw : from.draws) {
        // With 100 vertices already in main, a part's draw at 6 moves to 106; a Clear is not
        // renumbered.
        if (draw.kind != draw_calls::DrawKind::Clear) draw.first_vertex += first;
        to.draws.push_back(std::move(draw));
    }
    // A mark of -1 leaves main's value standing.
    for (std::size_t s = 0; s < draw_calls::state_count; ++s)
        if (part.states.marks[s] != -1) main.states.values[s] = part.states.values[s];
    if (part.states.texture_mark != -1) main.states.texture = part.states.texture;
    from = {};
}

}  // namespace zelk::race
