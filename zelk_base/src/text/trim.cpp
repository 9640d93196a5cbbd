/*
 * Removes white space from both ends of UTF-8 text and tells how much of a text is well formed.
 * Both jobs rest on decode, which gives length 0 for bytes that form no character. Trimming stops
 * at such bytes and keeps them, while utf8_prefix_length stops there and gives the length of the
 * good part before them.
 */
#include "zelk/base/text/trim.hpp"

#include <cstddef>
#include <cstdint>

namespace zelk::text {
namespace {

// Decodes one UTF-8 character at `at`; gives its code point and byte length, or length 0 when
// the bytes there are not a well-formed character.
struct Decoded {
    std::uint32_t code = 0;
    std::size_t length = 0;
};

Decoded decode(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (at + length > s.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses forms longer than needed, surrogates and codes past the last one: C0 80 decodes to
    // 0, below the 0x80 that a two-byte form must reach.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

bool is_white(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The start of the last UTF-8 character that ends at `end` (exclusive).
std::size_t last_char_start(std::string_view s, std::size_t end) {
    // Steps back over at most three continuation bytes, as a character has at most four bytes. The
    // caller must pass an `end` above 0.
    std::size_t at = end - 1;
    while (at > 0 && end - at < 4 && (static_cast<std::uint8_t>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = decode(text, begin);
        if (d.length == 0 || !is_white(d.code)) break;
        begin += d.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t at = last_char_start(text, end);
        const Decoded d = decode(text, at);
        // The character must reach exactly to `end`: for a space followed by a stray 0x80 the
        // length is 1 but the distance 2, so both bytes stay.
        if (d.length != end - at || !is_white(d.code)) break;
        end = at;
    }
    return text.substr(begin, end - begin);
}

std::size_t utf8_prefix_length(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Decoded d = decode(bytes, at);
        if (d.length == 0) break;
        at += d.length;
    }
    return at;
}

bool is_utf8(std::string_view bytes) { return utf8_prefix_length(bytes) == bytes.size(); }

}  // namespace zelk::text
