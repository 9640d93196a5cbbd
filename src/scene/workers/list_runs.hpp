// The view's two lists drawn: the sort with its fixed order for equal keys, the single entries by
// kind, the depth list, and the sort list cut into runs of consecutive entries drawn on the pool,
// each run in a scratch of its own (recorder, point records, plain-slot copy) and joined back in
// list order, so that the result is what one thread drawing the whole list would have made.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "draw_calls/fans/part_join.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene::workers {

using ListEntry = race::PlainSlot::Entry;

inline constexpr std::string_view too_many_to_sort = "more records to sort than the list holds";
inline constexpr std::string_view sort_past_list = "the sort went past the list";
inline constexpr std::string_view entry_past_list = "a draw list entry past the list";
inline constexpr std::string_view item_too_large = "a list entry of 0x4000000 or more";
inline constexpr std::string_view runs_past_scratches = "more runs of a list than scratches for them";
inline constexpr std::string_view flare_past_tables = "a flare past the tables";
inline constexpr std::string_view lamp_past_sixteen = "a lamp past the sixteen";
inline constexpr std::string_view aside_twice = "a piece drawn aside joined twice";
inline constexpr std::string_view aside_nothing = "a piece drawn aside with nothing to draw";
inline constexpr std::string_view aside_not_ended = "a piece drawn aside that did not end";
inline constexpr std::uint32_t list_room = 4096;
inline constexpr std::uint32_t sort_room = 4104, depth_room = 8200;
inline constexpr std::uint32_t item_limit = 0x4000000;
inline constexpr std::uint32_t shortest_run = 48;
inline constexpr std::uint32_t car_marker = 0x2000000;

// Sorts by key, largest first (unsigned), with the game's quicksort: its order for equal keys is
// part of the result.
Status sort_list(std::span<ListEntry> entries, std::uint32_t count);

// The source an object drawn from a list entry reads its description through: the entry's place
// and the words from it to the end of its list's room.
struct EntrySource {
    std::uint32_t index = 0;
    std::uint32_t words = 0;
};

// The drawers of the entry kinds (flares, cars and lamps come from the view's planning steps).
struct EntryDrawers {
    std::function<Status(std::uint32_t face)> course_face;
    std::function<Status(std::uint32_t flare, const EntrySource& source)> flare;
    std::function<Status(std::uint32_t item)> car;
    std::function<Status(std::uint32_t lamp)> lamp;
    std::int32_t* drawing_mode = nullptr;  // set back to 0 after each entry drawn
};

// One entry by its kind: 0 course face, 1 flare (0..255), 2 car, 3 lamp (0..15).
Status draw_list_entry(const EntryDrawers& drawers, const EntrySource& source, std::uint32_t item);

// A run's own place to draw: a recorder, point records and a copy of the plain slot.
struct RunScratch {
    draw_calls::DrawRecorder recorder;
    std::unique_ptr<PointTable> points = std::make_unique<PointTable>();
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
};
// The race's scratches, kept from frame to frame: the base copy every run starts from and the
// runs', then the piece drawn aside's own scratch with the base copy it starts from, then the
// scratch of the car job that assists a view's runs on the draw pool, behind its own lock.
struct ScratchStore {
    std::unique_ptr<race::PlainSlot> base = std::make_unique<race::PlainSlot>();
    std::array<RunScratch, 4> runs;
    RunScratch aside;
    std::unique_ptr<race::PlainSlot> aside_base = std::make_unique<race::PlainSlot>();
    RunScratch assist;
    std::mutex assist_lock;
    // The car jobs whose drawing came back with draws in it, counted on the views' thread.
    std::uint64_t car_jobs_drawn = 0;
};

// A view's share of the pool: the pool's threads it may use (none: runs drawn one after another
// on the calling thread), and the scratches.
struct WorkerShare {
    std::uint32_t threads = 0;
    bool pool = false;
    ScratchStore* store = nullptr;
};

// The view being drawn, and how a range of course faces is drawn with a given recorder, point
// records and plain slot (the view's own, or a run's scratch).
struct ListView {
    race::PlainSlot& slot;
    draw_calls::DrawRecorder& recorder;
    PointTable& points;
    EntryDrawers drawers;  // the plain drawing, on the view's own records
    std::function<Status(draw_calls::DrawRecorder&, PointTable&, race::PlainSlot&, std::span<const std::uint32_t> items)>
        draw_faces;
};

// How many runs the sort list of n entries is drawn in (1: plainly).
std::uint32_t run_count(std::uint32_t n, const WorkerShare* share, bool aside, std::optional<std::uint64_t> face_runs);

// Draws the sorted sort list: plainly, or in runs with a share.
Status draw_sort_list(ListView& view, const WorkerShare* share, bool aside, std::optional<std::uint64_t> face_runs);

// The viewed car drawn aside: joined into the view at the depth list's marker 0x2000000 + N.
struct AsidePiece {
    std::uint32_t car_place = 0;
    bool joined = false;
    // The finished part of a worker that took the piece; none while no worker has taken it.
    std::function<std::optional<draw_calls::fans::DrawnPart>()> worker_part;
    // Draws the piece here, when no worker took it; none when there is nothing to draw.
    std::function<draw_calls::fans::DrawnPart()> draw_here;
    // The piece's plain-slot copy and its base, merged into the view when the part is joined.
    race::PlainSlot* slot = nullptr;
    race::PlainSlot* base = nullptr;
    PointTable* points = nullptr;
};

// Draws the sorted depth list far to near, joining the piece drawn aside at its marker.
Status draw_depth_list(ListView& view, AsidePiece* aside);

// The second half of a view's drawing: the sort list sorted and drawn (plainly or in runs), the
// steps between the lists (the cars' placed objects, shadows, skid marks and depth entries), then
// the depth list sorted and drawn with the piece drawn aside, if any.
// The profiler's totals of the two lists, shared by every thread: nanoseconds and lists drawn,
// for the sort list ("of which the course's faces") and the depth list ("of which the
// depth-sorted entries"), counted only while the profiler switch is on.
struct ListProfile {
    std::atomic<std::uint64_t> sort_nanoseconds = 0, sort_lists = 0;
    std::atomic<std::uint64_t> depth_nanoseconds = 0, depth_lists = 0;
};
ListProfile& list_profile();

struct ListRuns {
    ListView& view;
    const WorkerShare* share = nullptr;
    std::optional<std::uint64_t> face_runs{};
    std::function<Status()> between{};
    // The totals counted into and the switch read; none: the program's own.
    ListProfile* profile = nullptr;
    const std::atomic<std::uint8_t>* timing = nullptr;
};
Status list_runs(ListRuns& runs, AsidePiece* aside);

// A scratch's course point records emptied before it draws, its ready mark the view's.
void start_scratch_points(PointTable& scratch, const PointTable& view);

// The point records filled in a scratch copied into the view's at the same index, then zeroed
// with the scratch's bitmap.
void copy_back_points(PointTable& view, PointTable& scratch);

// The point records filled in a scratch zeroed with its bitmap, nothing copied.
void clear_filled_points(PointTable& scratch);

}  // namespace zelk::scene::workers
