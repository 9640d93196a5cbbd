/*
 * Draws a view's two lists: it sorts and draws the sort list, runs an optional step, then sorts
 * and draws the depth list. The sort list may be split into runs; on the pool each run, and on one
 * thread each run after the first, records into a scratch with its own recorder, point table and
 * slot copy. The depth list may take in one car's piece drawn aside. Both kinds of part return
 * through join_part_into_view in list order, which keeps the order of the draws. A failed run does
 * not stop later runs from being joined.
 */
#include "scene/workers/list_runs.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "debug/profile_counters.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "scene/workers/profile_timer.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::scene::workers {

namespace {

Error list_runs_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

std::uint32_t masked(std::uint32_t item) {
    // The top bit is no part of the kind or the index, so the tests here go by the other 31 bits.
    return item & 0x7FFFFFFFu;
}

Status check_items(std::span<const std::uint32_t> items) {
    // Callers run this over the whole list before drawing, so one bad item refuses the list with
    // nothing drawn.
    for (std::uint32_t item : items)
        if (masked(item) >= item_limit) return list_runs_refused(item_too_large);
    return ok();
}

std::vector<std::uint32_t> sort_items(const race::PlainSlot& slot) {
    // The items are copied out so that drawing follows the list as it stood at the start, whatever
    // is written to the slot meanwhile.
    std::vector<std::uint32_t> items(slot.sort_count());
    for (std::uint32_t i = 0; i < items.size(); ++i) items[i] = slot.sort_entry(i).item;
    return items;
}

// Depth entries run on over the sort list's memory, up to the counts.
std::uint32_t depth_item(const race::PlainSlot& slot, std::uint32_t i) {
    // An entry is 8 bytes, key then item, so entry 3's item lies 28 bytes into the list.
    return slot.record().u32(race::plain_slot::depth_list + 8 * std::size_t{i} + 4);
}

// The states every run's recorder starts from.
struct RunSetup {
    draw_calls::StateValues values{};
    std::int32_t texture = draw_calls::no_texture;
    std::uint32_t width = 0, height = 0;
    std::int32_t mode = 0;
    std::uint16_t control_word = x87::initial_control_word;
};

// Draws items into a scratch as one part: its course point records emptied, its recorder begun
// from the setup, the part taken out with the drawing's status.
draw_calls::fans::DrawnPart draw_run(ListView& view, RunScratch& scratch, const RunSetup& setup,
                                     std::span<const std::uint32_t> items) {
    start_scratch_points(*scratch.points, view.points);
    scratch.recorder.width = setup.width;
    scratch.recorder.height = setup.height;
    scratch.recorder.mode = setup.mode;
    draw_calls::fans::begin_part(scratch.recorder, setup.values, setup.texture);
    Status status = view.draw_faces(scratch.recorder, *scratch.points, *scratch.slot, items);
    // The part is taken out even when drawing failed, with the status inside it, so the caller can
    // still join what was recorded.
    return draw_calls::fans::take_part(scratch.recorder, std::move(status));
}

bool fan_before(const draw_calls::NotedDrawing& drawing, std::int64_t mark) {
    // A negative mark has the whole drawing searched; a mark of 3 looks at draws 0 to 2. Clears do
    // not count.
    const auto end = mark < 0 ? drawing.draws.size() : std::min<std::size_t>(drawing.draws.size(), static_cast<std::size_t>(mark));
    for (std::size_t i = 0; i < end; ++i)
        if (drawing.draws[i].kind != draw_calls::DrawKind::Clear) return true;
    return false;
}

// A part joined into the view: rebased onto the view's states, appended, its marked states and
// texture carried over, its point records copied back and its plain-slot copy merged.
Status join_part_into_view(ListView& view, draw_calls::fans::DrawnPart& part, PointTable& points, race::PlainSlot& copy,
                           const race::PlainSlot& base, std::int32_t setup_texture, std::string_view texture_line) {
    // Copied before the join, because the rebase needs the view's states as they were ahead of
    // this part's draws.
    const draw_calls::StateValues values = view.recorder.states.values;
    draw_calls::fans::rebase_part_states(part.drawing.draws, part.marks, values);
    // A mark of 0 means the texture was set ahead of the part's draws. Otherwise earlier draws
    // relied on the texture the run was set up with, which matters once the view has moved to
    // another.
    if (part.texture_mark != 0 && fan_before(part.drawing, part.texture_mark) && view.recorder.states.texture != setup_texture)
        logfile::write_program_line(texture_line);
    draw_calls::fans::join_part(view.recorder, std::move(part.drawing));
    draw_calls::fans::carry_part_states(view.recorder, part);
    // At -1 the part set no texture, so the view keeps its own.
    if (part.texture_mark != -1) view.recorder.states.texture = part.texture;
    copy_back_points(view.points, points);
    race::merge_plain_slot(view.slot, copy, base);
    view.recorder.snapshot.reset();
    // Returned after the joining, so a failed part still leaves its draws, points and slot changes
    // in the view.
    return std::move(part.status);
}

constexpr std::string_view run_texture_line = "workers: a list's run drew before setting its texture (not as one thread)";
constexpr std::string_view aside_texture_line = "workers: a piece drawn aside drew before setting its texture (not as one thread)";

Status draw_plainly(ListView& view) {
    const std::uint32_t count = view.slot.sort_count();
    if (count > sort_room) return list_runs_refused(entry_past_list);
    const std::vector<std::uint32_t> items = sort_items(view.slot);
    ZELK_TRY(check_items(items));
    for (std::uint32_t i = 0; i < count; ++i) ZELK_TRY(draw_list_entry(view.drawers, {i, 2 * (sort_room - i)}, items[i]));
    return ok();
}

Status draw_in_runs(ListView& view, const WorkerShare& share, std::uint32_t runs) {
    const std::uint32_t n = view.slot.sort_count();
    if (n > list_room) return list_runs_refused(entry_past_list);
    const std::vector<std::uint32_t> items = sort_items(view.slot);
    // Runs do not go through draw_list_entry and its choice by kind, so a single flare, car or
    // lamp sends the whole list to plain drawing.
    if (std::any_of(items.begin(), items.end(), [](std::uint32_t item) { return (masked(item) >> 24) != 0; }))
        return draw_plainly(view);
    // The pool branch keeps its parts in an array of four.
    if (share.pool && runs > 4) return list_runs_refused(runs_past_scratches);
    ScratchStore& store = *share.store;
    // Captured before anything is drawn, so that every run in a scratch starts from the same
    // states and not from those run 0 leaves behind.
    const RunSetup setup{view.recorder.states.values, view.recorder.states.texture, view.recorder.width,
                         view.recorder.height, view.recorder.mode, x87::control_word()};
    const auto range = [&](std::uint32_t k) {
        // Multiplying before dividing leaves no gap or overlap: 10 items in 4 runs are cut at 0,
        // 2, 5, 7 and 10.
        const std::uint32_t first = k * n / runs, end = (k + 1) * n / runs;
        return std::span<const std::uint32_t>(items.data() + first, end - first);
    };
    // The base is the slot before any run has written to it. The copies start from it and the
    // merges are given it, so it has to be taken ahead of run 0.
    race::refresh_copy(*store.base, view.slot);
    Status status = ok();
    const auto keep_first = [&](Status s) {
        // Keeps the earliest failure in run order while the later runs are still drawn and joined.
        if (status.ok() && !s.ok()) status = std::move(s);
    };

    if (!share.pool) {
        // One after another on this thread: run 0 into the view itself, every later run in the
        // one scratch, joined at once.
        keep_first(view.draw_faces(view.recorder, view.points, view.slot, range(0)));
        RunScratch& scratch = store.runs[0];
        for (std::uint32_t k = 1; k < runs; ++k) {
            race::refresh_copy(*scratch.slot, *store.base);
            draw_calls::fans::DrawnPart part = draw_run(view, scratch, setup, range(k));
            keep_first(join_part_into_view(view, part, *scratch.points, *scratch.slot, *store.base, setup.texture, run_texture_line));
        }
        return status;
    }

    // On the pool: every run in a scratch of its own, each waiting for the runs before it at its
    // order-sensitive steps (turn 4 + k; run 0 keeps the caller's turn), joined in run order.
    for (std::uint32_t k = 0; k < runs; ++k) race::refresh_copy(*store.runs[k].slot, *store.base);
    // Cleared before the runs begin, since each one sets its own slot at its end and a later clear
    // could wipe it.
    sync::clear_view_slots();
    std::array<draw_calls::fans::DrawnPart, 4> parts;
    const std::uint64_t caller_turn = sync::turn();
    pool::parallel_for(runs, [&](std::size_t k) {
        // The run replaces the thread's turn, control word and recorder, so they are kept here and
        // put back for whatever the thread does next.
        const std::uint64_t kept_turn = sync::turn();
        const std::uint16_t kept_word = x87::control_word();
        draw_calls::DrawRecorder* kept_recorder = draw_calls::fans::thread_recorder();
        sync::set_turn(k == 0 ? caller_turn : 4 + k);
        x87::load_control_word(setup.control_word);
        draw_calls::fans::set_thread_recorder(&store.runs[k].recorder);
        parts[k] = draw_run(view, store.runs[k], setup, range(static_cast<std::uint32_t>(k)));
        draw_calls::fans::set_thread_recorder(kept_recorder);
        x87::load_control_word(kept_word);
        sync::set_turn(kept_turn);
        sync::set_view_slot(static_cast<unsigned>(k));
    });
    // Joining reads parts, so it relies on parallel_for returning after the last run has ended.
    // Going up in k keeps the list's draw order, whichever run finished first.
    for (std::uint32_t k = 0; k < runs; ++k) {
        RunScratch& scratch = store.runs[k];
        keep_first(join_part_into_view(view, parts[k], *scratch.points, *scratch.slot, *store.base, setup.texture, run_texture_line));
    }
    return status;
}

}  // namespace

