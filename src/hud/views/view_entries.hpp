// What every way of drawing a view shares: the worker copy of the race state that drawings on
// other threads read, the car of a view's player, the car figure and car block a slot takes
// before drawing, one view drawn into its slot, and the entries of the side-by-side part list
// drawn on the workers and kept on the game thread afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "hud/frame/frame_owner.hpp"
#include "scene/view_texts.hpp"
#include "scene/view_layout.hpp"
#include "scene/workers/worker_copy.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {

using frame_draw::view_past_four;
inline constexpr std::string_view no_car_place = "a car block at no car's place";
inline constexpr std::string_view current_car_null = "the current car's block is null";

// The race state a drawing on a pool thread reads instead of the live cells.
using scene::workers::make_worker_copy;
using scene::workers::WorkerCopy;

// The player a slot shows: its choice 4 is the current-view player; with at most two views only
// bit 0 of another choice counts. From the copy when given, else from the live cells.
std::uint32_t resolve_player(Session& session, const WorkerCopy* copy, std::uint8_t choice);

// The car (0..7) of a player of the views.
Result<std::uint32_t> player_car_of_view(Session& session, const WorkerCopy* copy, std::uint32_t player);
// The car place a view reports: the player's car with the view's place word.
struct CarPlace {
    std::uint32_t car = 0;
    std::int32_t place = 0;
};
Result<CarPlace> view_car_place(Session& session, const WorkerCopy* copy, std::int32_t place, std::uint32_t player);
// Copies the player's car's eased value from the snapshots into the slot's car figure.
Status note_car_figure(Session& session, const WorkerCopy* copy, ViewSlot& slot, std::uint32_t player);
// Copies the player's car block into the slot's car block copy.
Status copy_view_car_block(Session& session, const WorkerCopy* copy, ViewSlot& slot, std::uint32_t player);

// Prepares view n before it is drawn: n of 4 or more is refused ("a view past the four"); else
// the car block of the player the slot shows goes into the slot's car cell, from the live cells.
Status prepare_view(Session& session, FrameContext& context, std::uint32_t n);

// Draws one view into its slot and stores the view's results there.
Status draw_view_to_scratch(ViewWork& work, std::uint32_t draw_value, const WorkerCopy* copy);

// The part list of a side-by-side frame: (kind 0 view / 1 mirror, view) with a draw value each.
struct PartEntry {
    std::uint32_t kind = 0;
    std::uint64_t index = 0;
    friend bool operator==(const PartEntry&, const PartEntry&) = default;
};
inline constexpr std::uint32_t view_part = 0, mirror_part = 1;
inline std::uint32_t part_slot(const PartEntry& entry) {
    return entry.kind * 2 + static_cast<std::uint32_t>(entry.index);
}

// What places the views of a frame on the screen: the layout byte and the view count, and what
// the placement reads of the scene tables and the course, taken on the game thread before any
// view is drawn (views drawn on the pool read nothing live).
struct ViewPlacing {
    std::uint32_t layout = view_layout::no_layout, views = 0;
    view_layout::SceneTables tables;
    view_layout::Sources sources;
};
ViewPlacing view_placing(Session& session, FrameContext& context, std::uint32_t layout, std::uint32_t views);
// Places view l into its slot's view cell (race::view_layout::place_view); a layout without a
// view l leaves the cell as the frame's start set it.
void place_view(const ViewPlacing& placing, std::uint32_t view, ViewSlot& slot);

struct PartList {
    std::vector<PartEntry> entries;
    std::vector<std::uint32_t> values;
    ViewPlacing placing;
};

// Draws entry d into its slot (on a worker) and keeps its results (on the game thread).
Status draw_view_entry(ViewWork& work, const PartList& list, std::size_t d, const WorkerCopy* copy);
Status keep_entry_results(Session& session, FrameContext& context, const PartList& list, std::size_t d);

}  // namespace zelk::race
