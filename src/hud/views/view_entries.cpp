/*
 * Takes a view from its placing through its drawing to the keeping of its results. On a worker,
 * draw_view_entry places the view, resolves its player, notes the car figure and draws into the
 * slot; keep_entry_results then moves the slot's results into the session on the game thread.
 * Helpers given a WorkerCopy read the race state from it, and with null from the live session, so
 * a drawing on a worker has to pass its copy down.
 */
#include "hud/views/view_entries.hpp"

#include <cstring>

#include "hud/views/mirror.hpp"
#include "hud/views/view_results.hpp"
#include "hud/views/view_scene_hook.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

Error view_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The view record's field-of-view factor (its float at byte 52).
constexpr std::size_t view_record_scale = 52;

// Returns the record by value, so no borrow of the live cell outlasts the call.
ViewRecord view_cell_of(Session& session, const WorkerCopy* copy) {
    if (copy != nullptr) return copy->view_cell;
    return *session.race.view.read();
}

// The view transforms' records 3 and 4 as the view keeps them: during a parted drawing the
// override's twelve words stand for the merged ones.
void keep_transforms(SlotResults& results, const ViewTransforms& transforms, const ScratchRecord& scratch) {
    // The override goes into a copy, since the caller's transforms are const, and it goes in
    // before the two records are taken out below.
    ViewTransforms kept = transforms;
    if (scratch.word_override)
        for (std::size_t k = 0; k < view_transforms::merged_count; ++k)
            kept.set_u32(view_transforms::merged_word(k), scratch.override_words[k]);
    std::memcpy(results.transform_a.data(), kept.data() + view_transforms::transform_a, view_transforms::record_size);
    std::memcpy(results.transform_b.data(), kept.data() + view_transforms::transform_b, view_transforms::record_size);
}

}  // namespace

ViewPlacing view_placing(Session& session, FrameContext& context, std::uint32_t layout, std::uint32_t views) {
    ViewPlacing placing;
    placing.layout = layout;
    placing.views = views;
    placing.tables.width = context.frame.width();
    placing.tables.height = context.frame.height();
    placing.tables.field_of_view = session::read(session.view_block)->f32(view_record_scale);
    const auto& factors = context.owner.view_size.factors;
    placing.tables.uvw = {factors[0], factors[1], factors[2]};
    placing.sources = view_layout::sources_of(session, context.owner.view_size.clip_origin ? 1 : 0);
    return placing;
}

void place_view(const ViewPlacing& placing, std::uint32_t view, ViewSlot& slot) {
    // Both numbers are narrowed to bytes below, so larger ones are caught first: a bare cast would
    // turn view 0x100 into view 0 and layout 0x102 into layout 2. Such a view is left unplaced,
    // such a layout becomes no_layout.
    if (view > 0xFF) return;
    const auto layout = static_cast<std::uint8_t>(placing.layout > 0xFF ? view_layout::no_layout : placing.layout);
    view_layout::place_view(layout, placing.views, static_cast<std::uint8_t>(view), slot.plain, &placing.tables,
                            placing.sources);
}

std::uint32_t resolve_player(Session& session, const WorkerCopy* copy, std::uint8_t choice) {
    if (copy == nullptr) return resolve_option(choice, session);
    // Tested before the two-view mask, which would turn choice 4 into player 0. With at most two
    // views choice 3 gives player 1; with more it is returned as it stands, so the range check is
    // left to the functions that take the player.
    if (choice == 4) return copy->view_cell.u32(view_cell::race_option);
    return copy->more_than_two_views != 0 ? choice : (choice & 1u);
}

Result<std::uint32_t> player_car_of_view(Session& session, const WorkerCopy* copy, std::uint32_t player) {
    if (player >= 4) return view_refusal(view_past_four);
    const ViewRecord cell = view_cell_of(session, copy);
    // Players 0 and 1 have car handles of their own in the view cell, while 2 and 3 are counted
    // from car_base: with a base of 1, player 3 has car 4.
    if (player >= 2) return player + cell.u32(view_cell::car_base);
    const std::uint32_t handle = cell.u32(player == 0 ? view_cell::view1_car : view_cell::view2_car);
    if (handle == blocks_store::no_car) return view_refusal(no_car_place);
    return blocks_store::checked_handle_car(handle);
}

Result<CarPlace> view_car_place(Session& session, const WorkerCopy* copy, std::int32_t place, std::uint32_t player) {
    if (player >= 4) return view_refusal(view_past_four);
    const std::uint32_t car = ZELK_TRY(player_car_of_view(session, copy, player));
    return CarPlace{car, place};
}

// A refusal returns before the write, so the slot then keeps its earlier figure.
Status note_car_figure(Session& session, const WorkerCopy* copy, ViewSlot& slot, std::uint32_t player) {
    if (player >= 4) return view_refusal(view_past_four);
    const std::uint32_t car = ZELK_TRY(player_car_of_view(session, copy, player));
    std::int32_t eased = 0;
    if (copy != nullptr) {
        const auto record = ZELK_TRY(frame_view::snapshot_in(copy->snapshots, car));
        eased = record.i32(frame_view::snapshot_at::eased_value);
    } else {
        const auto record = ZELK_TRY(frame_view::car_snapshot(session, car));
        eased = record.i32(frame_view::snapshot_at::eased_value);
    }
    *slot.car_figure.write() = eased;
    return ok();
}

