/*
 * Reads and changes the four players' records through two helpers: cell stops on an index past 3,
 * and change runs a function on the record while its cell is held for writing. Each record is
 * borrowed separately, so work over several players is not one atomic step. The functions for the
 * players taking part get the count from the event store first and refuse a bad one before
 * touching a record. For a championship, prepare_championship clears the totals, enter_players
 * sets the entrants running with time 0, and add_stage_times then adds their times to the totals.
 */
#include "game_data/players_store.hpp"

#include <array>
#include <string>

#include "game_data/names_store.hpp"
#include "input/store.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::players_store {

namespace pf = player_field;

namespace {

Flagged<PlayerRecord>& cell(Owners& owners, std::uint32_t n) {
    if (n >= 4) panic("a player past the fourth");
    return owners.players->players[n];
}

template <typename Fn>
void change(Owners& owners, std::uint32_t n, Fn&& fn) {
    system::owner::write(cell(owners, n), std::forward<Fn>(fn));
}

// The count of the players taking part, or the refusal.
Result<std::uint32_t> taking_part(Owners& owners) {
    std::uint32_t count = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.player_count; });
    if (count == 0 || count > 4) return Error::bad_input("a player count of 0 or past 4");
    return count;
}

struct Range {
    std::size_t from, to;  // inclusive
};
// Both ends are included. Bytes 40..43, the race number, fall between the first two ranges, so the
// saved game's own value stays.
constexpr std::array<Range, 3> machine_settings{{{28, 39}, {44, 123}, {376, 379}}};

// The function keys of the hot keys: kinds 0..3 and 5, and kind 4's seven.
constexpr std::uint8_t f_key(int n) {
    // Keyboard scan codes: F1..F10 are 59..68 in a row, but F11 and F12 sit apart at 87 and 88.
    return n <= 10 ? static_cast<std::uint8_t>(58 + n) : n == 11 ? 87 : 88;
}
constexpr std::array<std::uint8_t, 7> kind_four_keys{f_key(12), f_key(8), f_key(7), f_key(10),
                                                     f_key(9),  f_key(6), f_key(11)};
// The number row's codes: F1 (59) gives 2, the 1 key; F10 (68) gives 11, the 0 key; F11 and F12
// give the two keys after it.
constexpr std::uint8_t twin_of(std::uint8_t key) {
    return key == 87 ? 12 : key == 88 ? 13 : static_cast<std::uint8_t>(key - 57);
}

}  // namespace

PlayerRecord record(Owners& owners, std::uint32_t n) {
    return system::owner::read(cell(owners, n), [](const PlayerRecord& r) { return r; });
}

void set_record(Owners& owners, std::uint32_t n, const PlayerRecord& bytes) {
    change(owners, n, [&](PlayerRecord& r) { r = bytes; });
}

PlayersSnapshot snapshot(Owners& owners) {
    PlayersSnapshot shot;
    system::owner::read(owners.players->names.names, [&](const Image<128>& names) { shot.put_bytes(0, names.all()); });
    // The names come first, then the records: player 3's starts at 128 + 3 * 652 = 2084 and ends
    // at 2736, the snapshot's size. restore relies on the same offsets.
    for (std::uint32_t n = 0; n < 4; ++n)
        shot.put_bytes(128 + n * owners::player_record_size, record(owners, n).all());
    return shot;
}

void restore(Owners& owners, const PlayersSnapshot& shot) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        PlayerRecord r;
        r.put_bytes(0, shot.bytes(128 + n * owners::player_record_size, owners::player_record_size));
        set_record(owners, n, r);
    }
    system::owner::write(owners.players->names.names, [&](Image<128>& names) { names.put_bytes(0, shot.bytes(0, 128)); });
}

void number_players(Owners& owners) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        // The name is copied out before the player's cell is taken for writing. Its 32 bytes fill
        // 292..323, right up to number_standings_b.
        names_store::NameEntry name = names_store::name_entry(owners.players->names, n);
        change(owners, n, [&](PlayerRecord& r) {
            r.put_bytes(pf::name_copy, name.all());
            r.set_u32(pf::name_slot, n + 1);
        });
    }
}

Status enter_players(Owners& owners) {
    std::uint32_t count = ZELK_TRY(taking_part(owners));
    // Records past the count are left alone: a count of 2 changes players 0 and 1.
    for (std::uint32_t n = 0; n < count; ++n)
        change(owners, n, [](PlayerRecord& r) {
            r.set_u32(pf::time, 0);
            r.set_u32(pf::figure, 0);
            r.set_u32(pf::entry, entry_running);
        });
    return ok();
}

Status add_stage_times(Owners& owners) {
    std::uint32_t count = ZELK_TRY(taking_part(owners));
    for (std::uint32_t n = 0; n < count; ++n)
        change(owners, n, [](PlayerRecord& r) {
            if (r.u32(pf::entry) == entry_running) {
                // The time is not cleared here, so a second call before enter_players would count
                // it again.
                r.set_u32(pf::total, r.u32(pf::total) + r.u32(pf::time));
            } else {
                r.set_u32(pf::time, time_out);
                r.set_u32(pf::total, time_out);
            }
        });
    return ok();
}

void stand_down_players(Owners& owners) {
    for (std::uint32_t n = 0; n < 4; ++n)
        change(owners, n, [](PlayerRecord& r) {
            // The total stays as it is; add_stage_times sets it to time_out later for a player
            // taking part whose entry is still not running.
            r.set_u32(pf::time, time_out);
            r.set_u32(pf::entry, entry_stood_down);
        });
}

void reset_hud_bits(Owners& owners) {
    for (std::uint32_t n = 0; n < 4; ++n) change(owners, n, [](PlayerRecord& r) { r.set_i32(pf::hud_bits, -1); });
}

