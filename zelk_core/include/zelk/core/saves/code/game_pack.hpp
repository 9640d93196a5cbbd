// The payload of a save code: when and by which program it was made, then up to three sections
// (saved games, car set-ups, best lists), as the writer packs them and the reader checks them.
// Numbers are unsigned LEB128 of at most five bytes; fixed fields are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zelk/core/saves/code/best.hpp"
#include "zelk/core/saves/code/code_error.hpp"

namespace zelk::saves::code {

inline constexpr std::size_t game_state_size = 29'276;
// The state's last bytes are the drivers' 180 records of 148 bytes, carried column by column.
inline constexpr std::size_t state_records_at = 2'636;
inline constexpr std::size_t state_records = 180;
inline constexpr std::size_t state_record_size = 148;
static_assert(state_records_at + state_records * state_record_size == game_state_size);

inline constexpr std::size_t code_slots = 100;
inline constexpr std::size_t set_up_values = 6;
inline constexpr std::uint32_t set_up_value_limit = 4096;
inline constexpr std::size_t program_limit = 32;
inline constexpr std::string_view this_program = "0.1.0";

// The sections byte.
inline constexpr std::uint8_t section_skipped = 1;  // version 1 only: a run read and dropped
inline constexpr std::uint8_t section_best = 2;
inline constexpr std::uint8_t section_set_ups = 4;
inline constexpr std::uint8_t section_games = 8;

struct SavedGameEntry {
    std::uint8_t slot = 0;
    CodeName name{};
    CodeBytes state;  // game_state_size bytes
    friend bool operator==(const SavedGameEntry&, const SavedGameEntry&) = default;
};

struct SetUpEntry {
    CodeName name{};
    std::array<std::uint32_t, set_up_values> values{};
    std::uint8_t slot = 0;
    friend bool operator==(const SetUpEntry&, const SetUpEntry&) = default;
};

// What a code carries. A section is written exactly when it is present, even when empty.
struct SaveCodeContent {
    std::uint32_t made_at = 0;  // seconds since 1970 cut to 32 bits
    std::string program;
    std::optional<std::vector<SavedGameEntry>> saved_games;
    std::optional<std::vector<SetUpEntry>> set_ups;
    std::optional<BestLists> best;
    friend bool operator==(const SaveCodeContent&, const SaveCodeContent&) = default;
};
// The writer's input and the reader's result.
using GatheredSaves = SaveCodeContent;
using ReadSaveCode = SaveCodeContent;

// The version-2 payload. A saved game's state of another size than game_state_size panics.
CodeBytes pack_code_payload(const GatheredSaves& saves);

// Reads a version-1 payload when the version byte is 1, else a version-2 one, with every check.
CodeResult<ReadSaveCode> read_code_payload(std::uint8_t version, std::span<const std::uint8_t> payload);

}  // namespace zelk::saves::code
