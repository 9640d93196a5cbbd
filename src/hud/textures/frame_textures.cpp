#include "hud/textures/frame_textures.hpp"

#include <bit>
#include <string>

#include "fatal/refuse.hpp"
#include "hud/panel/panel_figures.hpp"
#include "hud/elements/hud_words.hpp"
#include "hud/textures/map_step.hpp"
#include "hud/textures/mud_step.hpp"
#include "hud/textures/overview_map.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

// Writes each blended car's own state (or its blended state again) into its block.
void put_states(Session& session, const blend::BlendList& list, bool own) {
    if (list.empty()) return;
    auto cars = session::car_blocks_mut(session);
    for (std::size_t n = 0; n < list.size(); ++n) {
        const blend::BlendEntry& entry = list[n];
        if (entry.car >= blocks::car_count) fatal::refuse("a blended car", "a car past the blocks");
        const std::size_t car = entry.car;
        blend::write_state(ImageRef<blocks::car_size>(cars->data() + car * blocks::car_size),
                           own ? entry.own : entry.written);
    }
}

// The maps follow the game's own car state, not the blended drawing state: the blended state goes
// back on every way out.
Status paint_maps(Session& session, FrameContext& context, const blend::BlendList& list) {
    put_states(session, list, true);
    struct BlendedBack {
        Session& session;
        const blend::BlendList& list;
        ~BlendedBack() { put_states(session, list, false); }
    } back{session, list};
    ZELK_TRY(frame_maps(session, context));
    // The free quarter of three players shows the overview when its camera kind is 2.
    std::uint32_t players = 0;
    {
        auto view = session.race.view.read();
        players = view->u32(view_cell::players);
    }
    constexpr std::uint32_t quarter_kinds[4] = {5, 3, 4, 2};
    const FrameTextures& t = context.textures;
    if (t.store != nullptr && t.level != nullptr && players == 3 &&
        quarter_kinds[context.settings.split_layout & 3] == 2)
        return draw_overview_map(session, context);
    session.frame.hud_state.write()->set_u32(hud::words::map_picture_present, 0);
    return ok();
}

}  // namespace

std::uint32_t mud_random_step(std::uint32_t& state) {
    const std::uint32_t bit = (state ^ state >> 1 ^ state >> 2 ^ state >> 22) & 1;
    state = std::rotr((state & ~1u) | bit, 1);
    return state;
}

Status throw_mud_texels(Session& session, FrameContext& context, blend::BlendList& list) {
    context.textures.reloads.clear();
    ZELK_TRY(paint_maps(session, context, list));
    {
        auto view = session.race.view.read();
        if (view->u32(view_cell::view1_car) == 0 || view->u32(view_cell::view2_car) == 0)
            return Error::bad_input(std::string(view_without_block));
    }
    if (context.textures.store != nullptr && context.textures.level != nullptr)
        ZELK_TRY(update_mud_texture(session, context));
    return draw_panel(session, context);
}

}  // namespace zelk::race
