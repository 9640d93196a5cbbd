// One player view of a race frame drawn into its view slot, with its rear-view mirror when it
// has one: on the game thread alone, as two parts side by side on the draw pool, or as a parted
// drawing against the worker copy of the race state whose changed words are merged back.
#pragma once

#include <atomic>
#include <cstdint>

#include "draw_calls/fans/slot_parts.hpp"
#include "hud/frame/frame_owner.hpp"
#include "hud/views/view_entries.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

using draw_calls::fans::parts_on_one_slot;
inline constexpr std::string_view too_many_parts_beside = "more parts beside each other than drawing copies";
inline constexpr std::string_view run_not_ended = draw_calls::fans::part_not_ended;

// 1 while a drawing in parts runs.
std::atomic<std::uint8_t>& drawing_in_parts();

// The 24-bit draw value of view n: the overlay slot's three draw-flag bytes for view 0, first
// byte lowest; 0 for every other view.
std::uint32_t view_draw_value(FrameOwner& owner, std::uint32_t n);

// The lane count W the views may use: the draw-threads setting capped at T, or in automatic mode
// T (0 when ZELK_MIRROR_BESIDE is "0").
std::uint32_t effective_lanes(const ViewSettings& settings);

// How a view without a mirror is drawn.
enum class ViewWay { Serial, PartedOnPool, PartedHere };
ViewWay view_way(const ViewSettings& settings, bool pool);

// Whether view n (its frame flag word that of view p) has a mirror drawn with it.
bool mirror_wanted(Session& session, const FrameContext& context, std::uint32_t n, std::uint32_t p);

Status draw_race_scene(Session& session, FrameContext& context, std::uint32_t n, std::uint32_t p, bool single);
Status draw_view_serially(Session& session, FrameContext& context, std::uint32_t n, bool single);
Status draw_mirror_serially(Session& session, FrameContext& context, std::uint32_t n);
Status draw_view_parted(Session& session, FrameContext& context, std::uint32_t n, bool single, DrawPool* pool);

// View n (0 or 1) and its mirror slot n + 2 drawn as two parts (draw_calls::fans::draw_slot_parts).
Status draw_view_with_mirror(Session& session, FrameContext& context, std::uint32_t n, DrawPool* pool);

// Runs the parts of a list side by side (part 0 here into the first scratch record, the others on
// the pool or, without one, in turn) and joins them into the frame's noted drawing in part order.
Status run_side_by_side(Session& session, FrameContext& context, const PartList& list, DrawPool* pool);

}  // namespace zelk::race
