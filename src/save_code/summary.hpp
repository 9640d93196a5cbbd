// What the replace question shows of one side, the code's or this machine's: when and by which
// program the saves were gathered, the saved games by slot and name, the number of set-ups and of
// best records; and the texts of the question's cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/core/saves/code/game_pack.hpp"

namespace zelk::save_code {

struct SummaryGame {
    std::uint8_t slot = 0;
    std::string name;  // UTF-8
    friend bool operator==(const SummaryGame&, const SummaryGame&) = default;
};

struct SavesSummary {
    std::uint32_t made_at = 0;
    std::string program;
    std::optional<std::vector<SummaryGame>> saved_games;
    std::optional<std::size_t> set_ups;
    std::optional<std::size_t> best;  // best times, rally times and stage records
    friend bool operator==(const SavesSummary&, const SavesSummary&) = default;
};

SavesSummary summarize_saves(const saves::code::SaveCodeContent& saves);

// "YYYY-MM-DD hh:mm" of seconds since 1970 in UTC.
std::string made_at_text(std::uint32_t made_at);
// "0", or the count and "(1: name, 4: other)".
std::string games_text(const std::vector<SummaryGame>& games);

// The five cells of one side, in the rows' order; an absent field shows `not_held`.
std::vector<std::string> summary_cells(const SavesSummary& summary, const std::string& not_held);

}  // namespace zelk::save_code
