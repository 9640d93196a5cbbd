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

// Writes "saves: {slot text} is damaged: {reason}" to the program log and raises the added text
// with the slot text in place of its "{}" as a notice, once per text and slot text for the run.
void damaged_notice(std::uint16_t text_id, std::string_view slot_text, std::string_view reason);

namespace auto_slots {
// A row's number as the player reads it: "auto {}" with row - 99 for the automatic rows (ten of
// saved games, twenty of replays from row 100), else the decimal of row + 1.
std::string slot_number_text(std::uint32_t slot, bool saved_games = true);
}  // namespace auto_slots

}  // namespace zelk::saves
