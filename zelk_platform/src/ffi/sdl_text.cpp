/*
 * Makes valid UTF-8 out of bytes of doubtful encoding, and can strip NUL bytes from text. The
 * lossy conversion repeatedly measures the sequence at the front of the input, then copies it or
 * puts a replacement mark in its place.
 */
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::sdl {

// Needs at least one byte, as the lead is read before n is looked at. Returns 0 for a malformed or
// cut-off sequence.
std::size_t utf8_sequence_length(const unsigned char* s, std::size_t n) {
    unsigned char lead = s[0];
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                                       : 0;
    if (length == 0 || n < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
    }
    if ((lead == 0xE0 && s[1] < 0xA0) || (lead == 0xED && s[1] > 0x9F)     // overlong, surrogates
        || (lead == 0xF0 && s[1] < 0x90) || (lead == 0xF4 && s[1] > 0x8F)) {  // overlong, past U+10FFFF
        return 0;
    }
    return length;
}

std::string lossy_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t length = utf8_sequence_length(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good character after a broken one is kept: E2 82 41
            // gives two marks and then A.
            length = 1;
        } else {
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return out;
}

std::string drop_nul_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\0') out += c;
    }
    return out;
}

}  // namespace zelk::sdl
