/*
 * Builds the errors of the option readers and renders them for the user. The small builder
 * functions fill in the message and leave path and position empty. to_text then picks one of two
 * forms: an excerpt with carets if the position and its source text are known, otherwise the
 * message followed by the key path.
 */
#include "zelk/core/options/read_error.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace zelk::options::document {

namespace {

// The line of the text that holds `at`, its 1-based number, and where it begins.
struct LineAt {
    std::size_t number = 1;
    std::size_t begin = 0;
    std::string_view text;
};

// A newline belongs to the line it ends, so an `at` on the newline itself still gives that line.
LineAt line_at(std::string_view text, std::size_t at) {
    LineAt line;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line.number;
            line.begin = i + 1;
        }
    }
    std::size_t end = text.find('\n', line.begin);
    if (end == std::string_view::npos) end = text.size();
    line.text = text.substr(line.begin, end - line.begin);
    // Drops the carriage return of a CRLF ending, which would upset the printed excerpt.
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    return line;
}

// Characters (not bytes) of a UTF-8 run.
std::size_t characters(std::string_view run) {
    std::size_t count = 0;
    for (const char c : run) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the two bytes of
        // "é" make one character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

std::string to_text(ReadError error) {
    if (error.position && error.position->text) {
        const std::string_view text = *error.position->text;
        // Both ends are clamped because substr throws on a start past the text, and an end before
        // the start would make the length wrap.
        const std::size_t begin = std::min(error.position->begin, text.size());
        const std::size_t end = std::clamp(error.position->end, begin, text.size());
        const LineAt line = line_at(text, begin);
        const std::size_t column = characters(text.substr(line.begin, begin - line.begin)) + 1;
        // An empty range still gets one caret.
        const std::size_t marks = std::max<std::size_t>(1, characters(text.substr(begin, end - begin)));
        const std::string number = std::to_string(line.number);
        const std::string blanks(number.size() + 1, ' ');
        return fmt::format("TOML parse error at line {}, column {}\n{}|\n{} | {}\n{}|{}{}\n{}\n", line.number, column,
                           blanks, number, line.text, blanks, std::string(column, ' '), std::string(marks, '^'),
                           error.message);
    }
    std::string out = error.message + "\n";
    if (!error.path.empty()) out += fmt::format("in `{}`\n", fmt::join(error.path, "."));
    return out;
}

ReadError invalid_type(std::string_view found, std::string_view expected) {
    return {fmt::format("invalid type: {}, expected {}", found, expected), {}, {}};
}

ReadError invalid_value(std::string_view found, std::string_view expected) {
    return {fmt::format("invalid value: {}, expected {}", found, expected), {}, {}};
}

ReadError invalid_length(std::size_t count, std::string_view expected) {
    return {fmt::format("invalid length {}, expected {}", count, expected), {}, {}};
}

ReadError missing_field(std::string_view key) { return {fmt::format("missing field `{}`", key), {}, {}}; }

ReadError duplicate_field(std::string_view key) { return {fmt::format("duplicate field `{}`", key), {}, {}}; }

// The wording depends on the number of words: one stands alone, two are joined by "or", and longer
// lists become "one of `a`, `b`, `c`".
ReadError unknown_variant(std::string_view text, const std::vector<std::string_view>& words) {
    std::string expected;
    if (words.size() == 1) {
        expected = fmt::format("`{}`", words[0]);
    } else if (words.size() == 2) {
        expected = fmt::format("`{}` or `{}`", words[0], words[1]);
    } else {
        expected = "one of ";
        for (std::size_t i = 0; i < words.size(); ++i) {
            expected += fmt::format("{}`{}`", i == 0 ? "" : ", ", words[i]);
        }
    }
    return {fmt::format("unknown variant `{}`, expected {}", text, expected), {}, {}};
}

std::string length_expected(std::size_t n) { return fmt::format("an array of length {}", n); }

// `length` is what the input had and `n` what was wanted; the FewerElements wording leaves `n`
// out.
ReadError too_long_error(std::size_t length, std::size_t n, TooLong form) {
    if (form == TooLong::FewerElements) return invalid_length(length, "fewer elements in array");
    return invalid_length(length, fmt::format("{} elements in sequence", n));
}

}  // namespace zelk::options::document
