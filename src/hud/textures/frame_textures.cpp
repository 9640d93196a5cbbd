#include "hud/textures/frame_textures.hpp"

#include <bit>
#include <string>

#include "hud/panel/panel_figures.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {

std::uint32_t mud_random_step(std::uint32_t& state) {
    const std::uint32_t bit = (state ^ state >> 1 ^ state >> 2 ^ state >> 22) & 1;
    state = std::rotr((state & ~1u) | bit, 1);
    return state;
}

Status throw_mud_texels(Session& session, FrameContext& context, blend::BlendList&) {
    {
        auto view = session.race.view.read();
        if (view->u32(view_cell::view1_car) == 0 || view->u32(view_cell::view2_car) == 0)
            return Error::bad_input(std::string(view_without_block));
    }
    return draw_panel(session, context);
}

}  // namespace zelk::race
