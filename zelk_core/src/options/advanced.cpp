/*
 * Sets one key in a text of key=value lines while leaving the other lines byte for byte as they
 * were. set_key_in_text rewrites the first line whose first word matches the key, or appends a
 * line when none does.
 */
#include "zelk/core/options/advanced.hpp"

#include <fmt/format.h>

#include "zelk/base/text/trim.hpp"

namespace zelk::settings {

namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The line's first word: from its first byte above a blank, up to a blank or an '='.
std::string_view first_word(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size() && static_cast<unsigned char>(content[start]) <= 0x20) ++start;
    std::size_t end = start;
    while (end < content.size() && static_cast<unsigned char>(content[end]) > 0x20 && content[end] != '=') ++end;
    return content.substr(start, end - start);
}

}  // namespace

std::string set_key_in_text(std::string_view text, std::string_view key, std::uint32_t value) {
    const std::string line = fmt::format("{}={}", key, value);
    std::string out;
    bool replaced = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // The line keeps its newline; a last line without one runs to the end of the text.
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view whole = text.substr(at, end - at);
        at = end;
        // Once one line is replaced, later lines with the same key are copied unchanged.
        if (replaced) {
            out += whole;
            continue;
        }
        std::size_t content_end = whole.size();
        while (content_end > 0 && (whole[content_end - 1] == '\n' || whole[content_end - 1] == '\r')) --content_end;
        const std::string_view word = first_word(whole.substr(0, content_end));
        // The whole content is replaced, with its indent and any trailing note, but its line
        // ending stays: "  foo = 2 ; x\n" set to Foo, 5 becomes "Foo=5\n". A word that is not
        // UTF-8 never matches.
        if (text::is_utf8(word) && same_ignoring_ascii_case(word, key)) {
            out += line;
            out += whole.substr(content_end);
            replaced = true;
        } else {
            out += whole;
        }
    }
    if (!replaced) {
        // Ends an unfinished last line first, or the new key would run into it: "A=1" plus B, 2
        // gives "A=1\r\nB=2\r\n".
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        out += line + "\r\n";
    }
    return out;
}

}  // namespace zelk::settings