Status sort_list(std::span<ListEntry> entries, std::uint32_t count) {
    if (count > list_room || count > entries.size()) return list_runs_refused(too_many_to_sort);
    if (count <= 1) return ok();
    // A quicksort that keeps its open ranges in a vector instead of the call stack. Larger keys
    // come first, and entries with equal keys may change order. Keys 1, 3, 2 take 3 as the pivot
    // and become 3, 1, 2; the range on the right then settles as 2, 1.
    std::vector<std::pair<std::int64_t, std::int64_t>> pending{{0, static_cast<std::int64_t>(count) - 1}};
    const auto key = [&](std::int64_t i) { return entries[static_cast<std::size_t>(i)].key; };
    while (!pending.empty()) {
        const auto [lo, hi] = pending.back();
        pending.pop_back();
        if (hi - lo <= 0) continue;
        const std::uint32_t p = key(lo + (hi - lo) / 2);
        std::int64_t i = lo, j = hi;
        while (true) {
            // i moves at most one place here in a round. A larger key still under it is swapped
            // with one no smaller than the pivot, and later rounds step over it. Everything left
            // of i is at least the pivot, and everything right of j is below it.
            if (key(i) > p) ++i;
            while (key(j) < p) {
                --j;
                if (j < lo) return list_runs_refused(sort_past_list);
            }
            if (i > hi) return list_runs_refused(sort_past_list);
            if (i == j) break;
            std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
            // Without this step two equal keys would be swapped for ever: with 5, 5 neither scan
            // moves.
            if (key(i) == key(j)) ++i;
        }
        // The entry where i and j met holds the pivot's key in its final place, so both new ranges
        // leave it out.
        pending.push_back({i + 1, hi});
        pending.push_back({lo, i - 1});
    }
    return ok();
}

