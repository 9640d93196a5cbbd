// A saved file found damaged: the program log's line and, once a run for each slot, the notice
// that tells the player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::saves {

// The added text of a damaged saved game ("The saved game in slot {} is damaged and was not loaded.").
inline constexpr std::uint16_t damaged_savegame_text = 0x20E6;

// Writes "saves: {slot text} is damaged: {reason}" to the program log and raises the added text
// with the slot text in place of its "{}" as a notice, once per text and slot text for the run.
void damaged_notice(std::uint16_t text_id, std::string_view slot_text, std::string_view reason);

namespace auto_slots {
// A saved-game slot's number as the player reads it: slot + 1 below 100; from 100 on, the
// automatic slot's number (slot - 99). STAND-IN for the automatic slots until their name
// template lands with the automatic saves: the plain number.
std::string slot_number_text(std::uint32_t slot);
}  // namespace auto_slots

}  // namespace zelk::saves
