// The replace question on the menus' screen with scripted keys: keep unless "yes, replace" is
// chosen and confirmed; and the texts of its cells and the places of its columns and buttons.
#include "save_code/replace_question.hpp"

#include <gtest/gtest.h>

#include "page_run.hpp"

namespace zelk::save_code {
namespace {

using ReplaceQuestion = PageRun;

TEST_F(ReplaceQuestion, OnlyUpThenEnterReplaces) {
    struct Case {
        const char* name;
        std::deque<std::uint8_t> keys;
        int quit_after;
        bool unlockable;
        ReplaceAnswer answer;
        int frames;
    };
    const std::vector<Case> cases = {
        {"no key: still asking after five frames", {}, 5, false, ReplaceAnswer::keep, 5},
        {"Enter at once keeps", {key::enter}, -1, false, ReplaceAnswer::keep, 1},
        {"Up, Escape keeps", {key::up, key::escape}, -1, false, ReplaceAnswer::keep, 2},
        {"Up, keypad Enter replaces", {key::up, key::other, key::keypad_enter}, -1, false, ReplaceAnswer::replace, 3},
        {"Up, Enter replaces", {key::up, key::enter}, -1, false, ReplaceAnswer::replace, 2},
        {"Up, Down, Enter keeps", {key::up, key::down, key::enter}, -1, false, ReplaceAnswer::keep, 3},
        {"the quit flag keeps", {key::up}, 1, false, ReplaceAnswer::keep, 1},
        {"an unlockable screen keeps", {key::up, key::enter}, -1, true, ReplaceAnswer::keep, 0},
    };
    for (const Case& c : cases) {
        script = c.keys;
        frames = 0;
        quit_after = c.quit_after;
        unlockable = c.unlockable;
        QuestionContext context = question();
        EXPECT_EQ(ask_replace(context, {}, {}), c.answer) << c.name;
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

TEST(ReplaceQuestionCells, TheSummaryAsTheRowsShowIt) {
    const auto name = [](std::string_view text) {
        saves::code::CodeName bytes{};
        std::copy(text.begin(), text.end(), bytes.begin());
        return bytes;
    };
    saves::code::SaveCodeContent saves;
    saves.program = "0.1.0";
    saves.saved_games.emplace();
    saves.saved_games->push_back({0, name("First"), {}});
    saves.saved_games->push_back({41, name("\xE9tape"), {}});
    saves.set_ups.emplace(3);
    const SavesSummary summary = summarize_saves(saves);
    EXPECT_EQ(summary_cells(summary),
              (std::vector<std::optional<std::string>>{"1970-01-01 00:00", "0.1.0", "2 (1: First, 42: \xC3\xA9tape)",
                                                       "3", std::nullopt}));
    EXPECT_EQ(summary_cells(SavesSummary{})[2], std::nullopt);
    SavesSummary none_saved;
    none_saved.saved_games.emplace();
    EXPECT_EQ(summary_cells(none_saved)[2], "0");
    EXPECT_EQ(made_at_text(951'782'400 + 23 * 3'600 + 59 * 60 + 59), "2000-02-29 23:59");
    EXPECT_EQ(made_at_text(0xFFFFFFFF), "2106-02-07 06:28");

    saves.best.emplace();
    saves.best->best_times.resize(2);
    saves.best->rally_times.resize(3);
    saves.best->stage_records.resize(4);
    saves.best->tyre_change.emplace();
    EXPECT_EQ(summarize_saves(saves).best, 9u);
}

TEST(ReplaceQuestionCells, ColumnsAndButtonsAreWhereTheyBelong) {
    EXPECT_EQ(question_columns(640), (QuestionColumns{32, 204, 406}));
    EXPECT_EQ(question_buttons(480, false), (QuestionButtons{334, 38, 32}));
    EXPECT_EQ(question_buttons(480, true), (QuestionButtons{254, 78, 50}));
}

}  // namespace
}  // namespace zelk::save_code
