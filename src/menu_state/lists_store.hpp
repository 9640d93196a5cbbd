// The menus' 31 word lists, each at its fixed length, in one borrow cell; the list views read
// and write them by list id and index. An index at or past a list's length stops the program:
// the lists and their indexes are the program's own data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zelk/base/memory/inline_section.hpp"

namespace zelk::menu {

inline constexpr std::size_t list_count = 31;
inline constexpr std::array<std::uint8_t, list_count> list_lengths{
    36, 1, 25, 25, 25, 25, 4, 1, 4, 1, 5, 24, 14, 4, 35, 7, 12, 11, 6, 1, 24, 36, 1, 22, 12, 37, 60, 1, 6, 6, 6};

using WordLists = std::array<std::vector<std::uint32_t>, list_count>;

// The own places of the kinds from 601: a scale value, a height and a second angle each; the
// records run to kind 736, of which only the first 73 (to kind 673) are used.
inline constexpr std::uint32_t first_placed_kind = 601, last_placed_kind = 673, last_place_record = 736;
struct KindPlace {
    std::int32_t scale = 16, height = 0, second_angle = 0;
};
using KindPlaces = std::array<KindPlace, last_place_record - first_placed_kind + 1>;

struct ListsStore {
    InlineSection<WordLists> lists{initial_word_lists()};
    InlineSection<KindPlaces> own_places;
    static WordLists initial_word_lists();
};

// The lists the drawing steps read by name: the four paged screens' titles, the seven section
// titles (text ids) of the event mode with three standings tables, the best scores pages' twelve
// titles and their eleven group numbers.
namespace list_id {
inline constexpr std::uint32_t page_titles = 13, section_titles = 15, best_scores_titles = 16, best_scores_pages = 17;
// The 37 stage durations the stage cards read by a track entry's index.
inline constexpr std::uint32_t stage_durations = 25;
// The speech keys, one run after another: the six rally speeches, one word, the speech keys of
// the cars' streams 0 to 23 and of streams 24 to 59.
inline constexpr std::uint32_t rally_speeches = 18, car_speeches = 20, further_speeches = 21;
}

// The text id of the first of the four page titles the lists start with; the others follow it.
inline constexpr std::uint32_t first_page_title = 610;

// The cars' speech keys the lists start with: stream h (0 to 23) names the car speech row h
// (key 0x1000 + 3 h, the row's first name); the streams past the rows (24 to 59) name the car
// speech table's last word, which speaks nothing.
inline constexpr std::uint32_t car_speech_rows_key = 0x1000, car_speech_row_words = 3, no_car_speech_key = 0x1047;

namespace lists {

// The length of list `id` (31 or more stops the program).
std::size_t len(std::uint32_t id);
std::uint32_t get(ListsStore& store, std::uint32_t id, std::size_t index);
void set(ListsStore& store, std::uint32_t id, std::size_t index, std::uint32_t value);

}  // namespace lists
}  // namespace zelk::menu
