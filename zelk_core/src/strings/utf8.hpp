// UTF-8 encoding and decoding, shared by the code-page conversion and the case mapping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::strings::utf8 {

// c is encoded as it stands, so surrogates or values past 0x10FFFF must be kept out by the caller.
// U+00E9 takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
inline void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads one character at a time; a malformed sequence gives none and skips one byte.
class Decoder {
  public:
    explicit Decoder(std::string_view text) : text_(text) {}
    bool done() const { return at_ >= text_.size(); }
    // Needs done() to be false. The lead byte is consumed at once and the rest only on success, so
    // after a failure reading resumes at the very next byte.
    std::optional<char32_t> next() {
        const auto lead = static_cast<std::uint8_t>(text_[at_++]);
        if (lead < 0x80) return lead;
        std::size_t more = 0;
        char32_t c = 0, least = 0;
        if ((lead & 0xE0) == 0xC0) {
            // least is the smallest value that needs this length; it exposes overlong forms.
            more = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (text_.size() - at_ < more) return std::nullopt;
        for (std::size_t i = 0; i < more; ++i) {
            const auto b = static_cast<std::uint8_t>(text_[at_ + i]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (b & 0x3F);
        }
        // 0xC0 0x80 decodes to 0, below its least of 0x80, and is refused; surrogates and values
        // above 0x10FFFF are refused too.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        at_ += more;
        return c;
    }

  private:
    // Borrowed: the text must outlive the decoder.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace zelk::strings::utf8
