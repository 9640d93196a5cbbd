// Which cars the local views show: the number of views, the car each of the first two follows,
// the cars drawn with their view numbers and the screen's split mode. In a live race the views
// follow the local players' cars (this machine's car in a network race); in a play-back the
// replay's layout code chooses the arrangement and its car list the cars.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "drive/race_records.hpp"

namespace zelk::drive::shown_cars {

struct OneView {
    std::uint32_t entry = 0;
    friend bool operator==(const OneView&, const OneView&) = default;
};
struct TwoViews {
    std::uint32_t first = 0;
    bool variant = false;
    friend bool operator==(const TwoViews&, const TwoViews&) = default;
};
struct SeveralViews {
    std::uint32_t layout = 0;  // 2 two by two, 3 stacked, 4 side by side, 5 one above two
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    friend bool operator==(const SeveralViews&, const SeveralViews&) = default;
};
using Layout = std::variant<std::monostate, OneView, TwoViews, SeveralViews>;

// The arrangement a layout code (0-255) gives for a car list of `count` entries.
Layout layout_views(std::uint32_t code, std::uint32_t count);

// The indices of the entries whose flag has bit 0, in list order, at most eight.
std::vector<std::uint32_t> flagged_entries_indices(const std::vector<CarListEntry>& list);

// Every entry's word at byte 24, when the list qualifies: more than two entries, and three or
// more with flag bit 0 or any with flag bit 3.
std::optional<std::vector<std::uint32_t>> flagged_entries(const std::vector<CarListEntry>& list);

// Decides the shown cars and writes them with the views' words and, under their lock, the
// Session's list of their car kinds. "a network car above 7 (past the eight)" for a network race
// whose viewed car is 8 or more.
Status shown_cars(RaceContext& context);

}  // namespace zelk::drive::shown_cars
