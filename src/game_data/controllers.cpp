#include "game_data/controllers.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "game_data/players_store.hpp"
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

std::uint32_t controller_of(Owners& owners, std::uint32_t player) {
    return system::owner::read(owners.players->players[player],
                               [](const PlayerRecord& r) { return r.u32(pf::controller); });
}
void set_controller_of(Owners& owners, std::uint32_t player, std::uint32_t number) {
    system::owner::write(owners.players->players[player],
                         [&](PlayerRecord& r) { r.set_u32(pf::controller, number); });
}

std::optional<menu_input::DeviceRecord> listed_device(menu_input::InputStore& store, std::uint64_t key_a, std::uint64_t key_b) {
    const std::vector<menu_input::DeviceRecord> devices = store.devices.read();
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const menu_input::DeviceRecord& d) { return d.key_a == key_a && d.key_b == key_b; });
    if (found == devices.end()) return std::nullopt;
    return *found;
}

// The new controller number of a stored identity among the listed devices (0: none).
std::uint32_t position_of(const std::vector<ListedDevice>& devices, const DeviceId& id) {
    if (id.serial) {
        for (std::size_t p = 0; p < devices.size(); ++p) {
            if (devices[p].name == id.name && devices[p].serial == id.serial) return static_cast<std::uint32_t>(p + 1);
        }
        return 0;
    }
    std::uint32_t to_skip = id.nth;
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

void store_identity(menu_input::InputStore& store, std::uint32_t player, const std::optional<DeviceId>& id) {
    logfile::write_program_line(fmt::format("input: player {} chose {}", player + 1, described(id)));
    if (player > 3) return;
    store.identities.lock()->at(player) = id;
}

// The player's sensitivity, pedal codes and controller handed to the input layer.
Status hand_settings(Owners& owners, menu_input::InputStore& store, std::uint32_t player, std::uint32_t number) {
    const PlayerRecord record = players_store::record(owners, player);
    const std::uint32_t level = record.u32(pf::sensitivity_level);
    if (level > 3) return Error::bad_input("a controller sensitivity level past 3");
    {
        auto settings = store.settings.lock();
        settings->active = static_cast<std::int32_t>(number) - 1;
        settings->level = level;
        settings->response_mode = level <= 2 ? 1 : 2;
        for (std::size_t k = 0; k < 4; ++k) settings->pedal_axis_codes[k] = record.u8(pf::pedal_axis_codes + k);
        settings->state_words = {};
    }
    store.change_signal.store(1);
    return ok();
}

Status set_controller(Owners& owners, menu_input::InputStore& store, bool next) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player");
    const std::uint32_t count = store.table.lock()->count;
    const std::uint32_t v = controller_of(owners, *player);
    std::uint32_t chosen = 0;
    if (next) chosen = v == count ? 0 : v + 1;
    else chosen = static_cast<std::int32_t>(v) <= 0 ? count : v - 1;
    set_controller_of(owners, *player, chosen);
    if (chosen == 0) {
        store_identity(store, *player, std::nullopt);
        store.change_signal.store(2);
        return ok();
    }
    std::optional<DeviceId> id = nth_of_name(connected_devices(store), chosen - 1);
    store_identity(store, *player, id);
    if (chosen <= count) return hand_settings(owners, store, *player, chosen);
    return ok();
}

// The identity of the current player's controller; none without a current player or controller.
std::optional<ControllerIdentity> current_identity(Owners& owners, menu_input::InputStore& store) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return std::nullopt;
    return controller_identity(store, controller_of(owners, *player));
}

// One entry of a controller mode's list of controls: the kind byte and the number.
struct Control {
    std::uint8_t kind, number;
};
constexpr std::array<Control, 22> mode_controls{{{13, 0}, {14, 0}, {15, 0}, {4, 0}, {5, 0}, {2, 0},  {3, 0}, {6, 0},
                                                 {7, 0},  {8, 0},  {9, 0},  {10, 0}, {11, 0}, {12, 0}, {0, 1}, {0, 2},
                                                 {0, 3},  {0, 4},  {0, 5},  {0, 6}, {0, 7},  {1, 0}}};

// The control code that row r of the page names under mode m, or none.
std::optional<std::uint16_t> control_of_row(std::uint32_t mode, std::uint32_t page, std::uint32_t row) {
    if (row >= 8 || mode > 1) return std::nullopt;
    const std::uint32_t shown = std::min(page, mode + 2);
    if (shown == mode + 2) return static_cast<std::uint16_t>(17u | (row << 8));
    const std::uint32_t entry = 8 * shown + row;
    if (entry >= 8 * mode + 14) return std::nullopt;
    const Control c = mode_controls[entry];
    if (c.kind == 255) return std::nullopt;
    return static_cast<std::uint16_t>(c.kind | (c.number << 8));
}

}  // namespace

std::vector<ListedDevice> connected_devices(menu_input::InputStore& store) {
    const menu_input::ControllerTable table = store.table.read();
    std::vector<ListedDevice> listed;
    for (const menu_input::ControllerSlot& slot : table.slots) {
        if (slot.state == menu_input::empty_slot) continue;
        const std::optional<menu_input::DeviceRecord> device = listed_device(store, slot.key_a, slot.key_b);
        listed.push_back(device ? ListedDevice{device->name, device->serial} : ListedDevice{});
    }
    return listed;
}

