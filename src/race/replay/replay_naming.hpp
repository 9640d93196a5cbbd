// The replay list's "name this replay" action: the highlighted slot's name moves into the text
// entry for editing, the slot's name is cleared, and both steps are traced in the game log.
#pragma once
#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/core/saves/slot_store.hpp"

namespace zelk::logfile {

inline constexpr std::uint32_t replay_slots = 100;
inline constexpr std::uint32_t replay_rows_a_page = 20;

// The saves store's replay names: the player's 100 slots, then the automatic replays' rows.
using ReplaySlotNames = decltype(saves::SlotStore::replay_names);
// STAND-IN for the menu stores' list position and the text entry's line record, until those
// stores land.
struct ReplayListPosition {
    std::uint32_t page = 0;
    std::uint32_t row = 1;  // 1-based
};
// A leading word, 31 bytes of text and a flag byte.
using TextEntryLine = InlineSection<Image<36>>;

// Errors: "highlighted name past the list", or a range error. A name or text without its end
// ends the program ("logfile::log_write refused: ...").
Status log_write(const ReplayListPosition& position, ReplaySlotNames& names, TextEntryLine& entry);

}  // namespace zelk::logfile
