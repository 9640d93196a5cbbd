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
            const auto end = std::find(game.name.begin(), game.name.end(), std::uint8_t{0});
            games.push_back({game.slot, strings::from_windows_1252(std::string(game.name.begin(), end))});
        }
    }
    if (saves.set_ups) summary.set_ups = saves.set_ups->size();
    if (saves.best)
        summary.best = saves.best->best_times.size() + saves.best->rally_times.size() + saves.best->stage_records.size();
    return summary;
}

std::string made_at_text(std::uint32_t made_at) {
    using namespace std::chrono;
    const sys_days day{days{made_at / 86'400}};
    const year_month_day date{day};
    const std::uint32_t seconds = made_at % 86'400;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), seconds / 3'600,
                       seconds % 3'600 / 60);
}

std::string games_text(const std::vector<SummaryGame>& games) {
    if (games.empty()) return "0";
    std::string text = fmt::format("{} (", games.size());
    for (std::size_t k = 0; k < games.size(); ++k)
        text += fmt::format("{}{}: {}", k == 0 ? "" : ", ", unsigned{games[k].slot} + 1, games[k].name);
    return text + ")";
}

std::vector<std::string> summary_cells(const SavesSummary& summary, const std::string& not_held) {
    const auto count = [&](const std::optional<std::size_t>& value) {
        return value ? std::to_string(*value) : not_held;
    };
    return {made_at_text(summary.made_at), summary.program,
            summary.saved_games ? games_text(*summary.saved_games) : not_held, count(summary.set_ups),
            count(summary.best)};
}

}  // namespace zelk::save_code