Status draw_list_entry(const EntryDrawers& drawers, const EntrySource& source, std::uint32_t item) {
    const std::uint32_t m = masked(item);
    if (m >= item_limit) return list_runs_refused(item_too_large);
    const std::uint32_t n = m & 0xFFFFFF;
    // Bits 24 to 30 choose the kind: 0x1000005 is flare 5. The car drawer gets the item with its
    // kind bits, flares and lamps just the index. A drawer that is not set is passed over.
    switch (m >> 24) {
        case 0:
            if (drawers.course_face) ZELK_TRY(drawers.course_face(m));
            break;
        case 1:
            if (n > 255) return list_runs_refused(flare_past_tables);
            if (drawers.flare) ZELK_TRY(drawers.flare(n, source));
            break;
        case 2:
            if (drawers.car) ZELK_TRY(drawers.car(m));
            break;
        default:
            if (n > 15) return list_runs_refused(lamp_past_sixteen);
            if (drawers.lamp) ZELK_TRY(drawers.lamp(n));
            break;
    }
    if (drawers.drawing_mode) *drawers.drawing_mode = 0;
    return ok();
}

std::uint32_t run_count(std::uint32_t n, const WorkerShare* share, bool aside, std::optional<std::uint64_t> face_runs) {
    if (share == nullptr) return 1;
    if (face_runs) {
        if (*face_runs == 0) return 1;
        // Asking for 6 runs over 100 items gives 6 without a pool and 4 with one; an empty list
        // still gives 1.
        std::uint64_t runs = std::max<std::uint64_t>(std::min<std::uint64_t>(*face_runs, n), 1);
        if (share->pool) runs = std::min<std::uint64_t>(runs, 4);
        return static_cast<std::uint32_t>(runs);
    }
    // A piece drawn aside takes one thread away. With 8 threads the limit is 4 either way; with 2
    // it is 3, or 2 beside such a piece.
    const std::int64_t free_threads = std::max<std::int64_t>(static_cast<std::int64_t>(share->threads) - (aside ? 1 : 0), 0);
    const std::uint32_t by_threads = static_cast<std::uint32_t>(std::min<std::int64_t>(free_threads, 3)) + 1;
    return std::max<std::uint32_t>(1, std::min(n / shortest_run, by_threads));
}