std::optional<DeviceId> nth_of_name(const std::vector<ListedDevice>& devices, std::size_t p) {
    if (p >= devices.size()) return std::nullopt;
    const std::string& name = devices[p].name;
    const auto nth = std::count_if(devices.begin(), devices.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                                   [&](const ListedDevice& d) { return d.name == name; });
    return DeviceId{name, devices[p].serial, static_cast<std::uint32_t>(nth)};
}

std::optional<ControllerIdentity> controller_identity(menu_input::InputStore& store, std::uint32_t number) {
    if (number == 0 || number > menu_input::slot_count) return std::nullopt;
    std::optional<DeviceId> id = nth_of_name(connected_devices(store), number - 1);
    if (!id) return std::nullopt;
    const menu_input::ControllerSlot slot = store.table.lock()->slots[number - 1];
    if (slot.state == menu_input::empty_slot) return std::nullopt;
    std::optional<menu_input::DeviceRecord> device = listed_device(store, slot.key_a, slot.key_b);
    if (!device) return std::nullopt;
    return ControllerIdentity{std::move(*id), std::move(*device)};
}

void rebind_controllers(Owners& owners, menu_input::InputStore& store) {
    const std::vector<ListedDevice> devices = connected_devices(store);
    auto identities = store.identities.lock();
    for (std::uint32_t player = 0; player < 4; ++player) {
        const std::uint32_t d = controller_of(owners, player);
        std::optional<DeviceId>& stored = identities->at(player);
        std::uint32_t found = 0;
        if (!stored) {
            if (d >= 1 && d <= devices.size()) {
                stored = nth_of_name(devices, d - 1);
                found = d;
            }
        } else {
            found = position_of(devices, *stored);
        }
        if (found == d) continue;
        logfile::write_program_line(fmt::format("input: player {}'s controller {} -> {} ({})", player + 1, d, found,
                                            stored ? stored->name : std::string("none")));
        set_controller_of(owners, player, found);
    }
}

Status next_controller(Owners& owners, menu_input::InputStore& store) {
    return set_controller(owners, store, true);
}
Status previous_controller(Owners& owners, menu_input::InputStore& store) {
    return set_controller(owners, store, false);
}

Status profile_action(Owners& owners, menu_input::InputStore& store, ProfileAction action) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player");
    const std::optional<ControllerIdentity> identity = controller_identity(store, controller_of(owners, *player));
    if (!identity) return ok();
    auto profiles = store.profiles.lock();
    menu_input::ControlProfile& profile = menu_input::profile_for_device(*profiles, *player, identity->device, identity->id);
    switch (action) {
        case ProfileAction::ToggleControllerMode: profile.controller_mode = profile.controller_mode == 0 ? 1 : 0; break;
        case ProfileAction::ToggleEngineVibration: profile.engine_vibration = profile.engine_vibration == 0 ? 1 : 0; break;
        case ProfileAction::NextButtonIcons: profile.button_icons = static_cast<std::uint8_t>((profile.button_icons + 1) % 5); break;
        case ProfileAction::PreviousButtonIcons: profile.button_icons = static_cast<std::uint8_t>((profile.button_icons + 4) % 5); break;
        case ProfileAction::DefaultControls: {
            menu_input::ControlProfile defaults = menu_input::default_profile(identity->device.kind);
            defaults.device = profile.device;
            profile = std::move(defaults);
            break;
        }
    }
    return ok();
}

std::uint8_t controller_mode(Owners& owners, menu_input::InputStore& store) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return 0;
    const std::optional<ControllerIdentity> identity = controller_identity(store, controller_of(owners, *player));
    if (!identity) return 0;
    auto profiles = store.profiles.lock();
    return menu_input::profile_for_device(*profiles, *player, identity->device, identity->id).controller_mode;
}

Status learn_row(Owners& owners, menu_input::InputStore& store, MenuLearning& menus, std::uint32_t row,
                 std::uint32_t now) {
    if (!current_player(owners)) return Error::bad_input("no current player");
    const std::optional<std::uint16_t> code = control_of_row(controller_mode(owners, store), menus.controls_page, row);
    if (!code) return ok();
    const std::uint32_t slot = menu_input::control_slot(*code);
    {
        auto learning = store.learning.lock();
        learning->pending_learn = 0;
        learning->learning_record = learning->current_input;
    }
    menus.active = 1;
    menus.started_at = now;
    menus.slot = slot;
    return ok();
}

Result<ControllerPage> controller_page(Owners& owners, menu_input::InputStore& store) {
    const std::optional<std::uint32_t> player = current_player(owners);
    if (!player) return Error::bad_input("no current player record");
    ControllerPage page;
    page.identity = controller_identity(store, controller_of(owners, *player));
    page.learning = store.learning.read();
    if (!page.identity) return page;
    page.kind = page.identity->device.kind;
    auto profiles = store.profiles.lock();
    page.controls = menu_input::profile_for_device(*profiles, *player, page.identity->device, page.identity->id).controls;
    return page;
}

}  // namespace zelk::players_store
