/*
 * Ties each player's controller number to a device and carries the menus' changes to that device's
 * profile. Number 0 means no controller and number n the n-th entry of the input table, so an
 * entry's index is its number less 1. Numbers shift as devices come and go, so the input store
 * also keeps an identity for each player, from which rebind_controllers finds the number again.
 * Most profile changes go through with_profile, which gets from the player to his controller's
 * identity and profile and works under the profile lock.
 */
#include "game_data/controllers.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "game_data/event_operations.hpp"
#include "game_data/players_store.hpp"
#include "input/controller_table.hpp"
#include "input/profiles.hpp"
#include "owners/access.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::players_store {

namespace pf = player_field;

namespace {

// The current player's index, or none.
std::optional<std::uint32_t> current_player(Owners& owners) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player > 3) return std::nullopt;
    return player;
}

// The player must be below 4, as the index is not checked here.
std::uint32_t controller_of(Owners& owners, std::uint32_t player) {
    return system::owner::read(owners.players->players[player],
                               [](const PlayerRecord& r) { return r.u32(pf::controller); });
}
void set_controller_of(Owners& owners, std::uint32_t player, std::uint32_t number) {
    system::owner::write(owners.players->players[player],
                         [&](PlayerRecord& r) { r.set_u32(pf::controller, number); });
}

// The backend's record of a table entry's device, or none when it is no longer listed.
std::optional<input::DeviceInfo> listed_device(const std::vector<input::DeviceInfo>& devices,
                                               const input::ControllerEntry& entry) {
    // Matched by identity, since a device's place in the backend's list need not be its place in
    // the table.
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const input::DeviceInfo& d) { return d.identity == entry.identity; });
    if (found == devices.end()) return std::nullopt;
    return *found;
}

// The new controller number of a stored identity among the listed devices (0: none).
std::uint32_t position_of(const std::vector<ListedDevice>& devices, const DeviceId& id) {
    // With a serial number the very same device is wanted: another of the same name does not stand
    // in for it, and the answer is then 0.
    if (id.serial) {
        for (std::size_t p = 0; p < devices.size(); ++p) {
            if (devices[p].name == id.name && devices[p].serial == id.serial) return static_cast<std::uint32_t>(p + 1);
        }
        return 0;
    }
    // Without one, devices of the same name are told apart by their order, counted from 1. Among
    // the names A, B, A the second A skips one and gives number 3.
    std::uint32_t to_skip = id.nth;
    // Taking 1 from 0 below would wrap round to a huge count.
    if (to_skip == 0) return 0;
    for (std::size_t p = 0; p < devices.size(); ++p) {
        if (devices[p].name != id.name) continue;
        if (--to_skip == 0) return static_cast<std::uint32_t>(p + 1);
    }
    return 0;
}

std::string described(const std::optional<DeviceId>& id) {
    if (!id) return "no controller";
    return fmt::format("\"{}\" (serial number {}, number {} of that name)", id->name, id->serial.value_or("none"),
                       id->nth);
}

void store_identity(input::InputStore& store, std::uint32_t player, const std::optional<DeviceId>& id) {
    logfile::write_program_line(fmt::format("input: player {} chose {}", player + 1, described(id)));
    if (player > 3) return;
    // An empty identity is stored too: it forgets the device, and rebind_controllers then goes by
    // the player's number alone.
    store.identities.lock()->at(player) = id;
}

// The player's sensitivity, pedal codes and controller handed to the input layer.
Status hand_settings(Owners& owners, input::InputStore& store, std::uint32_t player, std::uint32_t number) {
    const PlayerRecord record = players_store::record(owners, player);
    const std::uint32_t level = record.u32(pf::sensitivity_level);
    // Checked before the lock is taken, so a refused level leaves the input layer's settings as
    // they were.
    if (level > 3) return Error::bad_input("a controller sensitivity level past 3");
    {
        // All fields change under one lock, so a reader that takes it does not find one player's
        // level beside another's pedal codes.
        auto settings = store.choice.lock();
        // The input layer counts from 0: controller number 1 is active 0.
        settings->active = static_cast<std::int32_t>(number) - 1;
        settings->player = player;
        settings->level = level;
        settings->response_mode = level <= 2 ? 1 : 2;
        for (std::size_t k = 0; k < 4; ++k) settings->pedal_axis_codes[k] = record.u8(pf::pedal_axis_codes + k);
        settings->state_words = {};
    }
    // Raised last, after the lock is released, so whoever acts on the signal finds the new
    // settings complete.
    store.change_signal.store(input::choice_settings);
    return ok();
}

