// The `pages` table of the options document: the words the game keeps for its option pages.
// The reader takes lists of any length; their counts are the options model's to check.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

struct PagesView {
    std::vector<std::uint32_t> switches;
    std::vector<std::uint32_t> audio;
    std::uint32_t services = 0;
    std::uint32_t event_kept = 0;
    std::uint32_t race_settings = 0;
    std::vector<std::uint8_t> arcade_levels_won;
    friend bool operator==(const PagesView&, const PagesView&) = default;
};

Read<PagesView> read_pages(const Value& value);
void write_pages(Table& document, const PagesView& pages);

}  // namespace zelk::options::document
