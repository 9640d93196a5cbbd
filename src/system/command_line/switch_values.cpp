/*
 * Turns the text of a switch's value into a number, a pair or a pointer kind, and answers with an
 * empty optional or `pointer_none` when the text does not fit. Sizes and HUD bits are split at
 * their separator, and each trimmed half goes to `parse_count`, which holds the rules for digits
 * and overflow. Seconds pass `is_decimal_float` first, so that `strtod` meets only the notation
 * allowed here.
 */
#include "system/command_line/switch_values.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "zelk/base/text/trim.hpp"

namespace zelk::switches {
namespace {

// The index is the kind `parse_pointer` returns, so the order follows `pointer_mouse` and
// `pointer_touch`. A third name would get index 2, which is `pointer_none`.
constexpr std::array<std::string_view, 2> pointer_names{"mouse", "touch"};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Only `text` is folded, so `lower` has to be in lower case already. The cast is needed because
// `tolower` is undefined for a negative `char`.
bool equals_folded(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    }
    return true;
}

// The usual notation of a floating-point number: an optional sign, then "inf", "infinity" or
// "nan" in any case, or digits with an optional fraction and an optional exponent. Anything
// strtod would take beyond that (hexadecimal forms, "nan(...)") is refused.
bool is_decimal_float(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::string_view rest = s.substr(i);
    if (equals_folded(rest, "inf") || equals_folded(rest, "infinity") || equals_folded(rest, "nan"))
        return true;
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    // `.5` and `5.` both pass; a lone `.` has no digit on either side and fails.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == s.size();
}

}  // namespace

std::optional<std::uint32_t> parse_count(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is:
        // `4294967295` passes, `4294967296` is refused at its last digit.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<Size> parse_size(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = parse_count(text::trim(text.substr(0, x)));
    const auto height = parse_count(text::trim(text.substr(x + 1)));
    const auto in_range = [](std::optional<std::uint32_t> side) {
        return side && *side >= smallest_side && *side <= largest_side;
    };
    // `1280x720x2` fails here: the split is at the first `x`, and `720x2` is not a count.
    if (!in_range(width) || !in_range(height)) return std::nullopt;
    return Size{*width, *height};
}

std::optional<std::uint32_t> parse_seconds(std::string_view text) {
    const std::string trimmed(text::trim(text));
    if (!is_decimal_float(trimmed)) return std::nullopt;
    const double seconds = std::strtod(trimmed.c_str(), nullptr);
    // `inf` and `nan` pass the notation check and are stopped here.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= 600.0) return std::nullopt;
    // 12.5 gives 1250. 599.999 is under the limit but rounds up, so the result can be 60000
    // itself.
    return static_cast<std::uint32_t>(std::round(seconds * 100.0));
}

std::optional<HudBits> parse_hud_bits(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto first = parse_count(text::trim(text.substr(0, comma)));
    const auto second = parse_count(text::trim(text.substr(comma + 1)));
    if (!first || !second) return std::nullopt;
    return HudBits{*first, *second};
}

std::uint8_t parse_pointer(std::string_view text) {
    const std::string_view trimmed = text::trim(text);
    for (std::size_t kind = 0; kind < pointer_names.size(); ++kind) {
        if (equals_folded(trimmed, pointer_names[kind])) return static_cast<std::uint8_t>(kind);
    }
    return pointer_none;
}

std::string pointer_choices() {
    return fmt::format("{} or {}", pointer_names[0], pointer_names[1]);
}

std::string pointer_message(std::string_view value) {
    return fmt::format("--pointer {}: {} is wanted", value, pointer_choices());
}

}  // namespace zelk::switches
