// A saved file found damaged: the program log's line and, once a run for each slot, the notice
// that tells the player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::saves {

// The added text of a damaged saved game ("The saved game in slot {} is damaged and was not loaded.").
inline constexpr std::uint16_t damaged_savegame_text = 0x20E6;
// The added text of a damaged settings or save file ("The file {} is damaged and was not used: ...").
inline constexpr std::uint16_t damaged_file_text = 0x214D;

// The added text that says where a damaged file was kept ("The damaged file was kept as {}.").
inline constexpr std::uint16_t damaged_kept_text = 0x21F6;

// Writes "saves: {slot text} is damaged: {reason}" to the program log and raises the added text
// with the slot text in place of its "{}" as a notice, once per text and slot text for the run;
// when the file was kept aside, the notice says where.
void damaged_notice(std::uint16_t text_id, std::string_view slot_text, std::string_view reason,
                    std::string_view kept_as = {});

// The same for a file that is then set aside (set_damaged_aside below), the notice saying where
// it was kept.
void damaged_and_set_aside(std::uint16_t text_id, std::string_view slot_text, std::string_view reason,
                           std::string_view game_path);

// Sets a damaged save file aside (`files::set_aside`: renamed with ".bad" after its name), so that
// the next save into its slot does not overwrite what might still be recovered; logs the outcome
// and gives where it was kept (empty when it could not be moved).
std::string set_damaged_aside(std::string_view game_path);

namespace auto_slots {
// A row's number as the player reads it: "auto {}" with row - 99 for the automatic rows (ten of
// saved games, twenty of replays from row 100), else the decimal of row + 1.
std::string slot_number_text(std::uint32_t slot, bool saved_games = true);
}  // namespace auto_slots

}  // namespace zelk::saves
