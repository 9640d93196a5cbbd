// What the replace question shows of one side, the code's or this machine's: when and by which
// program the saves were gathered, the saved games by slot and name, the number of set-ups and of
// best records; and the texts of the question's cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/core/options/save_code_text.hpp"
#include "zelk/core/saves/code/game_pack.hpp"

namespace zelk::save_code {

struct SavesSummary {
    std::uint32_t made_at = 0;
    std::string program;
    std::optional<std::vector<ListEntry>> saved_games;  // slot byte, then the name in Windows-1252
    std::optional<std::size_t> set_ups;
    std::optional<std::size_t> best;  // best times, rally times and stage records
    friend bool operator==(const SavesSummary&, const SavesSummary&) = default;
};

SavesSummary summarize_saves(const saves::code::SaveCodeContent& saves);

// "YYYY-MM-DD hh:mm" of seconds since 1970 in UTC.
std::string made_at_text(std::uint32_t made_at);
// The five cells of one side, in the rows' order (the saved games as the save-code list text gives
// them, in UTF-8); none for an absent field.
std::vector<std::optional<std::string>> summary_cells(const SavesSummary& summary);

}  // namespace zelk::save_code
