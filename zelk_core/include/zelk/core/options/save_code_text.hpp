// The text the save-code messages give a list of entries: each 32-byte entry is a number byte and
// a text; the list reads "{count} ({n}: {text}, ...)" with each number shown from 1, and "0" when
// the list is empty.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zelk::save_code {

using ListEntry = std::array<std::uint8_t, 32>;

std::string list_text(std::span<const ListEntry> entries);

}  // namespace zelk::save_code
