// The control profiles' readers and writers over the options document's TOML values, apart from
// the profile types themselves so that the stores holding profiles need not read the TOML library.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "zelk/core/options/profiles.hpp"
#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

Read<std::vector<Profile>> read_profiles(const Value& value);
Read<Profile> read_profile(const Value& value);
Read<DeviceId> read_device_id(const Value& value);
Read<std::vector<AxisSettings>> read_axes(const Value& value);
Read<Bindings> read_bindings(const Value& value);
Read<AxisUse> read_axis_use(const Value& value);
Read<Digital> read_digital(const Value& value);
Read<HatDirection> read_hat_direction(const Value& value);
Read<ButtonIcons> read_button_icons(const Value& value);

void write_profiles(Table& player, const std::vector<Profile>& profiles);
Value write_device_id(const DeviceId& device);
void write_axis_use(Table& bindings, std::string_view key, const std::optional<AxisUse>& use);
void write_digital(Table& bindings, std::string_view key, const std::optional<Digital>& digital);

}  // namespace zelk::options::document
