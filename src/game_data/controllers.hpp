// The players' controllers by name. A player's `controller` word is only a position among the
// controllers connected now (0 the keyboard, n the n-th controller); the input store also keeps
// each player's chosen controller by identity (its name, its serial when the platform gives one,
// and which of the connected controllers of that name it was), so that a player keeps the same
// controller when others come and go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/store.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::players_store {

using options::document::DeviceId;

// A connected controller as the device list names it: an empty name and no serial when the
// platform no longer lists the slot's device.
struct ListedDevice {
    std::string name;
    std::optional<std::string> serial;
};
// One entry per occupied slot of the controller table, in slot order.
std::vector<ListedDevice> connected_devices(input::InputStore& store);

// The identity of entry p: its name and serial, and `nth` the count of entries 0..p of that name.
std::optional<DeviceId> nth_of_name(const std::vector<ListedDevice>& devices, std::size_t p);

// Controller number n (from 1) by identity, with the platform's record of its device; none for 0,
// a number past the list or past 16, an empty slot, or a device the platform no longer lists.
struct ControllerIdentity {
    DeviceId id;
    input::DeviceInfo device;
};
std::optional<ControllerIdentity> controller_identity(input::InputStore& store, std::uint32_t number);

// Every player's `controller` number found again from the stored identity, a change logged as
// "input: player {n}'s controller {old} -> {new} ({name})". A player without an identity takes
// the identity of the controller it has.
void rebind_controllers(Owners& owners, input::InputStore& store);

// NextController and PreviousController on the current player: the number steps through 0 (the
// keyboard) and the connected controllers with wrap-around, the identity is stored, and the
// player's sensitivity is handed to the input layer ("a controller sensitivity level past 3").
Status next_controller(Owners& owners, input::InputStore& store);
Status previous_controller(Owners& owners, input::InputStore& store);

// The actions on the current player's profile of its controller; without a controller they do
// nothing. The controller mode is the profile's H-shifter flag (its gear controls shown).
enum class ProfileAction : std::uint8_t {
    ToggleControllerMode,
    ToggleEngineVibration,
    NextButtonIcons,
    PreviousButtonIcons,
    DefaultControls,
};
Status profile_action(Owners& owners, input::InputStore& store, ProfileAction action);

// The controller mode of the current player's profile; 0 without a current player or controller.
std::uint8_t controller_mode(Owners& owners, input::InputStore& store);

// The axes page's step of the current player's profile by the highlighted value: 8 turns the
// wheel flag, 9 (with the wheel on) steps the full rotation by 10 degrees within 90..1800; any
// other value, or a player without a controller, changes nothing. "no current player" without one.
Status axis_step(Owners& owners, input::InputStore& store, std::uint32_t highlighted, bool up);

// The control code that row r (0..7) of the controls page `page` names under controller mode m
// (its H-shifter flag), or none: the mode's driving and gear controls eight a page, then the
// eight menu controls on the last page.
std::optional<std::uint16_t> control_of_row(std::uint32_t mode, std::uint32_t page, std::uint32_t row);

// The axis page's step (AxisPageStep) of the current player's profile by the highlighted value:
// 2 moves the page to the next or previous of the controller's axes (1..6; 1 when it gives none),
// wrapping; 3..6 step the page's axis's dead zone, sensitivity, range or invert setting (the
// settings grown to it); any other value, or a player without a controller, changes no setting.
// "no current player" without one.
Status axis_page_step(Owners& owners, input::InputStore& store, std::uint32_t highlighted, bool up);

// The menus' side of learning a control: the controls page shown, and the learning record that
// a learnt row starts.
// A control's kind byte (255: none) and code byte, as the control pictures and the profiles name
// them: 1..11 kinds 2..12, 13..15 themselves, 23 kind 1 (each with the number as code); 16..22 the
// gears (kind 0, codes 1..7); 24..31 the menu controls (kind 17, codes 0..7).
struct ControlCode {
    std::uint8_t kind = 255;
    std::uint8_t code = 0;
    friend bool operator==(const ControlCode&, const ControlCode&) = default;
};
inline constexpr std::uint8_t no_control_kind = 255;

// The controls page's marking of a control as being learned: the control left unbound in player
// p's profile of controller `device` (1-based, as a player's controller word names it), under the
// profile lock: nothing for a player above 3, a device that is not listed, or a control of kind
// 255. LearnRow runs it; it lives here, beside the profiles' other steps, for that.
void mark_control_learning(input::InputStore& input, std::uint32_t player, std::uint32_t device, ControlCode control);

struct MenuLearning {
    std::uint32_t controls_page = 0;
    std::uint8_t active = 0;
    std::uint32_t started_at = 0;
    std::uint32_t slot = 0;
    std::uint16_t code = 0;
};
// LearnRow: row r of the controls page names a control; its learning starts at `now` (the game
// clock): its binding in the player's profile is left unbound until a moved control is given to
// it, and the reading held since the learning began is dropped. A row that names nothing leaves
// everything as it was.
Status learn_row(Owners& owners, input::InputStore& store, MenuLearning& menus, std::uint32_t row,
                 std::uint32_t now);

// The controller page of the current player: the device's class (255: none), its identity, the
// bindings of the player's profile for it and the learning state.
struct ControllerPage {
    std::uint8_t kind = 255;
    std::optional<ControllerIdentity> identity;
    options::document::Bindings bindings;
    input::LearningState learning;
};
Result<ControllerPage> controller_page(Owners& owners, input::InputStore& store);

}  // namespace zelk::players_store