Status draw_sort_list(ListView& view, const WorkerShare* share, bool aside, std::optional<std::uint64_t> face_runs) {
    const std::uint32_t runs = run_count(view.slot.sort_count(), share, aside, face_runs);
    // A null share gives one run and ends here, so share can be dereferenced below.
    if (runs <= 1) return draw_plainly(view);
    return draw_in_runs(view, *share, runs);
}

Status draw_depth_list(ListView& view, AsidePiece* aside) {
    const std::uint32_t count = view.slot.depth_count();
    if (count > depth_room) return list_runs_refused(entry_past_list);
    std::vector<std::uint32_t> items(count);
    for (std::uint32_t i = 0; i < count; ++i) items[i] = depth_item(view.slot, i);
    ZELK_TRY(check_items(items));
    for (std::uint32_t i = 0; i < count; ++i) {
        // The car drawn aside is joined at its own place in the list, so that what lies before and
        // after it keeps its order.
        if (aside == nullptr || masked(items[i]) != car_marker + aside->car_place) {
            ZELK_TRY(draw_list_entry(view.drawers, {i, 2 * (depth_room - i)}, items[i]));
            continue;
        }
        // Joining moves the piece's drawing out, so a second entry for the same car is refused.
        if (aside->joined) return list_runs_refused(aside_twice);
        aside->joined = true;
        sync::publish_stage(1);
        // A part from the worker is taken when there is one; otherwise draw_here makes it now.
        std::optional<draw_calls::fans::DrawnPart> part = aside->worker_part ? aside->worker_part() : std::nullopt;
        if (!part) {
            if (!aside->draw_here) return list_runs_refused(aside_nothing);
            part = aside->draw_here();
        }
        if (!part->written) return list_runs_refused(aside_not_ended);
        ZELK_TRY(join_part_into_view(view, *part, *aside->points, *aside->slot, *aside->base, view.recorder.states.texture,
                                     aside_texture_line));
    }
    return ok();
}

