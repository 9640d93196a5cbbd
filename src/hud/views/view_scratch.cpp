/*
 * Draws a race frame's views. A single view goes straight to draw_race_scene; several first share
 * one layout byte and one placing. views_beside then picks the path: in turn, where each view is
 * made current, placed and drawn before the next, or side by side, where every view is prepared
 * first and a part list goes to run_side_by_side. An error from any step ends the drawing there
 * and is returned.
 */
#include "hud/views/view_scratch.hpp"

#include <algorithm>
#include <optional>

#include "hud/views/draw_race_scene.hpp"
#include "race/views/player_cars.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

constexpr std::array<std::uint32_t, 4> three_view_layouts{5, 3, 4, 2};
constexpr std::array<std::uint32_t, 3> four_view_layouts{2, 3, 4};

void set_current_view(Session& session, std::uint32_t view) {
    session.race.view.write()->set_u32(view_cell::current_view, view);
}

// With three or four views a replay being played back may name a camera layout of kind 2 by the
// view record's camera code (below 256); its value is the layout byte.
std::optional<std::uint32_t> replay_layout_byte(Session& session, std::uint32_t views) {
    // The code is tested against 256 before it is narrowed to a byte; without that, 260 would be
    // looked up as camera 4. An empty result leaves the choice to layout_byte.
    constexpr std::uint32_t playback = 2, layout_kind = 2;
    if (views < 3 || session.replay_mode.read()->u32(sections::replay_mode::mode) != playback) return std::nullopt;
    const std::uint32_t code = session.race.view.read()->u32(view_cell::camera_code);
    if (code >= 256) return std::nullopt;
    const CameraKind kind = camera_kind(static_cast<std::uint8_t>(code), session.race.more_than_two_views != 0);
    if (kind.kind != layout_kind) return std::nullopt;
    return kind.value;
}

}  // namespace

std::uint32_t layout_byte(std::uint32_t views, std::uint32_t two_view_layout, std::uint32_t split_layout) {
    if (views < 3) return two_view_layout == 1 ? 1 : 0;
    // The remainder keeps any split layout inside the table: with three views, 5 wraps to index 1
    // and gives 3.
    if (views == 3) return three_view_layouts[split_layout % three_view_layouts.size()];
    if (views == 4) return four_view_layouts[split_layout % four_view_layouts.size()];
    return 255;
}

bool views_beside(const ViewSettings& settings) {
    if (!settings.players_beside) return false;
    const std::uint32_t c = settings.processors;
    // Lanes default to the processor count. A nonzero draw_threads replaces that, capped at the
    // count, and then mirror_beside_off is not looked at. With 8 processors, 4 draw threads fall
    // short of 8 and the views are drawn in turn; one processor never reaches the minimum of 2.
    std::uint32_t h = c;
    if (settings.draw_threads != 0) h = std::min(settings.draw_threads, c);
    else if (settings.mirror_beside_off) h = 1;
    return h >= std::max<std::uint32_t>(c, 2);
}

PartList part_list(std::uint32_t views, bool more_than_two, const std::array<std::uint32_t, 4>& view_bits,
                   bool mirror_always, std::uint32_t view0_value) {
    PartList list;
    // Fewer than two views still give two entries, the same bound view_scratch uses when it
    // prepares them, so each view listed here has been prepared.
    const std::uint32_t m = std::min<std::uint32_t>(std::max<std::uint32_t>(views, 2), 4);
    for (std::uint32_t l = 0; l < m; ++l) {
        list.entries.push_back({view_part, l});
        if (!more_than_two && ((view_bits[l] & rear_mirror_bit) != 0 || mirror_always))
            list.entries.push_back({mirror_part, l});
    }
    // Values run parallel to the entries, so they are filled once the order is final; parts
    // outside slot 0 get 0.
    for (const PartEntry& entry : list.entries) list.values.push_back(part_slot(entry) == 0 ? view0_value : 0);
    return list;
}

Status view_scratch(Session& session, FrameContext& context, std::uint32_t views) {
    if (views == 1) {
        set_current_view(session, 0);
        return draw_race_scene(session, context, 0, 0, true);
    }
    const std::uint32_t two_view = owner_shared::split_mode(session);
    const std::uint32_t layout =
        replay_layout_byte(session, views).value_or(layout_byte(views, two_view, context.settings.split_layout));
    const std::uint32_t m = std::min<std::uint32_t>(std::max<std::uint32_t>(views, 2), 4);
    const ViewPlacing placing = view_placing(session, context, layout, views);
    if (!views_beside(context.settings)) {
        // The current view is set before placing and drawing. If a draw fails, the later views are
        // skipped and the current view stays at the failed one.
        for (std::uint32_t l = 0; l < m; ++l) {
            set_current_view(session, l);
            place_view(placing, l, context.owner.slots[l]);
            ZELK_TRY(draw_race_scene(session, context, l, l, false));
        }
        return ok();
    }
    for (std::uint32_t l = 0; l < m; ++l)
        ZELK_TRY(prepare_view(session, context, l));
    std::array<std::uint32_t, 4> bits{};
    {
        // The four option words lie 4 bytes apart. The inner block drops the read handle before
        // the parts are run.
        auto hud = session.frame.hud_state.read();
        for (std::size_t v = 0; v < 4; ++v) bits[v] = hud->u32(hud_state::view_option_bits + 4 * v);
    }
    PartList list = part_list(views, session.race.more_than_two_views != 0, bits, context.settings.mirror_always,
                              view_draw_value(context.owner, 0));
    list.placing = placing;
    return run_side_by_side(session, context, list, context.pool);
}

}  // namespace zelk::race