void units_word_to_texts(Owners& owners) {
    owners.language->globals.write_word(0, record(owners, 0).u32(pf::metric_units));
}

Status clear_current_player_tables(Owners& owners) {
    std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (current > 3) return Error::bad_input("no current player object: the original writes through null");
    clear_player_tables(owners, current);
    return ok();
}

void clear_player_tables(Owners& owners, std::uint32_t n) {
    change(owners, n, [](PlayerRecord& r) {
        // Each fill stops where a field to be kept begins: 212..267 ends before the set-up at 268,
        // 380..523 covers parts_wear and tyre_wear, and 588..619 is the eight impact floats. The
        // checkpoint times at 524..587 are kept.
        r.fill(pf::damage, 268 - pf::damage, 0);
        r.fill(pf::parts_wear, 524 - pf::parts_wear, 0);
        r.fill(pf::impact_marks, 620 - pf::impact_marks, 0);
        r.set_i32(pf::state_flags, -1);
    });
}

void prepare_championship(Owners& owners) {
    const bool keep_setups = system::owner::write(owners.screens->events, [](EventStore& e) {
        e.champ.running = 1;
        e.champ.player_index = 0;
        return e.event_start_mode == 3;
    });
    for (std::uint32_t n = 0; n < 4; ++n) {
        system::owner::write(owners.screens->events, [&](EventStore& e) { e.champ.player_index = n; });
        change(owners, n, [](PlayerRecord& r) {
            r.set_u32(pf::kept_unread_84, 0);
            r.set_u32(pf::total, 0);
            r.set_u32(pf::entry, entry_running);
        });
        // Takes the cell's write borrow itself, so it is called between the two changes, not
        // inside one.
        clear_player_tables(owners, n);
        if (keep_setups) continue;
        change(owners, n, [](PlayerRecord& r) {
            r.set_u32(pf::setup_tyre, 3);
            r.set_u32(pf::setup_brake_balance, 50);
            r.set_u32(pf::setup_ride_height, 70);
            r.set_u32(pf::setup_suspension_stiffness, 30);
            r.set_u32(pf::setup_steering_sensitivity, r.u32(pf::controller_sensitivity));
            r.set_u32(pf::setup_gear_ratio, 2);
        });
    }
}

void mark_entered(Owners& owners, std::uint32_t n) {
    change(owners, n, [](PlayerRecord& r) { r.set_u32(pf::entry, entry_running); });
}

void reset_second_view(Owners& owners, std::uint32_t n) {
    change(owners, n, [](PlayerRecord& r) { r.set_u32(pf::second_view, 0); });
}

Status keep_machine_settings(Owners& owners, std::span<std::uint8_t> saved_game) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        PlayerRecord r = record(owners, n);
        for (const Range& range : machine_settings)
            for (std::size_t k = range.from; k <= range.to; ++k) {
                std::size_t at = saved_players_at + n * owners::player_record_size + k;
                // The last byte needed is 76 + 3 * 652 + 379 = 2411, so an image under 2412 bytes
                // is refused, with the bytes before the failing one already written.
                if (!plain_buffer::check_range(saved_game.size(), at, 1, "a saved car's setting").ok())
                    return Error::bad_input("a saved car's setting");
                saved_game[at] = r.u8(k);
            }
    }
    return ok();
}

bool record_in_ranges(const PlayerRecord& r) {
    constexpr std::size_t strength = 0x48, switches_from = 0x154, switches_to = 0x178;
    // These bounds match the stepping in player_settings.cpp and have to change with it:
    // nationality wraps at 39, view at 6, second view at 4. The words are unsigned, so a stored -1
    // is refused too.
    if (r.u32(pf::nationality) > 39 || r.u32(pf::car_number) >= owners::car_count) return false;
    if (r.u32(pf::view) > 6 || r.u32(pf::second_view) > 4) return false;
    // The controller is a row of the controller table (0: none).
    if (r.u32(pf::controller) > input::table_room) return false;
    if (r.u32(pf::race_number) > 90 || r.u32(pf::gearing) > 2) return false;
    if (r.u32(pf::controller_sensitivity) > 100 || r.u32(strength) > 100) return false;
    // The end is included: ten words, from codriver_sex to metric_units, each 0 or 1.
    for (std::size_t at = switches_from; at <= switches_to; at += 4)
        if (r.u32(at) > 1) return false;
    return true;
}

bool hot_key_down(Owners& owners, std::span<const std::uint8_t> keys, std::uint32_t kind, std::uint32_t index) {
    std::uint8_t key = 0;
    if (kind <= 3) {
        key = f_key(static_cast<int>(kind) + 1);
    } else if (kind == 4) {
        if (index >= kind_four_keys.size()) return false;
        key = kind_four_keys[index];
    } else if (kind == 5) {
        key = f_key(5);
    } else {
        return false;
    }
    // A code past the end of `keys` counts as not pressed, so a short span is not read beyond its
    // end.
    auto down = [&](std::uint8_t code) { return code < keys.size() && keys[code] != 0; };
    if (down(key)) return true;
    std::uint8_t twin = twin_of(key);
    if (!down(twin)) return false;
    for (std::uint32_t n = 0; n < 4; ++n) {
        // All four records are searched whatever the player count, so a number key bound by a
        // player not taking part still blocks the shortcut. For F5 (63) the twin is 6, the number
        // row's 5.
        PlayerRecord r = record(owners, n);
        for (std::size_t k = 0; k < 12; ++k)
            if (r.u8(pf::key_scan_codes + k) == twin) return false;
    }
    return true;
}

}  // namespace zelk::players_store
