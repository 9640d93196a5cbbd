// The controller table (up to 16 listed controllers, filled in order and never emptied) and a
// player's open device: acquiring a listed controller as the player's pad, with the settings
// file's overrides and its "JOY:" line, and releasing it.
#pragma once

#include <optional>
#include <vector>

#include "input/store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::input::store {

inline constexpr std::uint32_t code_acquired_twice = 0x8023831D;
inline constexpr std::uint32_t code_no_joystick_object = 0x80238311;

std::vector<DeviceInfo> list_devices();
// The listed device with the identity and its place in the backend's list.
struct FoundDevice {
    DeviceInfo info;
    std::uint64_t index = 0;
};
std::optional<FoundDevice> find_device(const DeviceIdentity& identity);
// A handle on the listed device with the identity (its axes 0..65535, no dead zone, full
// saturation), or none.
std::optional<PadHandle> open_pad(const DeviceIdentity& identity);

// A copy of the filled entries.
std::vector<ControllerEntry> controller_table(InputStore& store);
// A copy of entry n ("a controller number past the table's 16" from 16 on).
Result<ControllerEntry> read_controller(InputStore& store, std::uint32_t n);
// Entry n's force-feedback flag; 2 for a number past the table.
std::uint8_t controller_force_feedback(InputStore& store, std::uint32_t n);
// Fills entry n from the device: false when the device is no longer listed.
Result<bool> fill_controller(InputStore& store, const DeviceInfo& device, std::uint32_t n);
// Fills the next entry: false when the table is full.
Result<bool> add_controller(InputStore& store, const DeviceInfo& device);

// The device identity of listed controller n (0-based): the device's name and serial, and which
// of the listed controllers of that name it is (counted from 1); none past the table or for a
// device the backend no longer lists.
std::optional<options::document::DeviceId> controller_device_id(InputStore& store, std::uint32_t n);
// The same identity with the backend's record of the device.
struct ListedIdentity {
    options::document::DeviceId id;
    DeviceInfo device;
};
std::optional<ListedIdentity> listed_identity(InputStore& store, std::uint32_t n);

// With the player's lock held.
void set_axis_properties(PlayerDevice& player, PadHandle& pad);
Status acquire_player(InputStore& store, PlayerDevice& player);
Status release_player(InputStore& store, PlayerDevice& player);

// A copy of player p's resolved profile; none past player 3 or without one.
std::optional<Profile> resolved_profile(InputStore& store, std::uint32_t p);
void set_resolved_profile(InputStore& store, std::uint32_t p, std::optional<Profile> profile);

}  // namespace zelk::input::store
