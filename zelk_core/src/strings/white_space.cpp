/*
 * Decodes one UTF-8 character at a byte offset and tells whether it is white space, so that
 * space_at can give a caller the number of bytes to step over.
 */
#include "zelk/core/strings/white_space.hpp"

namespace zelk::strings {

// at must be below text.size(). A bad lead, a missing tail or a wrong continuation byte gives
// none.
std::optional<CodePoint> code_point_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return CodePoint{lead, 1};
    std::size_t length = 0;
    std::uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = value << 6 | (next & 0x3F);
    }
    return CodePoint{value, length};
}

bool white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Gives 0 for other characters and for malformed bytes; U+00A0, stored as 0xC2 0xA0, gives 2.
std::size_t space_at(std::string_view text, std::size_t at) {
    const auto point = code_point_at(text, at);
    return point && white_space(point->value) ? point->length : 0;
}

}  // namespace zelk::strings
