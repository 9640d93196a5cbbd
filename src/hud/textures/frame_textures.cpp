/*
 * Brings the race frame's textures up to date and then draws the panel. throw_mud_texels runs the
 * sequence: level values, maps, changed panel pieces, mirror, mud, reloads, panel. The steps share
 * FrameTextures: painting steps push slot numbers into its reloads list, and reload_marked_slots
 * turns them into texture loads, so a slot must be marked before that call. Car blocks carry state
 * between steps too, such as the redrawn byte that the map step sets and panel_piece_changed
 * reads. A step that returns an error ends the sequence there.
 */
#include "hud/textures/frame_textures.hpp"

#include <algorithm>
#include <bit>
#include <string>

#include "fatal/refuse.hpp"
#include "hud/panel/panel_figures.hpp"
#include "hud/elements/hud_words.hpp"
#include "hud/overlay/overlay_pass.hpp"
#include "hud/textures/map_step.hpp"
#include "hud/textures/mirror_texels.hpp"
#include "hud/textures/mud_step.hpp"
#include "hud/textures/overview_map.hpp"
#include "scene/course/course_prefs.hpp"
#include "render/textures/card_mirror.hpp"
#include "scene/textures/video_plates.hpp"
#include "zelk/base/memory/car_places.hpp"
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
    // A destructor does the writing back, so the blended state also returns when frame_maps fails
    // and ZELK_TRY leaves early. It runs only after the return expression has been evaluated, so
    // draw_overview_map still works on the cars' own state.
    struct BlendedBack {
        Session& session;
        const blend::BlendList& list;
        ~BlendedBack() { put_states(session, list, false); }
    } back{session, list};
    ZELK_TRY(frame_maps(session, context));
    // The free quarter of three players shows the overview when its camera kind is 2.
    std::uint32_t players = 0;
    {
        // The inner scope ends this read of the view cell before the session is passed on to the
        // overview drawing.
        auto view = session.race.view.read();
        players = view->u32(view_cell::players);
    }
    constexpr std::uint8_t quarter_kinds[4] = {5, 3, 4, 2};
    const FrameTextures& t = context.textures;
    // Without a camera arrangement the low two bits of the split layout pick the kind: layout 3
    // gives 2, the overview's kind, while layout 0 gives 5.
    const std::uint8_t kind = camera_arrangement(session).value_or(quarter_kinds[context.settings.split_layout & 3]);
    if (t.store != nullptr && t.level && players == 3 && kind == 2) return draw_overview_map(session, context);
    // Reached when no overview is drawn; clearing the word keeps an earlier frame's picture from
    // still counting as present.
    session.frame.hud_state.write()->set_u32(hud::words::map_picture_present, 0);
    return ok();
}

constexpr std::size_t plate_repaints = 1612;
constexpr std::size_t countdown_digit = 4;  // of an icon record
constexpr std::array<std::array<std::uint32_t, 2>, 6> pieces{{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}};
// Runs parallel to pieces: entry i is the flag of pieces[i], so the plate of view 1, at index 3,
// sets 0x8. The bit 0x20 is not used here because mirror_step sets it.
constexpr std::array<std::uint32_t, 6> piece_bits{0x1, 0x2, 0x4, 0x8, 0x10, 0x1000};

// The changed panel pieces' slots marked for reload, none when any lies past the slots; a name
// plate's repaint count is taken down by one.
Status mark_panel_pieces(Session& session, FrameContext& context, std::array<std::uint32_t, 2> cars) {
    FrameTextures& t = context.textures;
    // This pass only checks, so a bad slot is refused before any mark, flag or repaint count has
    // changed. The cast to unsigned also catches a slot of -1, which becomes 0xFFFFFFFF.
    for (const auto& [kind, view] : pieces) {
        const PanelPiece piece = panel_piece_changed(session, context, cars, kind, view);
        if (piece.changed && static_cast<std::uint32_t>(piece.slot) > 0x3FF) return Error::bad_input(std::string(slot_past_3ff));
    }
    if (t.mirror_shown && static_cast<std::uint32_t>(t.mirror_texture) > 0x3FF)
        return Error::bad_input(std::string(slot_past_3ff));
    t.piece_flags = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto [kind, view] = pieces[i];
        // The piece is looked up again because the plate counts change during this pass. With one
        // car in both views and a count of 1, view 0 lowers it to 0 and view 1 then skips the
        // plate instead of wrapping the count below zero.
        const PanelPiece piece = panel_piece_changed(session, context, cars, kind, view);
        if (!piece.changed) continue;
        t.reloads.push_back(static_cast<std::uint32_t>(piece.slot));
        t.change_tally += 0x4000;
        t.piece_flags |= piece_bits[i];
        if (kind == 1) {
            auto blocks = session::car_blocks_mut(session);
            const std::size_t at = cars[view] * blocks::car_size + plate_repaints;
            blocks->store(at, blocks->load<std::uint32_t>(at) - 1);
        }
    }
    return ok();
}

// The mirror's picture into its texture, whose slot is marked.
Status mirror_step(FrameTextures& t) {
    // A hardware backend that holds the picture hands it over on the card; else it is copied.
    if (!render::hand_over_mirror(t.mirror_texture) && t.mirror_picture >= 0 && t.mirror_texture >= 0)
        ZELK_TRY(mirror_into_texture(*t.store, static_cast<std::uint32_t>(t.mirror_picture),
                                     static_cast<std::uint32_t>(t.mirror_texture)));
    // Tested here as well, because throw_mud_texels skips mark_panel_pieces when there are no kind
    // slots. A negative texture number skips the copy above and is refused here.
    if (static_cast<std::uint32_t>(t.mirror_texture) > 0x3FF) return Error::bad_input(std::string(slot_past_3ff));
    t.reloads.push_back(static_cast<std::uint32_t>(t.mirror_texture));
    t.change_tally += 0x400;
    // Added to the bits of the panel pieces, so this step has to run after piece_flags was reset.
    t.piece_flags |= 0x20;
    return ok();
}

}  // namespace

