// The replay slots' names: each slot's replay file head read into the saves store's replay head,
// its name (bytes 16..47) taken when the head is a replay's, and the twenty automatic replays
// listed and ordered into rows 100..119.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/saves/slot_store.hpp"

namespace zelk::saves {

// The added text of a damaged replay ("The replay in slot {} is damaged or cannot be read.").
inline constexpr std::uint16_t damaged_replay_text = 0x20E7;
inline constexpr std::uint32_t replay_auto_files = 20;

// The file a replay is read from: the name with ".zelr" when that is a regular file (kind
// Extended), else the name itself (kind Plain).
struct ReplayFile {
    std::string path;
    ReplayKind kind;
};
ReplayFile replay_file(std::string_view game_path);

// A head of one of the two replay formats: "ZELR" with 0x00020000 at byte 8, or "REPL" with
// 0x00050400 or 0x00050401.
bool is_replay_head(std::span<const std::uint8_t> head);

// Slot s's name: slots 0..99 from savedata\replay\replay{s:02}, 100..119 from the automatic file
// of row s - 100 ("a row past the auto files" past the listed rows; "slot past the name list"
// from 120). A missing file leaves the slot empty; a damaged one is reported and leaves it empty.
Status read_replay_slot(SlotStore& store, std::uint32_t slot);

}  // namespace zelk::saves
