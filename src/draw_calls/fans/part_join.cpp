/*
 * Moves one recorder's noted drawing into another as if both had been noted in sequence. A part
 * goes through begin_part, its own noting and take_part; then rebase_part_states corrects its
 * snapshots, join_part appends it, and carry_part_states updates the receiver. The marks tie these
 * steps together: for each state they tell which draws came before the part's own write and so
 * depend on the receiver's value.
 */
#include "draw_calls/fans/part_join.hpp"

#include <memory>
#include <vector>

#include "draw_calls/fans/note_clear.hpp"
#include "draw_calls/handles/render_steps.hpp"
#include "draw_calls/states/states.hpp"

namespace zelk::draw_calls::fans {

namespace {

// The cast turns mark -1 into the largest unsigned number, so a state the part never set counts as
// inherited by every draw. With mark 3, draws 0 to 2 inherit and draw 3 does not.
bool before_mark(std::size_t i, std::int64_t mark) {
    return static_cast<std::uint64_t>(i) < static_cast<std::uint64_t>(mark);
}

}  // namespace

void begin_part(DrawRecorder& part, const StateValues& values, std::int32_t texture) {
    SharedStates& s = part.states;
    s.values = values;
    s.texture = texture;
    s.base = static_cast<std::int64_t>(part.drawing.draws.size());
    s.marks.fill(-1);
    s.texture_mark = -1;
    s.marking = 1;
    part.snapshot.reset();
}

DrawnPart take_part(DrawRecorder& part, Status status) {
    DrawnPart out;
    SharedStates& s = part.states;
    if (s.marking) {
        out.marks = s.marks;
        out.texture_mark = s.texture_mark;
    }
    s.marking = 0;
    out.values = s.values;
    out.texture = s.texture;
    {
        session::borrow_for_writing(part.borrow);
        session::WriteHold hold(part.borrow);
        part.target = {};
        part.snapshot.reset();
        part.held = {};
        // The argument is evaluated before the exchange, so take_frame_buffers still sees the
        // noted drawing.
        out.drawing = std::exchange(part.drawing, handles::render_steps().take_frame_buffers(part.drawing));
    }
    out.status = std::move(status);
    out.written = true;
    return out;
}

void rebase_part_states(std::span<DrawRecord> draws, const Marks& marks, const StateValues& values) {
    struct Cached {
        const StateSnapshotData* old;
        std::size_t inherited;
        StateSnapshot made;
    };
    // The count of inherited states is enough of a key: as i grows states only drop out, so equal
    // counts mean the same set. With marks 2 and 5, draws 0 and 1 inherit both, 2 to 4 one, later
    // ones none. The old pointer is only compared, never followed.
    std::vector<Cached> cache;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        DrawRecord& draw = draws[i];
        if (draw.kind == DrawKind::Clear || !draw.snapshot) continue;
        const StateValues& old = draw.snapshot->values;
        std::size_t inherited = 0;
        bool differs = false;
        for (std::size_t s = 0; s < state_count; ++s) {
            if (!before_mark(i, marks[s])) continue;
            ++inherited;
            differs = differs || old[s] != values[s];
        }
        if (!differs) continue;
        StateSnapshot made;
        for (const Cached& c : cache)
            if (c.old == draw.snapshot.get() && c.inherited == inherited) {
                made = c.made;
                break;
            }
        if (!made) {
            StateValues fresh = old;
            for (std::size_t s = 0; s < state_count; ++s)
                if (before_mark(i, marks[s])) fresh[s] = values[s];
            made = std::make_shared<const StateSnapshotData>(states::state_pipeline_key(fresh));
            cache.push_back({draw.snapshot.get(), inherited, made});
        }
        draw.snapshot = std::move(made);
    }
}

void join_part(DrawRecorder& recorder, NotedDrawing part) {
    // Draws noted here would have set the recorder's target: joined ones set it too, so that a
    // view drawn only in parts is still drawn.
    if (!part.draws.empty()) note_target(recorder);
    session::borrow_for_writing(recorder.borrow);
    {
        session::WriteHold hold(recorder.borrow);
        recorder.snapshot.reset();
        recorder.held = {};
        NotedDrawing& to = recorder.drawing;
        for (const TextureItem& item : part.textures) {
            if (!to.textures.empty() && to.textures.back().same_texture(item)) continue;
            bool held = false;
            for (const TextureItem& kept : to.textures) held = held || kept.same_texture(item);
            if (!held) to.textures.push_back(item);
        }
        // Taken before the insert: with 12 vertices already here, a part's fan starting at 4
        // starts at 16.
        const auto offset = static_cast<std::uint32_t>(to.vertices.size());
        to.vertices.insert(to.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (DrawRecord& draw : part.draws) {
            if (draw.kind != DrawKind::Clear) draw.first_vertex += offset;
            to.draws.push_back(std::move(draw));
        }
    }
    handles::render_steps().give_back_frame_buffers(std::move(part));
}

void carry_part_states(DrawRecorder& recorder, const DrawnPart& part) {
    // A mark of -1 leaves the receiver's value alone. The part's texture is not applied here.
    for (std::size_t s = 0; s < state_count; ++s)
        if (part.marks[s] != -1) recorder.states.values[s] = part.values[s];
}

}  // namespace zelk::draw_calls::fans
