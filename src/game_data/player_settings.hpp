// The menu actions on the current player's settings: each changes one field of the player's record
// in place, under the player cell's borrow, and fails with its own text when no player is current.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::player_settings {

enum class Setting : std::uint8_t {
    Nationality, View, SecondView, RaceNumber, Sensitivity, CodriverSex, MapArea, RearMirror,
    RevCounter, CarInfo, MessageDisplay, ProgressBar, DriverInfo, PaceNotes, MetricUnits,
};

enum class Action : std::uint8_t {
    FlipCodriver, RaiseStrength, LowerStrength, RaiseSensitivity, LowerSensitivity, StepSetting, Toggle,
};

// `setting` and `up` are read by StepSetting (Toggle steps up).
Status act(Owners& owners, Action action, Setting setting = Setting::Nationality, bool up = true);

}  // namespace zelk::player_settings