PanelPiece panel_piece_changed(Session& session, const FrameContext& context, std::array<std::uint32_t, 2> cars,
                               std::uint32_t kind, std::uint32_t view) {
    if (view > 1 || cars[view] >= blocks::car_count) fatal::refuse("a panel piece", "a view or car past the table");
    constexpr std::uint32_t first_kinds[3] = {198, 196, 220};
    const std::vector<std::int32_t>& slots = context.textures.kind_slots;
    // View 1 takes the number after view 0, so its plate is 196 + 1 = 197. A kind above 2 uses the
    // countdown's numbers, which matches the default case below.
    const std::size_t k = first_kinds[std::min(kind, 2u)] + view;
    PanelPiece out;
    // A kind number past the table gives slot -1, which mark_panel_pieces refuses only if the
    // piece has changed.
    out.slot = k < slots.size() ? slots[k] : -1;
    const std::size_t car = cars[view] * blocks::car_size;
    auto blocks = blocks_store::car_blocks_ref(session);
    switch (kind) {
        case 0: out.changed = blocks->load<std::uint8_t>(car + map_car::redrawn) != 0; break;
        case 1: out.changed = blocks->load<std::uint32_t>(car + plate_repaints) != 0; break;
        default: out.changed = context.owner.hud.countdown_changed[view] != 0; break;
    }
    return out;
}

void take_level_values(Session& session) {
    namespace p = prefs;
    auto vars = session::write(session.scene_vars);
    const auto k = static_cast<std::size_t>(std::clamp(vars->i32(p::draw_distance_level), 0, 4));
    // The tables hold 4-byte words: level 3 reads 12 bytes in, and a level word of 9 is held to 4
    // and reads 16 bytes in.
    const auto entry = [&](std::size_t table) { return vars->i32(table + 4 * k); };
    vars->set_i32(p::grid_reach, std::max(entry(p::reach_by_level), 1));
    const std::pair<std::size_t, std::size_t> values[] = {{p::fog_end, p::fog_end_by_level},
                                                          {p::fog_start, p::fog_start_by_level},
                                                          {p::fog_low, p::fog_low_by_level},
                                                          {p::fog_high, p::fog_high_by_level},
                                                          {p::nearer, p::nearer_by_level}};
    for (const auto& [to, table] : values) vars->set_i32(to, entry(table));
}

Status reload_marked_slots(Session& session, FrameTextures& t) {
    // Before the level load has placed any texture on the card there is nothing to reload.
    if (t.slots == nullptr || t.store == nullptr || t.slots->card_place_count == 0) return ok();
    scene::TextureSlots& slots = *t.slots;
    // Only the record of what is loaded is dropped, not what is wanted, so the load at the end
    // finds a difference and loads the slot again although its texture number is the same. A slot
    // marked twice does no harm, and a number past the slots is passed over.
    for (std::uint32_t slot : t.reloads)
        if (slot < scene::texture_slot_count) slots.loaded[slot] = scene::no_texture;
    ZELK_TRY(scene::map_kind_slots(slots));
    std::array<std::int32_t, 2> digits{};
    {
        auto hud = session.frame.hud_state.read();
        for (std::size_t v = 0; v < 2; ++v)
            digits[v] = hud->i32(hud::words::icon_records + hud::words::icon_record_size * v + countdown_digit);
    }
    ZELK_TRY(scene::set_mud_frames(slots, digits[0], digits[1]));
    scene::map_picture_card_places(slots);
    ZELK_TRY(scene::load_texture(slots, *t.store));
    return ok();
}

Status throw_mud_texels(Session& session, FrameContext& context, blend::BlendList& list) {
    take_level_values(session);
    // Cleared before the maps are painted, since frame_maps already pushes the further players'
    // slots.
    context.textures.reloads.clear();
    ZELK_TRY(paint_maps(session, context, list));
    // From here the tally counts this frame's changes: a changed piece adds 0x4000 and the mirror
    // 0x400, so two pieces and the mirror alone make 0x8400.
    context.textures.change_tally = 0;
    std::array<std::uint32_t, 2> cars{};
    {
        auto view = session.race.view.read();
        if (view->u32(view_cell::view1_car) == 0 || view->u32(view_cell::view2_car) == 0)
            return Error::bad_input(std::string(view_without_block));
        cars = {blocks_store::checked_handle_car(view->u32(view_cell::view1_car)),
                blocks_store::checked_handle_car(view->u32(view_cell::view2_car))};
    }
    // Has to follow paint_maps, because car_map sets the redrawn byte that decides whether a map
    // piece changed. Without kind slots the flags are still cleared, or the last frame's bits
    // would remain.
    if (!context.textures.kind_slots.empty()) ZELK_TRY(mark_panel_pieces(session, context, cars));
    else context.textures.piece_flags = 0;
    if (context.textures.mirror_shown && context.textures.store != nullptr) ZELK_TRY(mirror_step(context.textures));
    if (context.textures.store != nullptr && context.textures.level)
        ZELK_TRY(update_mud_texture(session, context));
    // A slot marked after this call would be lost, because the next frame clears the list before
    // anything reads it. The panel comes last so that it is drawn after the reload.
    ZELK_TRY(reload_marked_slots(session, context.textures));
    return draw_panel(session, context);
}

}  // namespace zelk::race
