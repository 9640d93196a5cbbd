/*
 * Keeps the table of listed controllers and opens one of them as a player's pad. The table holds
 * identities, not open handles: open_pad looks an identity up in a fresh backend list, and the
 * handle's index is the device's place in that list. acquire_player goes from the table entry
 * through the settings' overrides, the pad, its axis ranges and its effects to a ready player;
 * release_player goes back. Functions that read or write entries take table_lock themselves, while
 * the two player functions expect the caller to hold the player's lock.
 */
#include "input/controller_table.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "input/effects.hpp"
#include "logfile/game_log.hpp"
#include "logfile/number_lines.hpp"
#include "zelk/core/strings/names.hpp"

namespace zelk::input::store {
namespace {

constexpr std::string_view past_table_16 = "a controller number past the table's 16";

// The flag is true for the last piece alone, so the pieces together are written as one message.
void write_log_pieces(std::initializer_list<std::string> pieces) {
    std::size_t left = pieces.size();
    for (const std::string& piece : pieces) logfile::write_line(piece, --left == 0, 2);
}

// Used after acquiring and after releasing, so that nothing read from an earlier pad stays held.
void clear_player_words(PlayerDevice& player) {
    player.device_words = {};
    set_state_words(player, StateWords{});
}

}  // namespace

std::vector<DeviceInfo> list_devices() {
    return backend_devices();
}

// Fetches a new list on each call; the index counts in that list and the first match wins.
std::optional<FoundDevice> find_device(const DeviceIdentity& identity) {
    const std::vector<DeviceInfo> devices = list_devices();
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].identity == identity) return FoundDevice{devices[i], i};
    return std::nullopt;
}

std::optional<PadHandle> open_pad(const DeviceIdentity& identity) {
    std::optional<FoundDevice> found = find_device(identity);
    if (!found) return std::nullopt;
    PadHandle pad;
    pad.device = std::move(found->info);
    pad.index = found->index;
    return pad;
}

std::vector<ControllerEntry> controller_table(InputStore& store) {
    std::lock_guard guard(store.table_lock);
    return {store.table.entries.begin(), store.table.entries.begin() + std::min<std::size_t>(store.table.count, table_room)};
}

// n is checked against the room and not the count, so a number between the two gives the entry as
// it stands, without an error.
Result<ControllerEntry> read_controller(InputStore& store, std::uint32_t n) {
    if (n >= table_room) return Error::bad_input(std::string(past_table_16));
    std::lock_guard guard(store.table_lock);
    return store.table.entries[n];
}

// The past-the-table value is not 0, so a caller must test for it before taking the result as a
// flag.
std::uint8_t controller_force_feedback(InputStore& store, std::uint32_t n) {
    if (n >= table_room) return ff_past_table;
    std::lock_guard guard(store.table_lock);
    return store.table.entries[n].force_feedback;
}

Result<bool> fill_controller(InputStore& store, const DeviceInfo& device, std::uint32_t n) {
    if (n >= table_room) return Error::bad_input("a controller entry past the table");
    // Read before the entry is replaced, as the new entry starts from defaults.
    const std::uint8_t old_flag = controller_force_feedback(store, n);
    // The handle only shows that the device is still listed; it is dropped on return.
    const std::optional<PadHandle> pad = open_pad(device.identity);
    if (!pad) return false;
    // The name carries the number counted from 1: entry 0 begins with "(1) ".
    const std::string name =
        fmt::format("({}) {}", n + 1, strings::clean_name(device.name, 26, true).c_str());
    ControllerEntry entry;
    if (name.size() > entry.name.size()) return Error::bad_input("a controller's name");
    std::memcpy(entry.name.data(), name.data(), name.size());
    entry.identity = device.identity;
    // One set bit for each axis: a mask of 0x27 gives 4.
    entry.axis_count = static_cast<std::uint32_t>(std::popcount(device.axis_mask));
    entry.button_count = device.button_count;
    entry.present = 1;
    // With noforcefeedback set, the flag the entry already had survives a refill, whatever the
    // device reports.
    const bool keep_flag = store.settings.read().noforcefeedback != 0;
    entry.force_feedback = keep_flag ? old_flag : device.force_feedback;
    std::lock_guard guard(store.table_lock);
    store.table.entries[n] = entry;
    // The count grows only when the next free entry was filled; refilling a lower one leaves it
    // alone.
    if (n == store.table.count) store.table.count = n + 1;
    return true;
}

