// STAND-IN until the input devices land: the least of the input store that the players' controller
// names read and write. The controller table, the platform's device list, the players' stored
// identities, the controller settings and the control profiles, each behind a lock of its own
// as the input thread will share them; the players store reaches them only through these names.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/options/profiles.hpp"

namespace zelk::menu_input {

using options::document::DeviceId;

inline constexpr std::size_t slot_count = 16;
inline constexpr std::uint8_t empty_slot = 2;

// A slot of the controller table: the two device keys that name its device in the platform's
// list, and its state (2: empty).
struct ControllerSlot {
    std::uint64_t key_a = 0, key_b = 0;
    std::uint8_t state = empty_slot;
};
struct ControllerTable {
    std::array<ControllerSlot, slot_count> slots{};
    std::uint32_t count = 0;  // the connected controllers
};

// The platform's record of a connected device. The kind picks the control profile and the
// button pictures.
struct DeviceRecord {
    std::string name;
    std::optional<std::string> serial;
    std::uint64_t key_a = 0, key_b = 0;
    std::uint8_t kind = 0;
    friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

// What the input thread drives the active controller with.
struct ControllerSettings {
    std::int32_t active = -1;
    std::uint32_t level = 0;
    std::uint8_t response_mode = 0;
    std::uint32_t controller_mode = 0;
    std::array<std::uint8_t, 4> pedal_axis_codes{};
    std::array<std::uint32_t, 3> state_words{};
};

// The learning of one control: the pending-learn word, the active controller's input state as it
// was when the learning began, and that state now.
struct LearningState {
    std::uint32_t pending_learn = 0;
    std::array<std::int32_t, 8> learning_record{};
    std::array<std::int32_t, 8> current_input{};
};

inline constexpr std::size_t control_count = 32;

// A player's profile of one device: its key (kind and identity), the controller mode, engine
// vibration and button icons (0 automatic .. 4 numbers), the per-device flag of the button
// prompts and one 16-bit entry a control (low byte its form, high byte its number).
struct ControlProfile {
    std::uint8_t kind = 0;
    DeviceId device;
    std::uint8_t controller_mode = 0;
    std::uint8_t engine_vibration = 1;
    std::uint8_t button_icons = 0;
    bool per_device_flag = false;
    std::array<std::uint16_t, control_count> controls{};
    friend bool operator==(const ControlProfile&, const ControlProfile&) = default;
};
inline constexpr std::size_t kept_profiles = 16;

struct InputStore {
    GuardedSlot<ControllerTable> table;
    GuardedSlot<std::vector<DeviceRecord>> devices;  // the platform's list, its own lock
    GuardedSlot<std::array<std::optional<DeviceId>, 4>> identities;
    GuardedSlot<ControllerSettings> settings;
    GuardedSlot<LearningState> learning;
    // 1: new controller settings; 2: the keyboard.
    std::atomic<std::uint32_t> change_signal{0};
    // Each player's profiles, the most recently used first.
    GuardedSlot<std::array<std::vector<ControlProfile>, 4>> profiles;
};

// The process's input store.
InputStore& store();

// The default profile of a device kind.
ControlProfile default_profile(std::uint8_t kind);
// The player's profile of the device, moved to the front of the player's list; made from the
// kind's defaults when the player has none, the list keeping at most 16. The caller holds the
// profile lock (`profiles` is its value).
ControlProfile& profile_for_device(std::array<std::vector<ControlProfile>, 4>& profiles, std::uint32_t player,
                                   const DeviceRecord& device, const DeviceId& id);
// The slot number of a control code (low byte its kind, high byte its number).
std::uint32_t control_slot(std::uint16_t code);

}  // namespace zelk::menu_input
