// The input owner record: what the game thread and the input thread share for the whole run. The
// game thread never touches a device; it writes command words and reads the players' states.
// Locks: a player's lock is the outer one; the settings, table, profile-lists, resolved-profiles,
// shifter and state locks are taken inside it, never the other way round.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "input/device_backend.hpp"
#include "input/key_tables.hpp"
#include "input/keyboard_layout.hpp"
#include "input/player_choices.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/steering_share.hpp"
#include "zelk/core/options/profiles.hpp"

namespace zelk::input {

using options::document::Profile;

inline constexpr std::size_t player_count = 4;
inline constexpr std::size_t table_room = 16;
inline constexpr std::size_t effect_slot_count = 6;
inline constexpr std::size_t axis_count = 6;
inline constexpr std::uint8_t ff_past_table = 2;  // the force-feedback flag of an entry past 16
inline constexpr std::uint32_t cleared_word = 3584;  // gear 14: no gear chosen
inline constexpr std::uint8_t axis_mode_unchosen = 255;

struct ControllerEntry {
    std::array<std::uint8_t, 32> name{};  // "(n) " and the cleaned device name, NUL-padded
    DeviceIdentity identity{};
    std::uint32_t axis_count = 0;
    std::uint32_t button_count = 0;
    std::uint8_t present = 0;
    std::uint8_t force_feedback = 0;
    friend bool operator==(const ControllerEntry&, const ControllerEntry&) = default;
};

struct ControllerTable {
    std::array<ControllerEntry, table_room> entries{};
    std::uint32_t count = 0;
};

struct AxisProperties {
    std::int32_t minimum = 0;
    std::int32_t maximum = 65535;
    std::uint32_t dead_zone = 0;      // 1/10,000 of the half range
    std::uint32_t saturation = 10000;
    friend bool operator==(const AxisProperties&, const AxisProperties&) = default;
};

struct PadHandle {
    DeviceInfo device;
    std::uint64_t index = 0;  // the device's place in the backend's list
    std::array<AxisProperties, axis_count> axes{};
    std::uint32_t next_effect = 0;
    std::uint8_t acquired = 0;
};

// One of a player's six force-feedback effects: the description put on the device (none before it
// is made), and the stored values the operations change.
struct EffectSlot {
    std::optional<EffectDescription> effect;
    std::uint32_t envelope = 0;
    std::uint32_t fade_time = 0;  // µs
    std::array<std::int32_t, 6> parameters{};
    std::uint32_t duration = 0;  // µs
    std::uint32_t gain = 0;
    std::uint8_t wanted = 0;
};

// The control state the game reads: steering -256..256, brake and accelerate 0..256, and the
// word of button and gear bits.
struct StateWords {
    std::int32_t steering = 0;
    std::int32_t brake = 0;
    std::int32_t accelerate = 0;
    std::uint32_t word = cleared_word;
    friend bool operator==(const StateWords&, const StateWords&) = default;
};

// The pad as the device model sees it, rewritten on every reading of a ready pad.
struct DeviceWords {
    std::int32_t steering = 0;
    std::uint32_t accelerate = 0;
    std::uint32_t brake = 0;
    std::uint32_t buttons = 0;
};

// One player's device record; `lock` guards everything but the effect command words (atomic) and
// the state words (their own lock).
struct PlayerDevice {
    std::mutex lock;
    std::optional<PadHandle> pad;
    std::array<EffectSlot, effect_slot_count> effects{};
    std::uint32_t controller = 0;  // 0-based into the controller table
    std::uint32_t strength = 100;
    std::uint32_t lower_zone = 0;
    std::uint32_t upper_zone = 0;
    std::int32_t axis_code = 0;
    std::int32_t second_axis_code = 0;
    std::uint32_t sensitivity_level = 0;
    DeviceWords device_words;
    std::array<std::uint8_t, 12> bindings{};  // key codes: left, right, accelerate, brake, ...
    std::uint8_t ready = 0;
    std::uint8_t enabled = 0;
    std::uint8_t axis_mode = axis_mode_unchosen;
    std::uint8_t force_feedback_on = 0;
    std::array<std::atomic<std::uint32_t>, effect_slot_count> effect_commands{};
    std::mutex state_lock;
    StateWords state;
    // Under the state lock: the button bits (0-7) that came on at a reading since the race last
    // took them, so that a button pressed and let go between two of its turns still counts once.
    std::uint32_t pressed_buttons = 0;
};

// The overrides of the settings file.
struct InputSettings {
    std::uint32_t joymode = 0;
    std::int32_t joycode = -1;
    std::uint32_t joylowerdz = 0xFFFFFFFF;
    std::uint32_t joyupperdz = 0xFFFFFFFF;
    std::int32_t alt2axcode = -1;
    std::uint32_t joyffgain = 0xFFFFFFFF;
    std::uint8_t nojoy = 0;
    std::uint8_t noforcefeedback = 0;
    std::uint8_t mergejoy = 0;
};

// A race player's control settings as the race hands them over: its controller (1-based, 0 the
// keyboard), sensitivity level 0..3, axis code, zones and strength in percent, and its twelve
// key codes (the buttons', then the directions').
struct PlayerControlEntry {
    std::uint32_t controller = 0;
    std::uint32_t sensitivity_level = 0;
    std::int32_t pedal_axis_codes = 0;
    std::uint32_t end_zone_percent = 0;
    std::uint32_t centre_dead_zone_percent = 0;
    std::uint32_t strength = 100;
    std::array<std::uint8_t, 12> bindings{};
};

// The car effects' constants: the vibration row of each surface kind and the four scales of a
// pass. Nothing changes them after the store is built.
struct CarEffectSettings {
    std::array<std::int32_t, 16> vibration_rows{0, 1, 2, 3, 6, 9, 4, 13, 12, 8, 10, 7, 11, 0, 0, 0};
    float value_scale = 10.0f;
    float angle_scale = 162.97466f;  // 512 / pi
    float centre = 256.0f;
    float hit_scale = 0.1f;
};

inline constexpr std::size_t kept_profiles = 16;
using ProfileList = std::vector<Profile>;  // oldest first

struct InputStore {
    // The keyboard record and the keyboard state (one byte a key code, bit 7 while held).
    std::mutex main_lock;
    KeyboardRecord keyboard;
    std::array<std::atomic<std::uint8_t>, 256> key_state{};
    // 1 for a key that went down since the game's key step last merged the state: a key pressed
    // and let go between two turns still reads as pressed on the next.
    std::array<std::atomic<std::uint8_t>, 256> key_taps{};
    // The same for the input thread's readings: 1 for a key that went down since its last
    // reading, which reads that key as down once though it is up again by then.
    std::array<std::atomic<std::uint8_t>, 256> reading_taps{};
    std::atomic<std::uint8_t> last_key{0};  // the last key pressed, taken by the game thread
    // The pending-key byte the event flows take: 1 once Escape, the key that asks to leave, was
    // pressed; 0 none.
    std::atomic<std::uint8_t> pending_key{0};
    // The character typed last (Windows-1252), taken by the game thread; 0 none.
    std::atomic<std::uint32_t> text_char{0};
    // The keyboard tables the game's key step merges from the keyboard state once a turn.
    GuardedSlot<KeyTables> key_tables;
    // What the pads' menu keys leave for the game: the right stick's y, the menu signal (1 enter,
    // -1 back, 2 delete; a pad's answer to a question), the counts of enter-or-back and start
    // presses, and the shoulder pressed last (1 left, 2 right).
    std::atomic<std::int32_t> right_stick_y{0};
    std::atomic<std::int32_t> menu_signal{0};
    std::atomic<std::uint32_t> menu_presses{0};
    std::atomic<std::uint32_t> start_presses{0};
    std::atomic<std::uint8_t> shoulder{0};
    // The tyre-change screen's button, held: any button of the first player's state word, as the
    // input thread's last pass read it.
    std::atomic<std::uint8_t> tyre_button{0};
    // Which profile list each player uses (4 or more: none); each player starts on its own.
    std::array<std::atomic<std::uint32_t>, player_count> profile_list{0u, 1u, 2u, 3u};
    std::array<PlayerDevice, player_count> players;
    std::mutex table_lock;
    ControllerTable table;
    GuardedSlot<InputSettings> settings;
    std::atomic<std::uint32_t> pending_command{0};
    std::atomic<std::uint32_t> race_players{1};
    // The race players' control entries, written by the race start-up before its race command.
    GuardedSlot<std::array<PlayerControlEntry, player_count>> race_controls;
    CarEffectSettings car_effects;
    std::atomic<std::uint32_t> effects_clock{0};
    std::atomic<std::uint8_t> input_on{0};
    GuardedSlot<std::array<ProfileList, player_count>> profiles;
    GuardedSlot<std::array<std::optional<Profile>, player_count>> resolved;
    std::atomic<std::uint8_t> controllers_changed{0};
    // The settings file's `nonlinearsteering` flag, which the replay's input tape reads as well.
    GuardedSlot<fields::SteeringShare> steering;
    // The menus' side: each player's chosen controller by identity (the options document's
    // `controller_device`), the settings handed over for the controller the menus drive with the
    // change signal that announces them, and the learning of a control.
    GuardedSlot<std::array<std::optional<options::document::DeviceId>, player_count>> identities;
    GuardedSlot<ControllerChoice> choice;
    std::atomic<std::uint32_t> change_signal{0};
    GuardedSlot<LearningState> learning;
    GuardedSlot<std::optional<PendingDevice>> pending_device;
};

// The process-wide words outside the store: the input thread's running flag, and the flag the
// window pump sets when SDL reports a joystick added or removed.
std::atomic<std::uint8_t>& input_running();
std::atomic<std::uint8_t>& devices_changed();

// Reads a player's state words under its state lock.
StateWords state_words(PlayerDevice& player);
// The last key pressed, taken (0: none, or no store).
inline std::uint8_t take_last_key(InputStore* store) {
    return store != nullptr ? store->last_key.exchange(0) : 0;
}
void set_state_words(PlayerDevice& player, const StateWords& words);
// A key pressed, in the game's key codes: it becomes the last key, and Escape (1) the pending key.
inline void press_key(InputStore& store, std::uint8_t code) {
    store.last_key.exchange(code);
    if (code == 1) store.pending_key.store(1);
}
// The taps gathered so far let go: keys and buttons that went down on an earlier screen, which
// took them its own way, do not read as pressed at the next key step, reading or race turn.
void forget_key_taps(InputStore& store);
// The keys tapped since the input thread's last reading, taken (each 1 or 0).
using KeyMarks = std::array<std::uint8_t, 256>;
KeyMarks take_reading_taps(InputStore& store);
// A reading's state words stored, the buttons that came on at it kept for the race to take.
void store_read_state(PlayerDevice& player, const StateWords& words);
// The buttons that came on since the last time, taken.
std::uint32_t take_pressed_buttons(PlayerDevice& player);
// The pending key, taken (0: none, or no store).
inline std::uint8_t take_pending_key(InputStore* store) {
    return store != nullptr ? store->pending_key.exchange(0) : 0;
}

}  // namespace zelk::input
