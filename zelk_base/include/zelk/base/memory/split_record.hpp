// The split record: the race's split list and split times under one borrow flag, with the
// arcade's checkpoint times living in its bonus table and the arcade's checkpoint count as its
// last split index. Byte positions within the record.
#pragma once

#include <cstddef>

#include "zelk/base/memory/image.hpp"

namespace zelk::sections::split_record {

inline constexpr std::size_t mode_word = 720;    // 2: the arcade starts the player at the back
inline constexpr std::size_t finished_factor = 724;  // f32: the wheels' load factor of a finished car
inline constexpr float initial_finished_factor = 2.5f;
inline constexpr std::size_t split_list = 728;
inline constexpr std::size_t bonus_table = 1756;  // 256 u32: the arcade's checkpoint times
inline constexpr std::size_t bonus_count = 256;
inline constexpr std::size_t split_count = 2780;  // the last split index, the arcade's checkpoint count
inline constexpr std::size_t total_time = 2784;
inline constexpr std::size_t extra_time = 2788;
inline constexpr std::size_t time_factor = 2792;  // f32
inline constexpr std::size_t size = 3888;

constexpr std::size_t bonus(std::size_t n) {
    return bonus_table + 4 * n;
}
static_assert(bonus(bonus_count) == split_count);
static_assert(time_factor + 4 <= size);

}  // namespace zelk::sections::split_record

namespace zelk::sections {
using SplitRecord = Image<split_record::size>;

// The split record as the Session is built: every word 0 but the finished-car factor.
inline SplitRecord initial_split_record() {
    SplitRecord record;
    record.set_f32(split_record::finished_factor, split_record::initial_finished_factor);
    return record;
}
}
