// The number texts the screens show: race times, minutes, two-digit and "of six" numbers, the
// numbered caption, tenths and hundredths (miles turned into kilometres when asked), the
// temperature with its unit label and a value in the units setting. None of them draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {

inline constexpr std::string_view text_longer_than_place = "a text longer than its place";
inline constexpr std::string_view div_traps = "result does not fit 32 bits: the original's div traps";
inline constexpr std::string_view unit_without_label = "a unit setting with no label";

// Minutes, seconds and hundredths ("01:05.43"), the hours in front ("00:01:05.43") when asked or
// from one hour on; the race time with the language's hours rule.
using strings::format::race_time_text;
using strings::format::time_text;
// Whole minutes, ":" and two-digit seconds ("0:59").
std::string minutes_text(std::uint32_t seconds);
// 0..9 with a leading 0, anything else as its digits.
std::string two_digit_text(std::uint32_t n);
// The digits and "/6".
std::string of_six_text(std::uint32_t n);
// The number and "%" (one builder for the screens and the strings).
using strings::format::percent_text;
// first, " ", n + 1, " ", second and a NUL.
std::string numbered_caption(std::string_view first, std::uint32_t n, std::string_view second);
// The text and a NUL; 256 bytes or more is "a text longer than its place".
Result<std::string> text_in_place(std::string_view text);

// Miles to kilometres, rounded to the nearest: none past 2,668,841,916, where the product would
// not fit the original's 32-bit division.
std::optional<std::uint32_t> miles_to_kilometres(std::uint32_t v);
// v / 100, "." and two digits; converted first when asked (none when it does not fit).
std::optional<std::string> hundredths_text(std::uint32_t v, bool convert);
// v / 10, "." and one digit (one builder for the screens and the controls pages).
using strings::format::tenths_text;

// A Celsius temperature shown in Celsius or turned into Fahrenheit, with its label's text id
// (1397 Celsius, 1398 Fahrenheit).
struct TemperatureText {
    std::string text;
    std::uint32_t label = 0;
};
TemperatureText temperature_text(std::int32_t celsius, bool in_celsius);

// A value of the units setting in tenths: kind 0 as it is (label 1395), kind 1 miles turned into
// kilometres (label 1396), the label's text after the digits when asked.
Result<std::string> unit_value_text(const string_table::TextContext& texts, std::uint32_t value,
                                    std::uint32_t kind, bool with_label);

}  // namespace zelk::screens
