/*
 * Reads and writes the four players, each a table whose keys stand for fixed places in one raw
 * record. Two key lists describe the same bytes: player_keys for the main settings and kept_keys
 * for the bytes between them, so that these too survive a round trip. read_player sorts the
 * entries by list and fills one record in two passes. write_player puts out the main keys with the
 * device and profiles among them, then the kept ones. The whole set may be read from a table with
 * keys player_1 to player_4 or from an array of four, but is written as a table.
 */
#include "zelk/core/options/players_document.hpp"
#include "zelk/core/options/profiles_document.hpp"

#include <fmt/format.h>

namespace zelk::options::document {

namespace {

using enum Cell;

constexpr TooLong in_sequence = TooLong::ElementsInSequence;

// After the key come the kind of value, the byte offset, the count and the step between elements.
// The eleven binding_buttons stand at 0x050, 0x054 and so on to 0x078, with binding_directions one
// byte behind each. Without a step the elements are packed: seven stage_points of 4 bytes run from
// 0x098 up to 0x0B4, where overall_points begins. `name` must stay first, as other code finds its
// text in slot 0.
const RawKey player_keys[] = {
    {"name", Name, outside_record},
    {"nationality", U32, 0x004},
    {"car_number", U32, 0x008},
    {"view", U32, 0x00C},
    {"second_view", U32, 0x010},
    {"saved_start_section", U32, 0x014},
    {"name_slot", U32, 0x018},
    {"key_scan_codes", U8, 0x01C, 12},
    {"race_number", U32, 0x028},
    {"controller", U32, 0x02C},
    {"gearing", U32, 0x030},
    {"sensitivity_level", U32, 0x034},
    {"pedal_axis_codes", U8, 0x038, 4},
    {"controller_mode", U32, 0x03C},
    {"end_zone_percent", U32, 0x040},
    {"centre_dead_zone_percent", U32, 0x044},
    {"strength", U32, 0x048},
    {"binding_buttons", U8, 0x050, 11, 4},
    {"binding_directions", U8, 0x051, 11, 4},
    {"time", U32, 0x088},
    {"total", U32, 0x08C},
    {"class", U32, 0x090},
    {"figure", U32, 0x094},
    {"stage_points", I32, 0x098, 7},
    {"overall_points", I32, 0x0B4, 7},
    {"entry", U32, 0x0D0},
    {"damage", U32, 0x0D4, 14},
    {"setup_tyre", U32, 0x10C},
    {"setup_brake_balance", U32, 0x110},
    {"setup_ride_height", U32, 0x114},
    {"setup_suspension_stiffness", U32, 0x118},
    {"setup_steering_sensitivity", U32, 0x11C},
    {"setup_gear_ratio", U32, 0x120},
    {"name_copy", Name, 0x124},
    {"number_standings_b", I32, 0x144},
    {"number_all_b", I32, 0x148},
    {"number_standings_a", I32, 0x14C},
    {"number_all_a", I32, 0x150},
    {"codriver_sex", U32, 0x154},
    {"map_area", U32, 0x158},
    {"rear_mirror", U32, 0x15C},
    {"rev_counter", U32, 0x160},
    {"car_info", U32, 0x164},
    {"message_display", U32, 0x168},
    {"progress_bar", U32, 0x16C},
    {"driver_info", U32, 0x170},
    {"pace_notes", U32, 0x174},
    {"metric_units", U32, 0x178},
    {"parts_wear", U32, 0x17C, 31},
    {"tyre_wear", U32, 0x1F8, 5},
    {"best_line_checkpoint_times", I32, 0x20C, 16},
    {"impact_marks", F32, 0x24C, 8},
    {"saved_start_section_a8", U32, 0x274},
    {"state_flags", I32, 0x278},
    {"result_word", U32, 0x27C},
    {"controller_sensitivity", U32, 0x280},
    {"hud_bits", I32, 0x284},
    {"service_spent", U32, 0x288},
};

// These fill gaps that player_keys leaves. kept_binding_bits takes the last two bytes of each
// four-byte binding, and kept_unused_4c the word between strength and the bindings. An offset that
// overlapped player_keys would let one pass undo the other.
const RawKey kept_keys[] = {
    {"kept_binding_bits", U16, 0x052, 11, 4, true, in_sequence},
    {"kept_unused_0", U32, 0x000},
    {"kept_unused_4c", U32, 0x04C},
    {"kept_unused_7c", U8, 0x07C, 8, 0, true, in_sequence},
    {"kept_unread_84", U32, 0x084},
    {"kept_unused_26c", U8, 0x26C, 8, 0, true, in_sequence},
};

// The device and the profiles stand after this key in the written table.
constexpr std::string_view before_devices = "controller";

// Decides which of the two passes in read_player gets an entry, so a key must not stand in both
// lists.
bool is_kept_key(std::string_view key) {
    for (const RawKey& kept : kept_keys) {
        if (kept.key == key) return true;
    }
    return false;
}

}  // namespace

// Both layouts have the same record size because they describe the same bytes.
const RawLayout player_layout{"PlayerView", player_keys, player_record_bytes};
const RawLayout player_kept_layout{"PlayerKept", kept_keys, player_record_bytes};

ReadStatus read_player_kept(const std::vector<std::pair<std::string_view, const Value*>>& set_aside,
                            std::span<std::uint8_t> record) {
    // No kept key is a Name, so nothing is collected here; the list only serves the call.
    std::vector<std::string> no_names;
    return read_raw_entries(set_aside, player_kept_layout, record, no_names, false);
}

Read<PlayerView> read_player(const Value& value) {
    if (!value.is_table()) return invalid_type(found_text(value), "struct PlayerView");
    PlayerView view;
    // Makes room for one text per Name key before the entries are read. player_record_from_view
    // later relies on slot 0 being there.
    view.record.names.resize(name_count(player_layout));
    // Both lists hold pointers into the table being read, so they are of use only while `value`
    // lives.
    std::vector<std::pair<std::string_view, const Value*>> own;
    std::vector<std::pair<std::string_view, const Value*>> set_aside;
    for (const auto& [key, item] : value.as_table()) {
        if (is_kept_key(key)) {
            set_aside.emplace_back(key, &item);
        } else {
            own.emplace_back(key, &item);
        }
    }
    bool have_device = false;
    bool have_profiles = false;
    // Takes the two entries that have no place in the record, and refuses either one if it comes
    // twice. Other keys pass through without an error from here.
    const OtherKey device_keys = [&](std::string_view key, const Value& item) -> ReadStatus {
        if (key == "controller_device") {
            if (have_device) return duplicate_field(key);
            have_device = true;
            view.controller_device = ZELK_TRY(at_key(key, read_device_id(item)));
        } else if (key == "profiles") {
            if (have_profiles) return duplicate_field(key);
            have_profiles = true;
            view.profiles = ZELK_TRY(at_key(key, read_profiles(item)));
        }
        return done();
    };
    ZELK_TRY(read_raw_entries(own, player_layout, view.record.bytes.all_mut(), view.record.names, true, device_keys));
    // Writes into the same record as the pass before it. The two key lists name different bytes,
    // so what was read first stays in place.
    ZELK_TRY(read_player_kept(set_aside, view.record.bytes.all_mut()));
    return view;
}

Read<PlayersView> read_players(const Value& value) {
    PlayersView view;
    if (value.is_table()) {
        std::array<bool, 4> seen{};
        for (const auto& [key, item] : value.as_table()) {
            for (std::size_t n = 0; n < 4; ++n) {
                // Keys count from 1 and the array from 0, so player_1 goes to players[0]. A key
                // that matches none of the four is passed over.
                if (key != fmt::format("player_{}", n + 1)) continue;
                if (seen[n]) return duplicate_field(key);
                seen[n] = true;
                view.players[n] = ZELK_TRY(at_key(key, read_player(item)));
            }
        }
        // Done after the loop, since the entries may come in any order. The lowest missing number
        // is the one reported.
        for (std::size_t n = 0; n < 4; ++n) {
            if (!seen[n]) return missing_field(fmt::format("player_{}", n + 1));
        }
        return view;
    }
    if (value.is_array()) {
        const Array& items = value.as_array();
        // Elements are read before the length is judged, so a bad element is reported ahead of a
        // wrong count. No more than four are read, which keeps the index within the array.
        for (std::size_t n = 0; n < items.size() && n < 4; ++n) view.players[n] = ZELK_TRY(read_player(items[n]));
        if (items.size() < 4) return invalid_length(items.size(), "struct PlayersView with 4 elements");
        if (items.size() > 4) return invalid_length(items.size(), "fewer elements in array");
        return view;
    }
    return invalid_type(found_text(value), "struct PlayersView");
}

void write_player_kept(Table& player, std::span<const std::uint8_t> record) {
    write_raw(player, player_kept_layout, record, {});
}

// The raw entries are written to a table first and then copied over one by one, so that the device
// and profiles can be slipped in at the right point.
void write_player(Table& players, std::string_view key, const PlayerView& player) {
    Table table;
    write_raw(table, player_layout, player.record.bytes.all(), player.record.names);
    // The device and profiles stand right after `controller`: rebuild the order around them.
    Table ordered;
    for (auto& [name, value] : table) {
        put(ordered, name, value);
        // Tested after the entry itself is put in, so the device and profiles follow it and do not
        // come before it.
        if (name != before_devices) continue;
        // A player without a device or profiles gets no such key, and read_player then leaves
        // those fields as they start.
        if (player.controller_device) put(ordered, "controller_device", write_device_id(*player.controller_device));
        if (!player.profiles.empty()) write_profiles(ordered, player.profiles);
    }
    // The kept entries come last, behind all the settings. They are taken from the same record
    // bytes.
    write_player_kept(ordered, player.record.bytes.all());
    put(players, key, Value(std::move(ordered)));
}

// Always writes all four players, since read_players refuses a table that lacks one.
void write_players(Table& document, const PlayersView& players) {
    Table table;
    for (std::size_t n = 0; n < 4; ++n) write_player(table, fmt::format("player_{}", n + 1), players.players[n]);
    put(document, "players", Value(std::move(table)));
}

}  // namespace zelk::options::document