Status set_controller(Owners& owners, input::InputStore& store, bool next) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player");
    std::uint32_t count = 0;
    {
        std::lock_guard guard(store.table_lock);
        count = std::min<std::uint32_t>(store.table.count, input::table_room);
    }
    const std::uint32_t v = controller_of(owners, *player);
    std::uint32_t chosen = 0;
    // The choice goes round a ring of the devices and "none": with two devices, next gives 0, 1,
    // 2, 0 and previous gives 0, 2, 1, 0.
    if (next) chosen = v == count ? 0 : v + 1;
    else chosen = static_cast<std::int32_t>(v) <= 0 ? count : v - 1;
    set_controller_of(owners, *player, chosen);
    if (chosen == 0) {
        store_identity(store, *player, std::nullopt);
        // With no controller left there are no settings to hand over, only the signal for the
        // keyboard.
        store.change_signal.store(input::choice_keyboard);
        return ok();
    }
    std::optional<DeviceId> id = nth_of_name(connected_devices(store), chosen - 1);
    store_identity(store, *player, id);
    if (chosen <= count) return hand_settings(owners, store, *player, chosen);
    return ok();
}

// Runs `fn` on the player's profile of its controller (made from the defaults when missing)
// under the profile lock; nothing without a controller or a profile list.
template <typename F>
void with_profile(Owners& owners, input::InputStore& store, std::uint32_t player, F&& fn) {
    const std::optional<ControllerIdentity> identity = controller_identity(store, controller_of(owners, player));
    // The player's profile list is named by this word and need not have his own index; the test
    // below keeps it inside the lists.
    const std::uint32_t list = store.profile_list[player].load();
    if (!identity || list >= input::player_count) return;
    // The lock is held while `fn` runs, so `fn` must not take the profiles lock itself, nor call
    // with_profile or mark_control_learning.
    auto lists = store.profiles.lock();
    fn(input::profile::profile_for_device((*lists)[list], identity->id, identity->device.device_class), *identity);
}

// One entry of a controller mode's list of controls: the kind byte and the number.
struct Control {
    std::uint8_t kind, number;
};
// The order matters: mode 0 uses the first 14 entries and mode 1 all 22, shown eight to a page, so
// moving an entry moves its row on the screen.
constexpr std::array<Control, 22> mode_controls{{{13, 0}, {14, 0}, {15, 0}, {4, 0}, {5, 0}, {2, 0},  {3, 0}, {6, 0},
                                                 {7, 0},  {8, 0},  {9, 0},  {10, 0}, {11, 0}, {12, 0}, {0, 1}, {0, 2},
                                                 {0, 3},  {0, 4},  {0, 5},  {0, 6}, {0, 7},  {1, 0}}};

}  // namespace

std::optional<std::uint16_t> control_of_row(std::uint32_t mode, std::uint32_t page, std::uint32_t row) {
    if (row >= 8 || mode > 1) return std::nullopt;
    // Mode 0 has two pages of controls and mode 1 three, followed by one more page; a page number
    // past that last one is read as the last.
    const std::uint32_t shown = std::min(page, mode + 2);
    // The last page's rows are not in the table: their kind is 17 and their number is the row, so
    // row 3 gives 0x0311.
    if (shown == mode + 2) return static_cast<std::uint16_t>(17u | (row << 8));
    const std::uint32_t entry = 8 * shown + row;
    // The last page of controls is only partly filled: in mode 0, page 1 ends after row 5 (entry
    // 13), and in mode 1, page 2 ends after row 5 (entry 21).
    if (entry >= 8 * mode + 14) return std::nullopt;
    const Control c = mode_controls[entry];
    if (c.kind == 255) return std::nullopt;
    // The kind is the low byte and the number the high one: mode 1, page 1, row 7 is entry 15,
    // kind 0 and number 2, which gives 0x0200.
    return static_cast<std::uint16_t>(c.kind | (c.number << 8));
}

std::vector<ListedDevice> connected_devices(input::InputStore& store) {
    const std::vector<input::ControllerEntry> table = input::store::controller_table(store);
    const std::vector<input::DeviceInfo> devices = input::store::list_devices();
    std::vector<ListedDevice> listed;
    for (const input::ControllerEntry& entry : table) {
        const std::optional<input::DeviceInfo> device = listed_device(devices, entry);
        // An entry whose device is no longer listed still takes its place with an empty record;
        // leaving it out would shift the numbers of the devices after it.
        listed.push_back(device ? ListedDevice{device->name, device->serial} : ListedDevice{});
    }
    return listed;
}

