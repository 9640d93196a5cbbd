/*
 * Turns numbers into the short texts the screens show, without keeping state. The plain builders
 * return a string, while those that can meet a number or a text too large return an optional or a
 * Result for the caller to check. Conversions are done on the whole number before it is split into
 * digits, so the rounding happens once, in the last digit shown.
 */
#include "screens/value_texts.hpp"

#include <fmt/format.h>

namespace zelk::screens {
namespace {

using strings::format::number_text;

// The largest input whose rounded result fits 32 bits: it gives 4,294,967,295, and one more would
// give 4,294,967,297.
constexpr std::uint32_t largest_convertible_miles = 2'668'841'916;

std::string value_digits(std::uint32_t n) {
    return number_text(n, 0, 0);
}
std::string value_two_digits(std::uint32_t n) {
    return number_text(n, 1, 2);
}

}  // namespace

std::string minutes_text(std::uint32_t seconds) {
    // 125 seconds give 2 and 5, shown as "2:05"; the minutes are not split into hours.
    return value_digits(seconds / 60) + ":" + value_two_digits(seconds % 60);
}

std::string two_digit_text(std::uint32_t n) {
    return n <= 9 ? "0" + value_digits(n) : value_digits(n);
}

std::string of_six_text(std::uint32_t n) {
    return value_digits(n) + "/6";
}

std::string numbered_caption(std::string_view first, std::uint32_t n, std::string_view second) {
    std::string out(first);
    // Widened before adding, so the largest n shows 4294967296 instead of wrapping to 0.
    out += fmt::format(" {} ", std::uint64_t{n} + 1);
    out += second;
    out.push_back('\0');
    return out;
}

Result<std::string> text_in_place(std::string_view text) {
    // 255 bytes and the NUL fill a place of 256 exactly.
    if (text.size() > 255) return Error::bad_input(std::string(text_longer_than_place));
    std::string out(text);
    out.push_back('\0');
    return out;
}

std::optional<std::uint32_t> miles_to_kilometres(std::uint32_t v) {
    if (v > largest_convertible_miles) return std::nullopt;
    // Adding half the divisor rounds to the nearest: 100 gives 1,614,300 / 10,000, which is 161.
    // The product needs the 64 bits.
    return static_cast<std::uint32_t>((std::uint64_t{v} * 16'093 + 5'000) / 10'000);
}

std::optional<std::string> hundredths_text(std::uint32_t v, bool convert) {
    if (convert) {
        const std::optional<std::uint32_t> converted = miles_to_kilometres(v);
        if (!converted) return std::nullopt;
        v = *converted;
    }
    // With conversion, 100 becomes 161 and shows as "1.61".
    return value_digits(v / 100) + "." + value_two_digits(v % 100);
}

TemperatureText temperature_text(std::int32_t celsius, bool in_celsius) {
    std::int64_t t = celsius;
    // The division drops the fraction toward zero before 32 is added: -1 gives -9 / 5 = -1 and so
    // 31. The 64-bit type keeps the product and the later negation from overflowing.
    if (!in_celsius) t = t * 9 / 5 + 32;
    std::string text = t < 0 ? "-" + fmt::format("{}", -t) : fmt::format("{}", t);
    return {std::move(text), in_celsius ? 1397u : 1398u};
}

Result<std::string> unit_value_text(const string_table::TextContext& texts, std::uint32_t value,
                                    std::uint32_t kind, bool with_label) {
    std::uint32_t number = value;
    strings::TextId label = 0;
    switch (kind) {
        case 0:
            label = 1395;
            break;
        case 1: {
            const std::optional<std::uint32_t> converted = miles_to_kilometres(value);
            if (!converted) return Error::bad_input(std::string(div_traps));
            number = *converted;
            label = 1396;
            break;
        }
        default:
            return Error::bad_input(std::string(unit_without_label));
    }
    // The number is in tenths: a value of 100 with kind 1 becomes 161 and then "16.1".
    std::string text = tenths_text(number);
    if (with_label) ZELK_TRY(string_table::push_id_text(texts, text, label));
    return text;
}

}  // namespace zelk::screens