namespace {

// Sorts `count` entries of the list at `at` in the slot's record.
Status sort_slot_list(race::PlainSlot& slot, std::size_t at, std::uint32_t count, std::uint32_t room) {
    if (count > list_room) return list_runs_refused(too_many_to_sort);
    // When the count is past the room, just the room is read, and sort_list refuses because the
    // count exceeds the entries it was handed. The slot is written after a successful sort, so a
    // refusal leaves it unchanged.
    std::vector<ListEntry> entries(std::min(count, room));
    auto& record = slot.record_mut();
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {record.u32(at + 8 * i), record.u32(at + 8 * i + 4)};
    ZELK_TRY(sort_list(entries, count));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        record.set_u32(at + 8 * i, entries[i].key);
        record.set_u32(at + 8 * i + 4, entries[i].item);
    }
    return ok();
}

}  // namespace

ListProfile& list_profile() {
    // Built on the first call and shared by the calls that bring no profile of their own.
    static ListProfile profile;
    return profile;
}

Status list_runs(ListRuns& runs, AsidePiece* aside) {
    ListProfile& profile = runs.profile != nullptr ? *runs.profile : list_profile();
    const std::atomic<std::uint8_t>& timing = runs.timing != nullptr ? *runs.timing : debug::profiler_switch();
    race::PlainSlot& slot = runs.view.slot;
    ZELK_TRY(sort_slot_list(slot, race::plain_slot::sort_list, slot.sort_count(), race::plain_slot::sort_room));
    // Started after the sort, so the time added is that of drawing alone; a failed draw adds
    // nothing.
    const ProfileTimer sort_timer(timing);
    ZELK_TRY(draw_sort_list(runs.view, runs.share, aside != nullptr, runs.face_runs));
    sort_timer.add_to(profile.sort_nanoseconds, profile.sort_lists);
    if (runs.between) ZELK_TRY(runs.between());
    // Sorted this late so that depth entries added by the drawing above or by the between step are
    // included; the count is read afresh.
    ZELK_TRY(sort_slot_list(slot, race::plain_slot::depth_list, slot.depth_count(), depth_room));
    const ProfileTimer depth_timer(timing);
    ZELK_TRY(draw_depth_list(runs.view, aside));
    depth_timer.add_to(profile.depth_nanoseconds, profile.depth_lists);
    return ok();
}

void start_scratch_points(PointTable& scratch, const PointTable& view) {
    for (std::uint32_t r = 0; r < 4096; ++r) scratch.set_i32(record_at(r), -1);
    scratch.set_u8(memory::point_table_ready_at, view.u8(memory::point_table_ready_at));
}

namespace {

// Each record filled in the scratch handed to `use` (its index and place), then zeroed with the
// scratch's bitmap.
template <typename Use>
void empty_filled_points(PointTable& scratch, Use&& use) {
    for (std::uint32_t word = 0; word < record_count / 64; ++word) {
        const std::size_t at = layout::bitmap_at + 8 * std::size_t{word};
        std::uint64_t bits = scratch.u64(at);
        if (bits == 0) continue;
        while (bits != 0) {
            const auto bit = static_cast<std::uint32_t>(__builtin_ctzll(bits));
            // Clears the lowest set bit, so that just the filled records are visited: bit 5 of
            // word 2 is record 133.
            bits &= bits - 1;
            const std::uint32_t slot = 64 * word + bit;
            const std::size_t record = record_at(slot);
            // This has to run before the zeroing, because copy_back_points still reads the record
            // from the scratch.
            use(slot, record);
            std::array<std::uint8_t, layout::record_size> zero{};
            scratch.put_bytes(record, zero);
        }
        scratch.set_u64(at, 0);
    }
}

}  // namespace

void copy_back_points(PointTable& view, PointTable& scratch) {
    // A record filled by two runs keeps the later run's bytes, since parts are joined in order.
    // The scratch's filled records and bitmap end up zeroed for its next use.
    empty_filled_points(scratch, [&](std::uint32_t slot, std::size_t record) {
        view.put_bytes(record, scratch.bytes(record, layout::record_size));
        mark_filled(view, slot);
    });
}

void clear_filled_points(PointTable& scratch) {
    // The same walk with nothing copied, which drops the scratch's points.
    empty_filled_points(scratch, [](std::uint32_t, std::size_t) {});
}

}  // namespace zelk::scene::workers
