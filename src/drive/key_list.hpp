// The held keys of a key table as a line of text: the race loop's trace line lists the keys
// pressed and down when the credits race ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelk::drive {

// The positions of the table's nonzero bytes in lower-case hexadecimal with "0x", one space
// between them; empty when no key is marked.
std::string key_list_text(const std::array<std::uint8_t, 128>& keys);

}  // namespace zelk::drive
