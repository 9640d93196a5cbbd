// Numbers as the game's own text routines wrote them: decimal digits in fixed-width fields,
// floats as a sign character and nine decimals, percent texts, and "{}" placeholders.
// Texts are Windows-1252 bytes held in std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::strings::format {

// Mode 0: the digits without leading zeros; mode 1: the last `width` characters (at most 15) of
// five zeros and the ten-digit value; mode 2: as mode 1 with leading zeros as spaces, the last
// kept character staying "0". Any other mode acts as mode 0.
std::string number_text(std::uint32_t value, std::uint32_t mode, std::uint32_t width);
// "-" for a negative value, then number_text of its magnitude.
std::string signed_number_text(std::int32_t value, std::uint32_t mode, std::uint32_t width);
// number_text in mode 0 followed by "%".
std::string percent_text(std::uint32_t value);
// value / 10, "." and one digit: 123 gives "12.3".
std::string tenths_text(std::uint32_t value);
// The prefix byte followed by the text.
std::string prefixed_text(char prefix, std::string_view text);

// A time in hundredths of a second as minutes, seconds and hundredths ("01:05.43"), with
// two-digit hours in front ("00:01:05.43") when asked or from one hour on.
std::string time_text(std::uint32_t hundredths, bool hours);
// The race time as a language shows it: the hours always when its `always_show_hours` is 1.
std::string race_time_text(std::uint32_t hundredths, std::uint32_t always_show_hours);
// The race time's text; asked for a gap and unlike the reference, the text of time - reference,
// its first byte "+" when the gap is at most 3,599,999 hundredths (under ten hours). The screens
// give the language's `always_show_hours`; the lobby always shows the hours (1).
std::string time_or_gap(std::uint32_t always_show_hours, std::uint32_t time, bool as_gap, std::uint32_t reference);

struct FloatText {
    std::string text;    // sign character, whole part, ".", nine decimals (or nan/infinity/>=2^32)
    std::size_t length;  // how many characters the caller shows for the decimals asked for
};
// The float given by its bits: "=" for zero, "-" or "+" otherwise; decimals truncate.
FloatText float_text(std::uint32_t bits, std::uint32_t decimals);

}  // namespace zelk::strings::format

namespace zelk::strings {

// A copy of the text with every "{}" (left to right, not overlapping) replaced by the value.
std::string fill_placeholders(std::string_view text, std::string_view value);

}  // namespace zelk::strings
