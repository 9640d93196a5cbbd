// The sections' best-times tables (the six rallies' lists) by their game address: a section has a
// table when its word is the first table's address plus a whole number (0..5) of tables, and that
// table is its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t first_section_table = 0x742CB0;
inline constexpr std::uint32_t section_table_size = 3120;
inline constexpr std::size_t section_count = 6;
using SectionTables = std::array<std::uint32_t, section_count>;
inline constexpr SectionTables initial_section_tables = [] {
    SectionTables words{};
    for (std::size_t k = 0; k < section_count; ++k) words[k] = first_section_table + section_table_size * static_cast<std::uint32_t>(k);
    return words;
}();

inline constexpr std::string_view section_past_tables = "a section past the six best-times tables";
inline constexpr std::string_view table_off_tables = "a best-times table off the rallies' tables";
inline constexpr std::string_view name_off_own_table = "a rally's best-times name not at its own table";

// The table of section s: s must be below 6 and its kept address the first table's plus 3,120 s.
Result<std::size_t> section_table(std::uint32_t section, const SectionTables& addresses);

}  // namespace zelk::menu
