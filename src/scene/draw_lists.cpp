/*
 * Takes and frees the memory of the scene's draw lists, with the held mark deciding whether a free
 * is refused. The session steps wrap this for a level: set-up takes the memory and marks the views
 * ready, while tidy lifts the mark, frees the memory and clears the readiness.
 */
#include "scene/draw_lists.hpp"

#include "scene/memory_totals.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::scene {

void take_draw_lists(LevelState& level, DrawLists& lists) {
    lists.memory.assign(draw_lists_size, 0);
    count_memory_in(level, draw_lists_size);
    lists.held = true;
}

Status free_draw_lists(LevelState& level, DrawLists& lists) {
    if (lists.held) return Error::bad_input(std::string(memory::holding_a_block));
    count_memory_out(level, lists.memory.size());
    lists.memory = {};
    lists.counts.fill(0);
    return ok();
}


}  // namespace zelk::scene

namespace zelk::session {

void init_render3d(Session& session, scene::DrawLists& lists) {
    {
        auto level = session.level.write();
        scene::take_draw_lists(*level, lists);
        level->memory_counter_a += scene::draw_lists_size;
        level->memory_counter_b += scene::draw_lists_size;
    }
    lists.ready.fill(1);
    lists.renderer_ready = 1;
}

Status tidy_render3d(Session& session, scene::DrawLists& lists) {
    lists.held = false;
    // The mark has to be lifted first, since the free refuses while it is set.
    ZELK_TRY(scene::free_draw_lists(*session.level.write(), lists));
    lists.ready.fill(0);
    lists.renderer_ready = 0;
    return ok();
}

}  // namespace zelk::session
