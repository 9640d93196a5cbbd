// The cheats store over the owners: a typed cheat code setting its bit, the menu loops' mode
// value, and the time code of the current player's time.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "game_data/names_store.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/cheats.hpp"

namespace zelk::cheats_store {

// Looks the typed text up in the cheat list; a match sets the code's bit, plays the menu sound and
// applies the cheats (whose failure leaves the bit set). No match changes nothing. Gives whether a
// code matched.
Result<bool> enter_cheat(Owners& owners, std::span<const std::uint8_t> list, std::string_view typed,
                         const cheats::CharTable& table, const std::function<void()>& menu_sound = {});

// The cheat entry of the fourth player's name page: the name, its letters turned by 13, looked
// up in the game's cheat list through the case folding; a match is entered (its bit, the menu
// sound, the cheats applied) and the name becomes the fourth player's default name (text 399).
// "a player without a name" for a name slot outside 1 to 4, "a text without its end in its block"
// for a name with no zero byte before the names' end.
Status check_cheat_name(Owners& owners, const std::function<void()>& menu_sound = {});

// What the cheat bits that are on do: the car cheats' cars into the car lists (their bits
// cleared), the switch cheats' switch turned on, and a game-log line for each bit that was on.
Status apply_cheats(Owners& owners);

std::uint32_t cheat_bits(Owners& owners);

// The store's other words, each reached under its borrow flag for the one access: the start word
// that a menu item reads and sets; the event's shown-car index kept aside while another carousel is
// used, and put back with the carousel's turn offset at 0; the pending flag that a menu action sets
// and the screen drawing programs clear when they act on it.
// Used by: nothing for the start word's set ("the start word's get and set (a menu item)"; no
// item of the menus' catalogue reads or sets it).
std::uint32_t start_word(Owners& owners);
void set_start_word(Owners& owners, std::uint32_t value);
void keep_shown_car(Owners& owners);
void restore_shown_car(Owners& owners);
bool pending(Owners& owners);
void set_pending(Owners& owners, bool on);

// The mode value a menu loop entered through the event steps runs with.
std::uint32_t loop_mode_value(Owners& owners, std::uint8_t mode_byte);

// The sealed time code of the current player's time at the record's place ("a current player
// past 3 or missing"), under the key given or the replay owner's time-code key.
Result<std::uint64_t> time_code(Owners& owners, std::uint8_t place, std::uint64_t key);
Result<std::uint64_t> time_code(Owners& owners, std::uint8_t place);

// What a recorded time carries to a record table's insertion.
struct TimeRecord {
    std::uint64_t time_code = 0;
    std::uint32_t cheat_bits = 0;
    std::uint32_t name_index = 0;     // the player's name_slot - 1
    std::uint32_t time = 0;           // milliseconds
    std::uint32_t player_number = 0;  // the player index + 1
    std::uint32_t player_class = 0, nationality = 0, car_number = 0, entry = 0;
    names_store::NameEntry name{};
};

// The current player's time as a record at the place: its time code, the cheat bits, the
// player's fields and the name of its name slot ("a current player past the four", "a player
// without a name" for a name_slot outside 1 to 4).
Result<TimeRecord> current_player_record(Owners& owners, std::uint8_t place);

// The record table's own insertion of a recorded time at a row of the table.
using RecordInsertion = std::function<Status(const records::StageTableRef&, std::uint32_t row, const TimeRecord&)>;

// Records the current player's stage time at a row of a stage table (rows 0 to 6) or of the
// championship table (rows 0 to 65): the place number is the row's `event_slot`. The row at the
// table's count is "a table's end mark read as a record", one past it "a record index past its
// table's end".
Status record_stage_time(Owners& owners, const records::StageTableRef& table, std::uint32_t row,
                         const RecordInsertion& insert);

}  // namespace zelk::cheats_store
