/*
 * Reduces the content of a save code to the few facts shown for one side, and turns those into
 * cell texts. An absent section stays absent all the way from content to cell, while a section
 * that is present but empty gives a count of 0 or an empty list.
 */
#include "save_code/summary.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "zelk/core/strings/code_page.hpp"

namespace zelk::save_code {

SavesSummary summarize_saves(const saves::code::SaveCodeContent& saves) {
    SavesSummary summary;
    summary.made_at = saves.made_at;
    summary.program = saves.program;
    if (saves.saved_games) {
        auto& games = summary.saved_games.emplace();
        for (const auto& game : *saves.saved_games) {
            ListEntry entry{};
            // Byte 0 is the slot and the rest of the entry is name, so the game's name must supply
            // at least entry.size() - 1 bytes.
            entry[0] = game.slot;
            std::copy_n(game.name.begin(), entry.size() - 1, entry.begin() + 1);
            games.push_back(entry);
        }
    }
    if (saves.set_ups) summary.set_ups = saves.set_ups->size();
    if (saves.best)
        summary.best = saves.best->best_times.size() + saves.best->rally_times.size() + saves.best->stage_records.size();
    return summary;
}

std::string made_at_text(std::uint32_t made_at) {
    using namespace std::chrono;
    // Whole days give the date and the remainder the time, with seconds dropped. For 90,061 the
    // day is 1 and 3,661 seconds remain: 3,661 / 3,600 = 1 hour and 61 / 60 = 1 minute, so
    // "1970-01-02 01:01".
    const sys_days day{days{made_at / 86'400}};
    const year_month_day date{day};
    const std::uint32_t seconds = made_at % 86'400;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), seconds / 3'600,
                       seconds % 3'600 / 60);
}

std::vector<std::optional<std::string>> summary_cells(const SavesSummary& summary) {
    const auto count = [](const std::optional<std::size_t>& value) -> std::optional<std::string> {
        if (!value) return std::nullopt;
        return std::to_string(*value);
    };
    std::optional<std::string> games;
    // The names are still Windows-1252 in the list text, so the conversion is made once on the
    // whole text.
    if (summary.saved_games) games = strings::from_windows_1252(list_text(*summary.saved_games));
    return {made_at_text(summary.made_at), summary.program, games, count(summary.set_ups), count(summary.best)};
}

}  // namespace zelk::save_code
