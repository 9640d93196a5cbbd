// Element operations of the screen-mode table and the replay viewer's screen buffer.
#include "zelk/base/memory/table_ops.hpp"

#include <fmt/format.h>

#include "zelk/base/error.hpp"

namespace zelk {

namespace {

std::size_t checked_entry(std::size_t index) {
    // The index counts words through the whole table. With entry_words at 4, say, index 9 would be
    // word 1 of entry 2. Checking the entry is enough, since index % entry_words is below
    // entry_words by itself.
    std::size_t entry = index / ScreenModeTable::entry_words;
    if (entry >= ScreenModeTable::entries)
        panic(fmt::format("a screen mode past the table: entry {} of {}", entry, ScreenModeTable::entries));
    return entry;
}

// The position comes back unchanged, so the check can stand inside the subscript and runs before
// the byte is touched; a position equal to size is already refused.
std::size_t checked_position(std::size_t position) {
    if (position >= ViewerScreenBuffer::size)
        panic(fmt::format("a byte past the viewer's screen: byte {} of {}", position,
                          ViewerScreenBuffer::size));
    return position;
}

}  // namespace

std::uint32_t ScreenModeTable::read_word(std::size_t index) const {
    return entries_[checked_entry(index)][index % entry_words];
}

void ScreenModeTable::write_word(std::size_t index, std::uint32_t value) {
    entries_[checked_entry(index)][index % entry_words] = value;
}

std::uint8_t ViewerScreenBuffer::read_byte(std::size_t position) const {
    return bytes_[checked_position(position)];
}

void ViewerScreenBuffer::write_byte(std::size_t position, std::uint8_t byte) {
    bytes_[checked_position(position)] = byte;
}

}  // namespace zelk
