// The players' names area: 320 bytes in four parts, each behind its own borrow flag, so a reader
// of one part never blocks a writer of another. Positions 0..127 are the four names (name n at
// 32 * n), 128..255 a second area, 256..287 the name being edited, 288..319 the last name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/memory/place.hpp"
#include "zelk/base/error.hpp"

namespace zelk::names_store {

inline constexpr std::size_t area_length = 320;
inline constexpr std::size_t name_size = 32;
using NameEntry = Image<name_size>;

// A position past 319, or a name past the fourth, is a fatal bounds stop.
std::uint8_t byte_at(NameStore& store, std::size_t position);
void set_byte(NameStore& store, std::size_t position, std::uint8_t value);
inline constexpr std::size_t length() {
    return area_length;
}
NameEntry name_entry(NameStore& store, std::size_t n);
// The area as a place over those operations (length 320, each byte read under its part's flag),
// as a screen's text context hands it over.
Place names_place(NameStore& store);
// Used by: nothing (the names store's table gives "the byte of the names part"; the screens and
// the menus reach the area through its place operations).
std::uint8_t names_byte(NameStore& store, std::size_t position);
// Used by: nothing ("the same operations on the edited-name part alone"; no caller is named).
std::uint8_t edited_byte(NameStore& store, std::size_t position);
void set_edited_byte(NameStore& store, std::size_t position, std::uint8_t value);

// The 32 bytes of name slot 1..4 (name slot n is the names area's name n - 1): "a player without
// a name" for any other slot.
inline constexpr std::string_view player_without_name = "a player without a name";
Result<NameEntry> slot_name(NameStore& store, std::uint32_t slot);

// Writes the bytes into the names part at the offset; past its 128 bytes the line
// "names: {what}: {length} bytes at {offset} of a 128-byte buffer" is reported and nothing is
// written ("past the end of a buffer").
Status write_names(NameStore& store, std::size_t offset, std::span<const std::uint8_t> bytes, std::string_view what);
Status write_names(NameStore& store, std::size_t offset, std::string_view bytes, std::string_view what);

}  // namespace zelk::names_store
