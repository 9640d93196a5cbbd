#include "menu_state/lists_store.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "zelk/base/error.hpp"

namespace zelk::menu {

WordLists ListsStore::initial_word_lists() {
    WordLists made;
    for (std::size_t id = 0; id < list_count; ++id) made[id].assign(list_lengths[id], 0);
    std::vector<std::uint32_t>& cars = made[list_id::car_speeches];
    for (std::uint32_t h = 0; h < cars.size(); ++h) cars[h] = car_speech_rows_key + car_speech_row_words * h;
    std::fill(made[list_id::further_speeches].begin(), made[list_id::further_speeches].end(), no_car_speech_key);
    // The stages' durations (hours × 100 + minutes), the project's own: five minutes a step.
    std::vector<std::uint32_t>& durations = made[list_id::stage_durations];
    for (std::uint32_t k = 0; k < durations.size(); ++k) durations[k] = 5 * k / 60 * 100 + 5 * k % 60;
    // The car figures screen's four pages' titles (text ids), the project's own: the car itself,
    // its engine, its chassis and its sizes, as the pages show them in that order.
    made[list_id::page_titles] = {first_page_title, first_page_title + 1, first_page_title + 2, first_page_title + 3};
    return made;
}

namespace lists {
namespace {

std::size_t checked_index(std::uint32_t id, std::size_t index) {
    if (index >= len(id)) panic(fmt::format("an index at or past the length of menu list {}: {}", id, index));
    return index;
}

}  // namespace

std::size_t len(std::uint32_t id) {
    if (id >= list_count) panic(fmt::format("a menu list id past the 31 lists: {}", id));
    return list_lengths[id];
}

std::uint32_t get(ListsStore& store, std::uint32_t id, std::size_t index) {
    return (*store.lists.read())[id][checked_index(id, index)];
}

void set(ListsStore& store, std::uint32_t id, std::size_t index, std::uint32_t value) {
    const std::size_t at = checked_index(id, index);
    (*store.lists.write())[id][at] = value;
}

}  // namespace lists
}  // namespace zelk::menu
