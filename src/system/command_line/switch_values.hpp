// The small value syntaxes of the run switches: picture sizes, seconds, HUD bit pairs, the
// pointer kind and plain counts. Each parser is a pure function of the text and never prints;
// its caller builds the message the user sees.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::switches {

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct HudBits {
    std::uint32_t first = 0;   // the first car's HUD pieces
    std::uint32_t second = 0;  // the second car's
    friend bool operator==(const HudBits&, const HudBits&) = default;
};

inline constexpr std::uint32_t smallest_side = 160;
inline constexpr std::uint32_t largest_side = 16384;

// Pointer kinds as `parse_pointer` gives them.
inline constexpr std::uint8_t pointer_mouse = 0;
inline constexpr std::uint8_t pointer_touch = 1;
inline constexpr std::uint8_t pointer_none = 2;

// One or more ASCII digits after at most one '+', fitting 32 bits; nothing is trimmed.
std::optional<std::uint32_t> parse_count(std::string_view text);

// "WxH" (or "WXH"), each side trimmed, both 160..16384.
std::optional<Size> parse_size(std::string_view text);

// A time in seconds, 0 up to (not including) 600, as hundredths rounded half away from zero.
std::optional<std::uint32_t> parse_seconds(std::string_view text);

// "first,second": two counts split at the first comma, each trimmed.
std::optional<HudBits> parse_hud_bits(std::string_view text);

// 0 for "mouse", 1 for "touch" (trimmed, any case), 2 for anything else.
std::uint8_t parse_pointer(std::string_view text);

// "mouse or touch".
std::string pointer_choices();

// "--pointer {value}: mouse or touch is wanted".
std::string pointer_message(std::string_view value);

}  // namespace zelk::switches