std::optional<DeviceId> nth_of_name(const std::vector<ListedDevice>& devices, std::size_t p) {
    if (p >= devices.size()) return std::nullopt;
    const std::string& name = devices[p].name;
    // The range includes p itself, so the first device of a name gets 1, the count that
    // position_of works back from.
    const auto nth = std::count_if(devices.begin(), devices.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                                   [&](const ListedDevice& d) { return d.name == name; });
    return DeviceId{name, devices[p].serial, static_cast<std::uint32_t>(nth)};
}

std::optional<ControllerIdentity> controller_identity(input::InputStore& store, std::uint32_t number) {
    // Number 0 has to be refused before 1 is taken from it below.
    if (number == 0 || number > input::table_room) return std::nullopt;
    std::optional<input::store::ListedIdentity> listed = input::store::listed_identity(store, number - 1);
    if (!listed) return std::nullopt;
    return ControllerIdentity{std::move(listed->id), std::move(listed->device)};
}

void rebind_controllers(Owners& owners, input::InputStore& store) {
    // The devices are listed before the identities are locked, so that lock is not held during the
    // listing.
    const std::vector<ListedDevice> devices = connected_devices(store);
    auto identities = store.identities.lock();
    for (std::uint32_t player = 0; player < 4; ++player) {
        const std::uint32_t d = controller_of(owners, player);
        // A reference into the store: an identity set through it below is kept for the next call.
        std::optional<DeviceId>& stored = identities->at(player);
        std::uint32_t found = 0;
        if (!stored) {
            // A player with a number but no identity yet takes the device now at that number as
            // his. A number past the list leaves `found` at 0, so he ends with no controller.
            if (d >= 1 && d <= devices.size()) {
                stored = nth_of_name(devices, d - 1);
                found = d;
            }
        } else {
            // If device 1 of two goes away, the player of device 2 moves to number 1. If his own
            // device goes, his number becomes 0 but the identity stays, so a later call gives him
            // the device back when it returns.
            found = position_of(devices, *stored);
        }
        if (found == d) continue;
        logfile::write_program_line(fmt::format("input: player {}'s controller {} -> {} ({})", player + 1, d, found,
                                            stored ? stored->name : std::string("none")));
        set_controller_of(owners, player, found);
    }
}

Status next_controller(Owners& owners, input::InputStore& store) {
    return set_controller(owners, store, true);
}
Status previous_controller(Owners& owners, input::InputStore& store) {
    return set_controller(owners, store, false);
}

Status profile_action(Owners& owners, input::InputStore& store, ProfileAction action) {
    using options::document::ButtonIcons;
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player");
    // Nothing runs for a player without a controller, and the action still answers ok.
    with_profile(owners, store, *player, [&](input::Profile& profile, const ControllerIdentity& identity) {
        switch (action) {
            case ProfileAction::ToggleControllerMode: profile.shifter = !profile.shifter; break;
            case ProfileAction::ToggleEngineVibration: profile.engine_vibration = !profile.engine_vibration; break;
            case ProfileAction::NextButtonIcons:
                profile.button_icons = static_cast<ButtonIcons>((static_cast<int>(profile.button_icons) + 1) % 5);
                break;
            case ProfileAction::PreviousButtonIcons:
                // Adding 4 is one step back among five without a negative remainder: from 0 it
                // gives 4, from 3 it gives 2.
                profile.button_icons = static_cast<ButtonIcons>((static_cast<int>(profile.button_icons) + 4) % 5);
                break;
            case ProfileAction::DefaultControls:
                // The whole profile is replaced, the mode and button icons included; passing its
                // own device along keeps the new one tied to the same controller.
                profile = input::profile::default_profile(profile.device, identity.device.device_class);
                break;
        }
    });
    return ok();
}

std::uint8_t controller_mode(Owners& owners, input::InputStore& store) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return 0;
    // 0 is also the answer for a player without a controller. Asking is not a pure read:
    // with_profile makes a missing profile from the defaults.
    std::uint8_t mode = 0;
    with_profile(owners, store, *player,
                 [&](input::Profile& profile, const ControllerIdentity&) { mode = profile.shifter ? 1 : 0; });
    return mode;
}

