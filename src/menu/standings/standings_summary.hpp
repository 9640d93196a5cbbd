// The standings summary: the first 90 competitors of one kind in the rally standings (the
// classes 1 to 3, or class 0), each as its kind bytes and name text id, its nationality and car
// number, and its time, written at the start of the summary's first 90 entries.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "menu/standings/standings_tables.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::size_t summary_entries = 90;
inline constexpr std::string_view summary_runs_out = "standings table A runs out";

struct SummaryItem {
    std::uint32_t kind_word = 0, name_text_id = 0;
    std::int32_t nationality = 0, car_number = 0, time = 0;
};

// The first 90 entries whose class is not 0 (`by_class`) or is 0, up to an entry whose first byte
// is 2; fewer than 90 are refused.
Result<std::vector<SummaryItem>> standings_summary_entries(const standings::Entries& entries, std::size_t count,
                                                           bool by_class);
// The summary table filled from the rally standings (by class when the championship kind is 2).
Status standings_summary(Owners& owners);

}  // namespace zelk::menu