Status copy_view_car_block(Session& session, const WorkerCopy* copy, ViewSlot& slot, std::uint32_t player) {
    if (player >= 4) return view_refusal(view_past_four);
    const ViewRecord cell = view_cell_of(session, copy);
    // The mask keeps the place in 0..7, so the sum wraps: player 3 with a base of 6 gives 9, which
    // is place 1. Unlike in player_car_of_view, players 0 and 1 go by their player_places words,
    // four bytes apart, and not by their car handles.
    const std::uint32_t place =
        (player < 2 ? cell.u32(view_cell::player_places + 4 * player) : player + cell.u32(view_cell::car_base)) & 7;
    // The car block the place names, from the frame's copies on a worker or the live cells.
    const auto found = [&]() -> Result<Image<blocks::car_size>> {
        if (copy != nullptr)
            return blocks_store::car_block_copy(blocks_store::StorePlace::copy(copy->store), place,
                                                copy->cars.image().data());
        auto cars = session::read(session.car_blocks);
        return blocks_store::car_block_copy(blocks_store::StorePlace::live(session.blocks_store), place, cars->data());
    }();
    // Any failure of the lookup is answered with this one text; the error it carried is dropped.
    if (!found) return view_refusal(current_car_null);
    physics::Car::clone(slot.plain.write<PlainCell::Car>().image, *found);
    return ok();
}

Status prepare_view(Session& session, FrameContext& context, std::uint32_t n) {
    if (n >= 4) return view_refusal(view_past_four);
    ViewSlot& slot = context.owner.slots[n];
    return copy_view_car_block(session, nullptr, slot, resolve_player(session, nullptr, slot.player_choice));
}

Status draw_view_to_scratch(ViewWork& work, std::uint32_t draw_value, const WorkerCopy* copy) {
    // The working and base cameras must be equal before the drawing starts, because
    // keep_view_results takes the words in which they differ as the drawing's changes.
    prepare_slot_cameras(work.session, work.slot, copy != nullptr ? copy->camera.data() : nullptr);
    // draw_view_scene resolves the player and the car through work.copy, so it is set before that
    // call.
    work.copy = copy;
    const SceneReport report = ZELK_TRY(draw_view_scene(work, draw_value));
    store_scene_report(work.slot, report);
    auto results = work.slot.results.write();
    keep_transforms(*results, work.transforms, work.scratch);
    return ok();
}

Status draw_view_entry(ViewWork& work, const PartList& list, std::size_t d, const WorkerCopy* copy) {
    if (d >= list.entries.size()) panic("a part entry past the list");
    const PartEntry& entry = list.entries[d];
    const auto index = static_cast<std::uint32_t>(entry.index);
    // A mirror entry skips this placing and takes no draw value, which is why the bounds of values
    // are checked only after the mirror has returned.
    if (entry.kind != mirror_part) place_view(list.placing, index, work.slot);
    const std::uint32_t player = resolve_player(work.session, copy, work.slot.player_choice);
    ZELK_TRY(note_car_figure(work.session, copy, work.slot, player));
    if (entry.kind == mirror_part) return frame_views(work, copy);
    if (d >= list.values.size()) panic("a part value past the list");
    return draw_view_to_scratch(work, list.values[d], copy);
}

// Resolves the player and notes the car figure anew from the live cells, replacing the figure a
// worker took from its copy. A mirror has just its slot results kept; a view also hands over its
// two transform records and goes on to after_view_drawn.
Status keep_entry_results(Session& session, FrameContext& context, const PartList& list, std::size_t d) {
    if (d >= list.entries.size()) panic("a part entry past the list");
    const PartEntry& entry = list.entries[d];
    const auto index = static_cast<std::uint32_t>(entry.index);
    if (entry.kind == mirror_part) return keep_view_results(session, context, index, true);
    if (index >= 4) panic("a view entry past the four");
    // Makes this view the current one before the steps below read the live view cell.
    session.race.view.write()->set_u32(view_cell::race_option, index);
    ViewSlot& slot = context.owner.slots[index];
    const std::uint32_t player = resolve_player(session, nullptr, slot.player_choice);
    if (player >= 4) return view_refusal(view_past_four);
    ZELK_TRY(note_car_figure(session, nullptr, slot, player));
    {
        // The scope ends both borrows before keep_view_results borrows the slot's results again.
        auto results = slot.results.read();
        auto transforms = session.frame.view_transforms.write();
        std::memcpy(transforms->data() + view_transforms::transform_a, results->transform_a.data(),
                    view_transforms::record_size);
        std::memcpy(transforms->data() + view_transforms::transform_b, results->transform_b.data(),
                    view_transforms::record_size);
    }
    // The camera and matrices are back in the session before the view's effects and last step run;
    // a refusal here skips those.
    ZELK_TRY(keep_view_results(session, context, index, false));
    return after_view_drawn(session, context, index, false);
}

}  // namespace zelk::race
