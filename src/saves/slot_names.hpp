// The names of the saved-game and car set-up slots, read from the head of each slot's file
// whenever a list is built, and the judgement of each slot: named, empty (no file) or damaged.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/core/saves/slot_store.hpp"

namespace zelk::saves {

// The saved games' version word (at byte 8 of a saved game), which every reader and writer checks.
inline constexpr std::uint32_t savegame_version = 332066;
inline constexpr std::uint32_t setup_version = 0x50000;
inline constexpr std::string_view savegame_magic = "Q7SG";
// The car set-up file's magic, the u32 0x55535243 read as bytes, as the menu engine writes it.
inline constexpr std::string_view setup_magic = "CRSU";

enum class SlotState : std::uint8_t { Named = 0, Empty = 1, Damaged = 2 };

// Slots 0-99 are the player's, 100-109 the automatic files.
// The game path of a saved-game row: slots 0..99, then the automatic saves from row 100.
Result<std::string> savegame_path(const SlotStore& store, std::uint32_t slot);
Result<SlotState> savegame_slot_name(SlotStore& store, std::uint32_t slot);
// Slots 0-99. A file shorter than the 72-byte head is damaged ("the file is cut short").
Result<SlotState> carsetup_slot_name(SlotStore& store, std::uint32_t slot);

}  // namespace zelk::saves