Result<bool> add_controller(InputStore& store, const DeviceInfo& device) {
    std::uint32_t count = 0;
    {
        // The lock covers just this read, because fill_controller takes it again itself.
        std::lock_guard guard(store.table_lock);
        count = store.table.count;
    }
    if (count >= table_room) return false;
    return fill_controller(store, device, count);
}

// Works on copies of the table and the device list, so no lock is held while they are matched.
std::optional<ListedIdentity> listed_identity(InputStore& store, std::uint32_t n) {
    const std::vector<ControllerEntry> table = controller_table(store);
    if (n >= table.size()) return std::nullopt;
    const std::vector<DeviceInfo> devices = list_devices();
    const auto info_of = [&](const ControllerEntry& entry) -> const DeviceInfo* {
        for (const DeviceInfo& device : devices)
            if (device.identity == entry.identity) return &device;
        return nullptr;
    };
    const DeviceInfo* device = info_of(table[n]);
    if (device == nullptr) return std::nullopt;
    std::uint32_t nth = 0;
    // Counts up to and including n, so the result is at least 1. With listed controllers named A,
    // B, A, number 2 gives 2; entries whose device is gone are not counted.
    for (std::uint32_t e = 0; e <= n; ++e) {
        const DeviceInfo* other = info_of(table[e]);
        if (other != nullptr && other->name == device->name) ++nth;
    }
    return ListedIdentity{options::document::DeviceId{device->name, device->serial, nth}, *device};
}

std::optional<options::document::DeviceId> controller_device_id(InputStore& store, std::uint32_t n) {
    std::optional<ListedIdentity> listed = listed_identity(store, n);
    if (!listed) return std::nullopt;
    return std::move(listed->id);
}

// Reads the player's zones, axis mode and second axis code, so these must be final before the
// call.
void set_axis_properties(PlayerDevice& player, PadHandle& pad) {
    for (AxisProperties& axis : pad.axes) axis = {-256, 0, 0, 10000};
    // The code names two axes, in bits 8 to 10 and bits 0 to 2: 0x0201 widens axes 2 and 1, or
    // axis 2 alone in mode 2.
    const auto code = static_cast<std::uint32_t>(player.second_axis_code);
    const auto widen = [&](std::uint32_t axis) {
        if (axis < axis_count) pad.axes[axis].maximum = 256;
    };
    widen((code >> 8) & 7);
    if (player.axis_mode != 2) widen(code & 7);
    // A percentage in steps of 1/10000, for axis 0 alone: 5 gives 500.
    pad.axes[0].dead_zone = std::min<std::uint64_t>(std::uint64_t{player.lower_zone} * 100, 10000);
    // The upper zone is taken as a share of what the lower zone leaves. Lower 10 and upper 20 give
    // 70 * 10000 / 90 = 7777. Signed 64-bit values let zones that add up to 100 or more show as
    // zero or negative; saturation then stays at 10000, and nothing is divided by zero.
    const std::int64_t inner = 100 - std::int64_t{player.lower_zone};
    const std::int64_t span = inner - std::int64_t{player.upper_zone};
    if (inner > 0 && span > 0) {
        const std::uint64_t saturation = static_cast<std::uint64_t>(span) * 10000 / static_cast<std::uint64_t>(inner);
        for (AxisProperties& axis : pad.axes) axis.saturation = static_cast<std::uint32_t>(std::min<std::uint64_t>(saturation, 10000));
    }
}

