/*
 * Goes through the table once in index order, putting a space before every key but the first:
 * marks at 1 and 28 give "0x1 0x1c".
 */
#include "drive/key_list.hpp"

#include <fmt/format.h>

namespace zelk::drive {

std::string key_list_text(const std::array<std::uint8_t, 128>& keys) {
    std::string text;
    for (std::size_t key = 0; key < keys.size(); ++key) {
        if (keys[key] == 0) continue;
        if (!text.empty()) text += ' ';
        text += fmt::format("{:#x}", key);
    }
    return text;
}

}  // namespace zelk::drive
