// The driver names text var\name.cfg: for each computer driver n a line "nameNNN", its name and
// two numbers. The names go into the driver-name block's pool after the 180 offsets, the numbers
// into the driver's record when they are in range.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::settings {

inline constexpr std::size_t driver_entries = 180;
inline constexpr std::size_t driver_pool_start = 720;  // after the 180 offsets
inline constexpr std::size_t driver_name_room = 30;

struct DriverEntry {
    bool found = false;
    std::optional<std::string> name;  // cut to 30 bytes
    std::optional<std::uint32_t> first;   // 0 to 39
    std::optional<std::uint32_t> second;  // 0 to 33
};
using DriverEntries = std::array<DriverEntry, driver_entries>;

// The entries of a text (ended by its NUL); "a text without its NUL" when it has none.
Result<DriverEntries> parse_driver_names(std::string_view text);

// The places the entries are written to: the driver-name block (offsets, then the pool), its
// 8-byte key text, and each driver's two number words.
struct DriverTargets {
    std::span<std::uint8_t> block;     // 4,872 bytes
    std::span<std::uint8_t> key_text;  // 8 bytes
    std::function<void(std::size_t driver, std::size_t field, std::uint32_t value)> set_number;
};
inline constexpr std::size_t first_number_field = 0;
inline constexpr std::size_t second_number_field = 1;

// Writes the entries; none is written when their names do not fit the pool ("more driver names
// than their pool holds").
Status apply_driver_names(const DriverEntries& entries, const DriverTargets& targets);

}  // namespace zelk::settings
