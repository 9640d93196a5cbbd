// Full lower-casing of UTF-8 names, as the host-path lookup keys folder listings by it. The
// simple mappings come from the C library's UTF-8 locale; U+0130 takes its full (two-character)
// mapping, and a capital sigma at the end of a word becomes the final form, as Unicode's
// special casing asks.
#include <locale.h>
#include <clocale>
#include <cwctype>
#include <vector>

#include "utf8.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::strings {

namespace {
locale_t utf8_locale() {
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return made;
    }();
    return locale;
}

// Without a UTF-8 locale: ASCII, Latin-1 and the capitals of Windows-1252's upper half.
char32_t fallback_lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    switch (c) {
        case 0x0160:
            return 0x0161;
        case 0x0152:
            return 0x0153;
        case 0x017D:
            return 0x017E;
        case 0x0178:
            return 0x00FF;
        default:
            return c;
    }
}

char32_t simple_lower(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    const locale_t locale = utf8_locale();
    if (locale == static_cast<locale_t>(0)) return fallback_lower(c);
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

char32_t simple_upper(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    const locale_t locale = utf8_locale();
    if (locale == static_cast<locale_t>(0)) return c;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale));
}

bool is_cased_letter(char32_t c) {
    return simple_lower(c) != c || simple_upper(c) != c;
}
}  // namespace

std::optional<std::string> unicode_lower(std::string_view text) {
    std::vector<char32_t> chars;
    utf8::Decoder decoder(text);
    while (!decoder.done()) {
        auto c = decoder.next();
        if (!c) return std::nullopt;
        chars.push_back(*c);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == 0x0130) {
            out += 'i';
            utf8::append(out, 0x0307);
        } else if (c == 0x03A3) {
            const bool after_letter = i > 0 && is_cased_letter(chars[i - 1]);
            const bool before_letter = i + 1 < chars.size() && is_cased_letter(chars[i + 1]);
            utf8::append(out, after_letter && !before_letter ? 0x03C2 : 0x03C3);
        } else {
            utf8::append(out, simple_lower(c));
        }
    }
    return out;
}

}  // namespace zelk::strings