// A controller number past the filled entries is no error: the player simply stays without a pad.
Status acquire_player(InputStore& store, PlayerDevice& player) {
    std::uint32_t count = 0;
    {
        std::lock_guard guard(store.table_lock);
        count = store.table.count;
    }
    if (player.controller >= count) return ok();
    if (player.controller >= table_room) return Error::bad_input(std::string(past_table_16));
    ControllerEntry entry = ZELK_TRY(read_controller(store, player.controller));
    if (entry.present == 0) return ok();
    // A held pad must be released first, as the reacquire program does.
    if (player.pad) return Error::fatal(code_acquired_twice, "");
    const InputSettings settings = store.settings.read();
    // joymode 1 to 3 sets mode 0 to 2. Otherwise a mode already chosen stays, and an unchosen one
    // becomes 1 for fewer than four axes, else 2.
    if (settings.joymode >= 1 && settings.joymode <= 3)
        player.axis_mode = static_cast<std::uint8_t>(settings.joymode - 1);
    else if (player.axis_mode == axis_mode_unchosen)
        player.axis_mode = entry.axis_count < 4 ? 1 : 2;
    // A negative code or a percentage above 100 in the settings leaves the player's own value.
    if (settings.joycode >= 0) player.axis_code = settings.joycode;
    if (settings.joylowerdz <= 100) player.lower_zone = settings.joylowerdz;
    if (settings.joyupperdz <= 100) player.upper_zone = settings.joyupperdz;
    if (settings.alt2axcode >= 0) player.second_axis_code = settings.alt2axcode;
    if (settings.joyffgain <= 100) player.strength = settings.joyffgain;
    // The mode is logged counted from 1, as joymode counts it. The line comes before the pad is
    // opened, so it is there even when opening fails.
    write_log_pieces({"JOY:", std::to_string(player.controller), std::to_string(entry.axis_count),
                      std::to_string(entry.button_count), "axmode=", std::to_string(player.axis_mode + 1),
                      "axcode=", text::hex_digits(static_cast<std::uint32_t>(player.axis_code), 8), "dz=",
                      std::to_string(player.lower_zone), std::to_string(player.upper_zone), "ff=",
                      std::to_string(entry.force_feedback), std::to_string(player.strength)});
    std::optional<PadHandle> pad = open_pad(entry.identity);
    if (!pad)
        return Error::fatal(code_no_joystick_object, "Cannot create joystick object - check directx installation");
    set_axis_properties(player, *pad);
    // make_effects works on player.pad, so the handle moves in first.
    player.pad = std::move(pad);
    // Read again, since the table was unlocked in the meantime and the flag may have changed.
    entry = ZELK_TRY(read_controller(store, player.controller));
    if (entry.force_feedback != 0) ZELK_TRY(effects::make_effects(player));
    if (player.pad->acquired == 0) backend_set_acquired(player.pad->index, true);
    player.pad->acquired = 1;
    clear_player_words(player);
    player.ready = 1;
    return ok();
}

// Without a pad this only clears the flags and words, so it may run before any acquire.
Status release_player(InputStore& store, PlayerDevice& player) {
    if (player.pad) {
        // Looked up by the player's current number, so the controller must not be changed between
        // acquire and release.
        const std::uint8_t flag = controller_force_feedback(store, player.controller);
        if (flag == ff_past_table) return Error::bad_input(std::string(past_table_16));
        if (player.pad->acquired != 0) backend_set_acquired(player.pad->index, false);
        player.pad->acquired = 0;
        if (flag != 0) {
            // The device's own centring comes back and the effects go while the pad's index is
            // still at hand; the handle is reset last.
            backend_set_autocentre(player.pad->index, true);
            for (EffectSlot& slot : player.effects) {
                effects::drop_effect(player, slot);
                slot.wanted = 0;
            }
        }
        player.pad.reset();
    }
    player.ready = 0;
    // With this at 0 the input pass and the effect requests pass the player over.
    player.force_feedback_on = 0;
    clear_player_words(player);
    return ok();
}

std::optional<Profile> resolved_profile(InputStore& store, std::uint32_t p) {
    if (p >= player_count) return std::nullopt;
    return store.resolved.read()[p];
}

// A player number past the last is ignored; an empty profile clears the stored one.
void set_resolved_profile(InputStore& store, std::uint32_t p, std::optional<Profile> profile) {
    if (p >= player_count) return;
    (*store.resolved.lock())[p] = std::move(profile);
}

}  // namespace zelk::input::store