Status axis_step(Owners& owners, input::InputStore& store, std::uint32_t highlighted, bool up) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player");
    with_profile(owners, store, *player, [&](input::Profile& profile, const ControllerIdentity&) {
        // Row 8 is a switch, so both directions do the same; row 9 acts only while that switch is
        // on.
        if (highlighted == 8) profile.wheel = !profile.wheel;
        else if (highlighted == 9 && profile.wheel)
            profile.full_rotation_degrees = up ? std::min(profile.full_rotation_degrees + 10, 1800u)
                                               : std::max(profile.full_rotation_degrees, 100u) - 10;
    });
    return ok();
}

Status axis_page_step(Owners& owners, input::InputStore& store, std::uint32_t highlighted, bool up) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player");
    const std::optional<ControllerIdentity> identity = controller_identity(store, controller_of(owners, *player));
    // At least 1 even without a controller, because the steps below divide by it.
    const std::uint32_t count = identity ? std::clamp<std::uint32_t>(identity->device.axis_count, 1, 6) : 1;
    // The kept axis may come from a controller with more axes: a kept 5 with four axes is read as
    // 3.
    const std::uint32_t axis = std::min(owners.screens->loop_store.read()->axis_number, count - 1);
    if (highlighted == 2) {
        // Adding count - 1 steps back without going below zero: axis 0 of four gives 3.
        owners.screens->loop_store.write()->axis_number = up ? (axis + 1) % count : (axis + count - 1) % count;
        return ok();
    }
    // Rows 3 to 6 stand for axis settings 0 to 3; any other row is accepted and changes nothing.
    if (highlighted < 3 || highlighted > 6) return ok();
    with_profile(owners, store, *player, [&](input::Profile& profile, const ControllerIdentity&) {
        input::profile::step_axis_setting(profile, axis, static_cast<input::profile::AxisRow>(highlighted - 3), up);
    });
    return ok();
}

// `device` is a controller number counted from 1, with 0 for none. The profiles lock is taken in
// here, so a caller must not already hold it.
void mark_control_learning(input::InputStore& input, std::uint32_t player, std::uint32_t device, ControlCode control) {
    const std::optional<ControllerIdentity> entry = controller_identity(input, device);
    if (!entry || player > 3 || control.kind == no_control_kind) return;
    const std::uint32_t list = input.profile_list[player].load();
    if (list >= input::player_count) return;
    auto lists = input.profiles.lock();
    input::Profile& profile =
        input::profile::profile_for_device((*lists)[list], entry->id, entry->device.device_class);
    input::profile::mark_learning(profile, input::profile::control_code(control.kind, control.code));
}

Status learn_row(Owners& owners, input::InputStore& store, MenuLearning& menus, std::uint32_t row,
                 std::uint32_t now) {
    if (!current_player(owners)) return Error::bad_input("no current player");
    const std::optional<std::uint16_t> code = control_of_row(controller_mode(owners, store), menus.controls_page, row);
    // A row without a control, such as those after the last one on a page, is no error and starts
    // no learning.
    if (!code) return ok();
    const std::uint32_t slot = input::profile::control_slot(*code);
    {
        // Learning starts from the input as it stands now. The block ends the lock before the
        // profile is marked, so this function does not hold the learning and profiles locks
        // together.
        auto learning = store.learning.lock();
        learning->pending_learn = 0;
        learning->learning_record = learning->current_input;
        learning->held = 0;
    }
    const std::uint32_t player = *current_player(owners);
    // The code is split again into its two bytes: 0x0200 becomes kind 0 and number 2.
    mark_control_learning(store, player, controller_of(owners, player),
                          ControlCode{static_cast<std::uint8_t>(*code & 0xFF), static_cast<std::uint8_t>(*code >> 8)});
    menus.active = 1;
    menus.started_at = now;
    menus.slot = slot;
    menus.code = *code;
    return ok();
}

Result<ControllerPage> controller_page(Owners& owners, input::InputStore& store) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player record");
    ControllerPage page;
    page.kind = event_operations::controller_kind(controller_of(owners, *player), event_operations::identity_lookup(store)).kind;
    page.learning = store.learning.read();
    // The identity and bindings are filled in only for a player with a controller and a profile
    // list; otherwise the page keeps its initial values for them and is still returned.
    with_profile(owners, store, *player, [&](input::Profile& profile, const ControllerIdentity& identity) {
        page.identity = identity;
        page.bindings = profile.bindings;
    });
    return page;
}

}  // namespace zelk::players_store
