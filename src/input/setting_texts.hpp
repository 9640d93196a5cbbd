// The texts the axes page shows for one axis's settings, built from the settings and the label
// texts the page hands in (nothing here looks a text up or draws): a signed amount by its sign's
// label, a value in tenths with, when asked, its share of a second value, or the record's first
// word in tenths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zelk/core/options/profiles.hpp"

namespace zelk::input::profile {

// The setting kinds; any other kind gives an empty text.
inline constexpr std::uint32_t setting_signed = 1, setting_tenths = 2, setting_record = 3;
// Kind 2: bit 0 of the flags adds the value scaled by the second value / 1,000.
inline constexpr std::uint32_t setting_scaled = 1;

struct SettingValues {
    std::int32_t amount = 0;                // kind 1
    std::uint32_t tenths = 0;               // kind 2
    std::uint32_t flags = 0, second = 0;    // kind 2
    std::optional<std::string_view> given;  // kind 3: shown instead of the record's word
};

// Kind 1: `none` alone for 0, else the sign's text, the magnitude and the sign's label in
// brackets. Kind 2: the label after the scaled value.
struct SettingLabels {
    std::string_view none;
    std::string_view minus, minus_label;
    std::string_view plus, plus_label;
    std::string_view scaled;
};

// Kind 1 "-20 (label)", "+35 (label)" or the none label; kind 2 "12.3", "30.0 (270 label)" with
// the scaled flag; kind 3 the record's dead zone in tenths, or the given text.
std::string axis_setting_text(std::uint32_t kind, const options::document::AxisSettings& record,
                              const SettingValues& values, const SettingLabels& labels);

}  // namespace zelk::input::profile
