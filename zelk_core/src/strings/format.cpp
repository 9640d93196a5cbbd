/*
 * Builds number, time and float texts and fills {} marks. Integers go through number_text, which
 * takes its digits from the right end of a 15-character field; the time functions join two-digit
 * pieces from it and count in hundredths of a second. float_text works on the raw bits of a float
 * in integer arithmetic, so no floating-point rounding enters.
 */
#include "zelk/core/strings/format.hpp"

#include <algorithm>
#include <array>

namespace zelk::strings::format {

namespace {
constexpr std::size_t field_width = 15;

// Five "0" characters followed by the value as exactly ten digits.
std::array<char, field_width> full_field(std::uint32_t value) {
    std::array<char, field_width> field;
    field.fill('0');
    for (std::size_t i = field_width; value != 0; --i) {
        field[i - 1] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return field;
}
}  // namespace

// Mode 1 keeps leading zeros, mode 2 turns them into spaces, and other modes strip them and ignore
// width. In mode 1, 7 at width 3 gives 007, and 123 at width 2 loses its upper digit and gives 23.
std::string number_text(std::uint32_t value, std::uint32_t mode, std::uint32_t width) {
    const auto field = full_field(value);
    if (mode != 1 && mode != 2) {
        auto first = std::find_if(field.begin(), field.end(), [](char c) { return c != '0'; });
        if (first == field.end()) return "0";
        return std::string(first, field.end());
    }
    const std::size_t kept = std::min<std::size_t>(width, field_width);
    std::string text(field.end() - kept, field.end());
    if (mode == 2) {
        // Stops before the last character so that zero still shows one 0.
        for (std::size_t i = 0; i + 1 < text.size() && text[i] == '0'; ++i) text[i] = ' ';
    }
    return text;
}

std::string signed_number_text(std::int32_t value, std::uint32_t mode, std::uint32_t width) {
    const bool negative = value < 0;
    const std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::string digits = number_text(magnitude, mode, width);
    // The minus goes in front of the full width: -5 in mode 1 at width 3 gives -005.
    return negative ? "-" + digits : digits;
}

std::string percent_text(std::uint32_t value) {
    return number_text(value, 0, 0) + "%";
}

std::string tenths_text(std::uint32_t value) {
    return number_text(value / 10, 0, 0) + "." + number_text(value % 10, 0, 0);
}

std::string prefixed_text(char prefix, std::string_view text) {
    std::string out(1, prefix);
    out += text;
    return out;
}

// 8345 gives 01:23.45, or 00:01:23.45 with hours.
std::string time_text(std::uint32_t t, bool hours) {
    constexpr std::uint32_t an_hour = 360'000, a_minute = 6'000;
    std::string out;
    if (hours || t >= an_hour) {
        out = number_text(t / an_hour, 1, 2) + ":";
        t %= an_hour;
    }
    out += number_text(t / a_minute, 1, 2) + ":";
    out += number_text(t % a_minute / 100, 1, 2) + ".";
    return out + number_text(t % 100, 1, 2);
}

std::string race_time_text(std::uint32_t hundredths, std::uint32_t always_show_hours) {
    return time_text(hundredths, always_show_hours == 1);
}

std::string time_or_gap(std::uint32_t always_show_hours, std::uint32_t time, bool as_gap, std::uint32_t reference) {
    if (!as_gap || time == reference) return race_time_text(time, always_show_hours);
    const std::uint32_t gap = time - reference;
    std::string text = race_time_text(gap, always_show_hours);
    // The plus takes the place of the first character, so a gap of 1234 reads +0:12.34. From ten
    // hours on, 3600000, the text stays without it.
    if (gap <= 3'599'999 && !text.empty()) text[0] = '+';
    return text;
}

FloatText float_text(std::uint32_t bits, std::uint32_t decimals) {
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    const std::uint32_t fraction_bits = bits & 0x7FFFFF;
    const char sign = (bits & 0x7FFFFFFF) == 0 ? '=' : ((bits >> 31) != 0 ? '-' : '+');
    auto whole_text = [&](std::string_view rest) {
        std::string text = prefixed_text(sign, rest);
        return FloatText{text, text.size()};
    };
    if (exponent == 255) return whole_text(fraction_bits != 0 ? "nan" : "infinity");

    std::uint32_t whole = exponent == 0 ? 0 : 1;
    // whole and fraction together form a 32.32 fixed-point number, so the 23 fraction bits move to
    // the top of their word.
    std::uint32_t fraction = fraction_bits << 9;
    if (exponent >= 127) {
        for (std::uint32_t shift = 0; shift < exponent - 127; ++shift) {
            if ((whole & 0x80000000u) != 0) return whole_text(">=2^32");
            whole = (whole << 1) | (fraction >> 31);
            fraction <<= 1;
        }
    } else {
        const std::uint32_t shift = 127 - exponent;
        const std::uint64_t pair = (std::uint64_t{whole} << 32) | fraction;
        // Shifting a 64-bit value by 64 or more is undefined in C++, and values this small are
        // zero here anyway.
        const std::uint64_t moved = shift >= 64 ? 0 : pair >> shift;
        whole = static_cast<std::uint32_t>(moved >> 32);
        fraction = static_cast<std::uint32_t>(moved);
    }

    // Each fraction bit adds its share in billionths, rounded down: 0.75 has the top two bits set
    // and gives 500000000 + 250000000. The sum stays below 1000000000 and fits nine digits.
    std::uint32_t amount = 500000000;
    std::uint32_t decimal_value = 0;
    for (std::uint32_t rest = fraction; rest != 0; rest <<= 1, amount /= 2) {
        if ((rest & 0x80000000u) != 0) decimal_value += amount;
    }

    std::string text(1, sign);
    text += number_text(whole, 0, 0);
    // The text always carries nine decimals, and the length tells how much of it covers the
    // decimals asked for: 1.5 with two gives 5, which is +1.50.
    const std::size_t length = text.size() + 1 + decimals;
    text += '.';
    text += number_text(decimal_value, 1, 9);
    return FloatText{text, length};
}

}  // namespace zelk::strings::format

namespace zelk::strings {

// The same value goes into each {}, and inserted text is not searched again.
std::string fill_placeholders(std::string_view text, std::string_view value) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "{}") == 0) {
            out += value;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace zelk::strings
