// The lists of cars the menus offer: runs of car description handles (0xCA000000 | n) each ended
// by 0xFFFFFFFF, lying one after another in a fixed order so that an index past one list reads on
// into the next; and the kept and shown car lists kept as car numbers in the options state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::saves::car_lists {

inline constexpr std::uint32_t end_mark = 0xFFFFFFFFu;
inline constexpr std::uint32_t handle_base = 0xCA000000u;
inline constexpr std::size_t car_count = 34;

inline constexpr std::array<std::size_t, 29> event_block_lengths{36, 1,  25, 25, 25, 25, 4, 1,  4,  1,
                                                                 5,  24, 14, 4,  35, 7,  12, 11, 6,  1,
                                                                 24, 36, 1,  22, 12, 37, 60, 1,  6};
inline constexpr std::array<std::size_t, 8> store_list_lengths{26, 45, 34, 62, 12, 50, 59, 48};
inline constexpr std::size_t championship_list = 0;  // the cars a championship offers (list kind 3)
inline constexpr std::size_t second_list = 1;   // the second car list the start-up filters
inline constexpr std::size_t information_list = 2;  // the car figures screen's cars (list kind 0)
inline constexpr std::size_t secret_list = 4;   // the secret cars
inline constexpr std::size_t scratch_list = 5;  // the list a filtered list passes through
inline constexpr std::size_t kept_list = 6;     // the cars won or unlocked (the first car list)
inline constexpr std::size_t shown_list = 7;    // the cars a won car is taken from
inline constexpr std::size_t kept_numbers = 40, shown_numbers = 20;

using Entries = std::vector<std::uint32_t>;

struct CarLists {
    std::array<Entries, event_block_lengths.size()> event_blocks;
    std::array<InlineSection<Entries>, store_list_lengths.size()> store_lists;
    std::array<std::array<std::uint8_t, 20>, 2> repair_tables{};
    InlineSection<std::array<std::uint32_t, 8>> carousel;
    // Kept numbers A (40 words) and B (40 words): car numbers ended by -1; all zero: never kept.
    InlineSection<std::array<std::int32_t, 80>> numbers;

    CarLists();  // every list all end marks, the numbers all zero
};

// Entry i of a list kind 0..6, read on through the lists in their order ("an entry of a list of
// cars" past the last).
Result<std::uint32_t> next_entry(CarLists& lists, std::uint8_t kind, std::uint64_t index);

// The entries of store list `list` before its end mark, within its first `most`; "a list of cars
// without its end" when no end mark stands there (also for a most of 0).
Result<Entries> read_list(CarLists& lists, std::size_t list, std::size_t most);

// A car into a list of cars ended by the end mark, unless it is there already; the list must
// have room (its first `room` words) for the car and the end mark after it: "a list of cars
// without room for one more", "a list of cars without its end".
enum class CarAdded : std::uint8_t { Present, Added };
Result<CarAdded> add_car_once(Entries& list, std::size_t room, std::uint32_t car);

// The shown car list's car at the shown-car index goes onto the end of the kept car list ("a shown
// car past the list" when the index is not below the shown list's cars). The kept list keeps its
// cars and its end mark within 40 entries, or the car numbers could not be listed from it: a kept
// list of 39 cars is "a list of cars without room for one more".
Status add_shown_car(CarLists& lists, std::uint32_t shown_index);

// A car description's first word (its car number), by description.
using NumberOf = std::function<std::uint32_t(std::uint32_t description)>;
// The kept list's cars (into A) and the shown list's (into B, at most 19 of them) as car numbers.
Status list_car_numbers(CarLists& lists, const NumberOf& number_of);
// The kept and shown lists written back from the numbers through the number table (34 handles).
Status rebuild_car_lists(CarLists& lists, const std::array<std::uint32_t, car_count>& number_table);

}  // namespace zelk::saves::car_lists
