// The bodies that draw one view slot of a race frame: on the calling thread with the pool left
// to the view's lists (draw_view_here), or as a part of its own in its slot's recorder, joined
// later by the frame (draw_view_part, and its form as a pool job). What the race frame does
// around a view (the view drawing itself, the mirror drawer, keeping the results, the mirror
// copy) comes in as steps, so the scene needs nothing of the frame's own records.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "draw_calls/fans/part_join.hpp"
#include "scene/workers/worker_share.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene::workers {

inline constexpr std::string_view view_slot_past_four = "a view slot past the four";
inline constexpr std::string_view view_slot_without_copy = "a view slot without its plain-slot copy";
inline constexpr std::uint32_t view_slots = 4;

// The frame's four view recorders and plain-slot copies a body draws into, each with its user
// word: the slot + 1 of the body that took it last (1 for a view drawn here).
struct ViewScratches {
    std::array<draw_calls::DrawRecorder*, view_slots> recorders{};
    std::array<race::PlainSlot*, view_slots> plains{};
    std::array<std::atomic<std::uint32_t>, view_slots> recorder_users{};
    std::array<std::atomic<std::uint32_t>, view_slots> plain_users{};
};

// Where one view is drawn: the recorder, the plain-slot copy, the view slot and the view's share
// of the pool (none: its lists in one pass on its own thread).
struct ViewOutput {
    draw_calls::DrawRecorder& recorder;
    race::PlainSlot& plain;
    std::uint32_t slot = 0;
    const WorkerShare* share = nullptr;
};

// What the frame hands a body for one view slot.
struct ViewInput {
    std::uint32_t slot = 0;
    std::optional<std::uint32_t> plain_index;  // the slot's plain-slot copy, none: the frame has none
    std::uint32_t view_flags = 0;              // byte 2 << 16 | bytes 0-1
    std::uint16_t control_word = 0x027F;       // the view's x87 control word
    draw_calls::StateValues values{};          // the states a part starts from
    std::int32_t texture = draw_calls::no_texture;
    bool mirror = false;                       // a part drawn by the mirror drawer
    // The turn a part waits in for the shared random words; none: its slot's. A mirror drawn
    // beside its view takes turn 1, after view slot 0 alone, as no other slot is drawn then.
    std::optional<std::uint64_t> turn;
    ShareInput share;                          // the pool, the threads in use and the switches
};

// The race frame's steps the bodies call; an empty one does nothing and succeeds.
struct FrameViewSteps {
    // Draws the view at the output (its place prepared, its results kept in the place record).
    std::function<Status(const ViewOutput&, std::uint32_t view_flags)> draw_view_to_scratch;
    // Draws the view slot's mirror view into the output.
    std::function<Status(const ViewOutput&)> frame_views;
    std::function<Status(std::uint32_t slot)> keep_view_results;
    std::function<Status(std::uint32_t slot)> mirror_copy;
};

// Slot s's own recorder and plain-slot copy, with no share; a slot the frame never gave is the
// fatal path.
ViewOutput slot_view_output(ViewScratches& store, std::uint32_t slot);

// The view in slot s on this thread, its lists given the view's share of the pool; ends by
// marking view slot 0 done so that views 1 to 3 may take their turns.
Status draw_view_here(ViewScratches& store, const ViewInput& input, const FrameViewSteps& steps);

// View slot a drawn as a part of its own, in the thread's turn a and the view's control word,
// from the input's states; never cut into runs. Marks view slot a done and hands back the part,
// its recorder reset for the next frame whatever the drawing's status.
draw_calls::fans::DrawnPart draw_view_part(ViewScratches& store, const ViewInput& input, std::uint32_t a,
                                           const FrameViewSteps& steps);

// The pool job's form: draws slot job + 1 and stores its part in the job's result slot.
void draw_view_part_job(ViewScratches& store, const ViewInput& input, std::uint32_t job, const FrameViewSteps& steps,
                        GuardedSlot<draw_calls::fans::DrawnPart>& result);

}  // namespace zelk::scene::workers

namespace zelk::scene::scratch_store {

// View slot s straight into the frame: drawn, its results kept and its mirror copied; the first
// error is returned. The view flags count for slot 0 only.
Status draw_view_in_place(workers::ViewScratches& store, const workers::ViewInput& input,
                          const workers::FrameViewSteps& steps);

// Mirror slot k + 2 drawn by the mirror drawer with its own plain-slot copy.
Status draw_mirror_slot(workers::ViewScratches& store, std::uint32_t k, const workers::FrameViewSteps& steps);

}  // namespace zelk::scene::scratch_store
