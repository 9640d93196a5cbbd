/*
 * Looks settings up straight in the raw text, with no parsed table kept between calls: each search
 * by `find_key` starts again at byte 0, and the position it returns is what `read_number` takes.
 * `read_settings_file` supplies such a text as a string that runs on past the file's NUL, so the
 * searches stop at the first NUL and not at the string's size.
 */
#include "settings/settings_text.hpp"

#include <span>

#include "settings/text_readers.hpp"

namespace zelk::settings {

namespace {
constexpr std::string_view no_nul = "a settings text without its NUL";

// NUL is left out so that a skip stops at the end of the text. LF counts as blank, so a skip that
// must stay on its line tests for it first.
bool blank(char c) {
    return c >= 0x01 && c <= 0x20;
}

// The settings' own lower-case table: 'A'..'Z' and the capitals of Windows-1252 (0xC0..0xDE but
// 0xD7) to their small letters. Fixed, so a language's letter pairs never change which keys match.
constexpr std::uint8_t settings_lower(std::uint8_t b) {
    if (b >= 'A' && b <= 'Z') return static_cast<std::uint8_t>(b + 0x20);
    // 0xD7 is the multiplication sign; adding 0x20 would make it equal to the division sign, 0xF7.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<std::uint8_t>(b + 0x20);
    return b;
}
static_assert(settings_lower('N') == 'n' && settings_lower(0xC9) == 0xE9 && settings_lower(0xD7) == 0xD7);

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Result<std::optional<std::string>> read_settings_file(files::scratch::ScratchArea& scratch,
                                                      std::string_view game_path) {
    // The full 65,536 is passed, not the default 65,535, so that a file too long for its NUL is
    // refused instead of cut.
    auto text = ZELK_TRY(read_settings_text(game_path, scratch, scratch_size));
    if (!text) return std::optional<std::string>();
    return std::optional<std::string>(std::string(text->begin(), text->end()));
}

Result<std::optional<std::size_t>> find_key(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    auto byte = [&](std::size_t i) -> Result<char> {
        if (i >= text.size()) return Error::bad_input(std::string(no_nul));
        return text[i];
    };
    for (;;) {
        while (ZELK_TRY(byte(at)) != '\0' && blank(text[at])) ++at;
        if (text[at] == '\0') return std::optional<std::size_t>();
        std::size_t matched = 0;
        while (matched < key.size()) {
            const char c = ZELK_TRY(byte(at + matched));
            if (static_cast<char>(settings_lower(static_cast<std::uint8_t>(c))) != key[matched]) break;
            ++matched;
        }
        if (matched == key.size()) {
            const char next = ZELK_TRY(byte(at + matched));
            if (next == '\0') return Error::bad_input("the settings text ends with the key");
            // The whole word must match: for the key `rate`, `rate=5` and `rate 5` fit, but
            // `rates=5` goes on to the next line. A key with nothing before its LF gives the LF's
            // position, which `read_number` turns into 0.
            if (next == '=' || blank(next)) {
                std::size_t v = at + matched;
                while (ZELK_TRY(byte(v)) != '\n' && text[v] != '\0' && blank(text[v])) ++v;
                if (text[v] == '=') {
                    ++v;
                    while (ZELK_TRY(byte(v)) != '\n' && text[v] != '\0' && blank(text[v])) ++v;
                }
                if (text[v] == '\0') return std::optional<std::size_t>();
                return std::optional<std::size_t>(v);
            }
        }
        // pass over the rest of the line
        while (ZELK_TRY(byte(at)) != '\n') {
            if (text[at] == '\0') return std::optional<std::size_t>();
            ++at;
        }
        ++at;
    }
}

std::int32_t read_number(std::string_view text, std::size_t at) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::uint32_t base = 10;
    if (at < text.size() && text[at] == '$') {
        base = 16, ++at;
    } else if (text.substr(at, 2) == "0x") {
        base = 16, at += 2;
    }
    std::uint32_t value = 0;
    for (; at < text.size(); ++at) {
        const int d = hex_digit(text[at]);
        if (d < 0 || static_cast<std::uint32_t>(d) >= base) break;
        value = value * base + static_cast<std::uint32_t>(d);
    }
    // Negating the unsigned value wraps: `-$10` gives 0xFFFFFFF0, returned as -16.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

}  // namespace zelk::settings
