/*
 * Turns the ordered best line into a list of split positions and then cuts the overlay's stage bar
 * at those splits. init_checkpoints has to run first, because init_overlay reads the split record
 * it writes and takes split_count as the index of the last split, which is also the number of bar
 * parts. Both collect their result locally and store it after the range checks, so a refused line
 * leaves the old split list and the old part lengths in place. init_overlay also resets the split
 * state of the overlay and the car blocks.
 */
#include "race/closing/split_list.hpp"

#include <vector>

#include "owners/owners.hpp"
#include "race/closing/line_tables.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/split_record.hpp"

namespace zelk::race {
namespace {

namespace sr = sections::split_record;
namespace sb = stage_bar;
using x87::Value;

constexpr std::size_t split_entries = 513;  // the split record's room
constexpr std::size_t mile_factor = 3952;  // the Session f32 the bar's lengths are divided by
// The split words of a car block: nine words from 3,260 and the word at 3,300.
constexpr std::size_t car_split_words = 3260;
// Nine words cover offsets 3,260 to 3,292; the word at 3,296 is left alone, which is why 3,300 is
// cleared on its own.
constexpr std::size_t car_split_word_count = 9;
constexpr std::size_t car_split_tail = 3300;
constexpr std::int32_t bar_frame[] = {64, 128, 80};

Error split_list_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Fills only the first entry of each list; with part_count 1 and a total equal to its length, that
// part is the whole bar.
void one_part_bar(StageBar& bar) {
    bar.set_i32(sb::part_count, 1);
    bar.set_f32(sb::lengths, 1.0f);
    bar.set_f32(sb::total, 1.0f);
    bar.set_i32(sb::states_a, 0);
    bar.set_i32(sb::states_b, 0);
}

Status clear_car_splits(Session& session) {
    for (std::uint32_t place = 0; place < blocks::car_count; ++place) {
        auto block = ZELK_TRY(blocks_store::block_mut(session, place));
        physics::CarRef car = block.record();
        for (std::size_t w = 0; w < car_split_word_count; ++w) car.set_u32(car_split_words + 4 * w, 0);
        car.set_u32(car_split_tail, 0);
    }
    return ok();
}

}  // namespace

Status init_checkpoints(Session& session) {
    std::uint32_t numsorted;
    std::int32_t end;
    {
        numsorted = owner_shared::numsorted(session);
        end = owner_course::course::read(session)->i32(course_cell::numsortedm1);
    }
    if (numsorted < 2) {
        session.split_record.write()->set_i32(sr::split_count, 0);
        return ok();
    }
    // An end of 2 or more also keeps the unsigned cast in the loop below from turning a negative
    // end into a huge bound.
    if (end < 2) return split_list_refused(checkpoint_end_low);
    const LineTables line = read_line_tables(session);
    std::vector<std::int32_t> splits;
    // Position 0 and position end are not looked at: with end 5 the loop reads positions 1 to 4.
    for (std::uint32_t j = 1; j < static_cast<std::uint32_t>(end); ++j) {
        if (j > line_faces::last_entry) return split_list_refused(checkpoint_past_table);
        const std::uint8_t mark = ZELK_TRY(course::face_byte(session.course.faces, line.face(j), line_faces::checkpoint_byte));
        if (mark != 0) splits.push_back(static_cast<std::int32_t>(j));
    }
    if (splits.size() > split_entries) return split_list_refused(too_many_checkpoints);
    auto list = session.split_record.write();
    for (std::size_t k = 0; k < splits.size(); ++k) list->set_i32(sr::split_list + 4 * k, splits[k]);
    // The stored number is the last index, not the size: marks at 4, 9 and 15 give 2, a single
    // mark gives 0 and none gives -1. List entries past the last index keep what they held before.
    list->set_i32(sr::split_count, static_cast<std::int32_t>(splits.size()) - 1);
    return ok();
}

Status init_overlay(Session& session, SceneOwner& scene) {
    {
        auto bar = session.stage_bar.write();
        bar->set_u8(sb::split_flash, 0);
        bar->set_u32(sb::split_shown, 0);
    }
    const std::uint32_t numsorted = owner_shared::numsorted(session);
    const sections::SplitRecord splits = *session.split_record.read();
    const std::int32_t last = splits.i32(sr::split_count);
    // Covers no order, no split and a single split alike, since it takes two splits to bound a
    // part.
    if (numsorted < 2 || last <= 0) {
        one_part_bar(*session.stage_bar.write());
    } else {
        if (last > static_cast<std::int32_t>(sb::most_parts)) return split_list_refused(too_many_parts);
        const LineTables line = read_line_tables(session);
        const Value b = session.physics_constants.at(constants::unit_factor);
        const Value c = session.physics_constants.at(mile_factor);
        StageBar bar = *session.stage_bar.read();
        float total = 0.0f;
        for (std::int32_t i = 0; i < last; ++i) {
            const std::uint32_t s0 = splits.u32(sr::split_list + 4 * static_cast<std::size_t>(i));
            const std::uint32_t s1 = splits.u32(sr::split_list + 4 * static_cast<std::size_t>(i + 1));
            if (s0 > line_faces::last_entry || s1 > line_faces::last_entry) return split_list_refused(split_past_distances);
            // The shift drops the lowest bit before the doubling below, so a difference of 7
            // counts as 6. The half is also left in scene.temporary, where the last part's value
            // remains after the loop.
            const std::int32_t half = wrapping_difference(line.distance(s1), line.distance(s0)) >> 1;
            scene.temporary = half;
            const float length = ((Value(half) / b / c) * Value(2.0)).f32();
            // Adds the length already rounded to float, so the total belongs to the stored lengths
            // and is itself rounded at each step.
            total = (Value(total) + Value(length)).f32();
            const std::size_t at = 4 * static_cast<std::size_t>(i);
            bar.set_f32(sb::lengths + at, length);
            bar.set_i32(sb::states_a + at, 0);
            bar.set_i32(sb::states_b + at, 0);
        }
        bar.set_f32(sb::total, total);
        bar.set_i32(sb::part_count, last);
        *session.stage_bar.write() = bar;
    }
    {
        auto bar = session.stage_bar.write();
        for (std::size_t k = 0; k < 3; ++k) {
            bar->set_i32(sb::frame_a + 4 * k, bar_frame[k]);
            bar->set_i32(sb::frame_b + 4 * k, bar_frame[k]);
        }
    }
    ZELK_TRY(clear_car_splits(session));
    auto bar = session.stage_bar.write();
    bar->set_u64(sb::split_wide, 0);
    bar->set_u32(sb::split_word, 0);
    return ok();
}

}  // namespace zelk::race
