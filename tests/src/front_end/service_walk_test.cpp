// The screens around the championship's services as a player walks to them from the main menu in
// the demo folder, each read on the game's own screenshot (tesseract for the words): the service
// area's rows stand whole after the car screens' turning model, a new championship's rally stages
// list its day in order (stages in pairs, each pair followed by its service area, every row at its
// own time), and every player's details page shows a race number the page's stepper can give.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "walked_game.hpp"
#include "zelk/core/strings/added_texts.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace service_walk_test {

// The words tesseract reads on one line of the screen, in a box of the 800 x 600 picture made
// `scale` times as large; spaces dropped where `tight` (the clock's digits stand in fixed places,
// a gap between each).
std::string line_read(const WalkedGame& run, const ScreenGrab& shot, GrabBox box, std::string_view allowed = {},
                      bool tight = false, std::uint32_t scale = 4) {
    const PictureRect at = picture_of(shot);
    const auto read = read_words(*run.game, shot, {at.x0 + box.x0, at.y0 + box.y0, at.x0 + box.x1, at.y0 + box.y1}, scale, allowed);
    std::string words = read.value_or("(no reader)");
    std::erase_if(words, [tight](char c) { return c == '\n' || (tight && c == ' '); });
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// The twelve repair rows of the service area (two columns of six, 29 apart from y 96): the part
// of each row between its icon box and its gauge (its caption, its time and its "Repair" label
// over the row's colour) holds no black pixel. A box drawn where a model left its depth is not
// drawn at all, and the screen shows black there.
::testing::AssertionResult repair_rows_whole(const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    for (std::uint32_t t = 0; t < 12; ++t) {
        const std::uint32_t x = t % 2 == 0 ? 66 : 401, y = 96 + 29 * (t / 2);
        std::uint32_t black = 0;
        for (std::uint32_t row = y + 1; row < y + 27; ++row)
            for (std::uint32_t column = x + 37; column < x + 169; ++column)
                if ((shot.at(at.x0 + column, at.y0 + row) & 0xF8F8F8u) == 0) ++black;
        if (black != 0)
            return ::testing::AssertionFailure() << fmt::format("{} black pixels on repair row {} (at {}, {})", black, t, x, y);
    }
    return ::testing::AssertionSuccess();
}

// The service area's gauges before a set-up is changed or a part is damaged: the check-up's
// score along its strip in full (208 pixels from x 413, a score of 100); the knobs of the
// steering and brakes sliders (on line 409) and the applied marks of ride height and suspension
// (line 465) at their strips' starts (x 129 and 464: the demo player's set-ups are at 0); and no
// damage in any part's gauge.
::testing::AssertionResult gauges_at_rest(const ScreenGrab& shot) {
    constexpr InkTest score_ink = [](std::uint32_t p) { return (p & 0xFFFFFF) == demo::check_up_ink; };
    constexpr InkTest knob_ink = [](std::uint32_t p) { return (p & 0xFFFFFF) == demo::setup_knob_ink; };
    constexpr InkTest mark_ink = [](std::uint32_t p) { return (p & 0xFFFFFF) == demo::setup_mark_ink; };
    constexpr InkTest damage_ink = [](std::uint32_t p) { return (p & 0xFFFFFF) == demo::damage_ink; };
    const InkSpan score = ink_span(shot, 340, 700, 540, score_ink, 40);
    if (score.last - std::min(score.last, score.first) != 208 || score.first < 412 || score.first > 415)
        return ::testing::AssertionFailure() << fmt::format("the check-up's score from x {} to {}", score.first, score.last);
    for (const auto& [ink, line] : {std::pair{knob_ink, 409u}, std::pair{mark_ink, 465u}})
        for (const std::uint32_t start : {129u, 464u}) {
            const InkSpan mark = ink_span(shot, start - 20, start + 220, line - 6, ink, 26);
            if (mark.first >= mark.last || mark.first > start + 3)
                return ::testing::AssertionFailure()
                       << fmt::format("the slider from x {} on line {}: its mark from x {} to {}", start, line, mark.first, mark.last);
        }
    if (const InkSpan damage = ink_span(shot, 0, 800, 0, damage_ink, 600); damage.first < damage.last)
        return ::testing::AssertionFailure() << fmt::format("damage shown from x {}", damage.first);
    return ::testing::AssertionSuccess();
}

TEST(ServiceAreaWalk, TheRepairRowsStandWholeAfterTheCarScreensTurningModel) {
    START_WALK(run);
    WALK(run.to_service_area());
    SHOT_SHOWS(area, repair_rows_whole);
    EXPECT_TRUE(gauges_at_rest(*area));
    // Every row's caption reads on its own row: the left column's seven (texts 1170 on), then the
    // right's (1177 on), 29 apart from y 96. Each is read alone, from the row's top line (the
    // reader wants a margin over the capitals) to above its time, and from its icon box to short
    // of the row's large "Repair" label, at twice its size (larger, the reader splits the small
    // face's words at its wide letter gaps). Among the whole screen's words, the reader took
    // Bodywork's o for an e, the captions' capitals being six pixels tall.
    for (std::uint32_t t = 0; t < 14; ++t) {
        const std::uint32_t id = (t % 2 == 0 ? 1170 : 1177) + t / 2;
        const std::uint32_t x = t % 2 == 0 ? 66 : 401, y = 96 + 29 * (t / 2);
        EXPECT_EQ(line_read(run, *area, {x + 37, y, x + 104, y + 12}, {}, false, 2), demo_message_shown(id))
            << "row " << t / 2 << " at x " << x;
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The service area showing the set-up `words` (in a set-up file's order: tyres, brake balance,
// ride height, suspension, steering, gear ratio): the tyre's name (texts 1200 on) under the tyre
// strip at (568, 338); the steering and brakes knobs on line 409 and the ride height and suspension
// knobs on line 465 each at its value along its strip (204 pixels from x 129 or 464 for 100).
::testing::AssertionResult set_up_shown(const WalkedGame& run, const ScreenGrab& shot,
                                        const std::uint32_t (&words)[6]) {
    constexpr InkTest knob_ink = [](std::uint32_t p) { return (p & 0xFFFFFF) == demo::setup_knob_ink; };
    const std::string tyre = line_read(run, shot, {556, 330, 700, 354}, {}, false, 3);
    if (tyre != demo_message_shown(1200 + words[0]))
        return ::testing::AssertionFailure() << "the tyre read \"" << tyre << "\", not \"" << demo_message_shown(1200 + words[0]) << "\"";
    struct Knob {
        const char* name;
        std::uint32_t start, line, value;
    };
    for (const Knob& k : {Knob{"steering", 129, 409, words[4]}, Knob{"brakes", 464, 409, words[1]},
                          Knob{"ride height", 129, 465, words[2]}, Knob{"suspension", 464, 465, words[3]}}) {
        const std::uint32_t at = k.start + k.value * 204 / 100;
        const InkSpan knob = ink_span(shot, k.start - 20, k.start + 220, k.line - 6, knob_ink, 26);
        if (knob.first >= knob.last || knob.first + 4 < at || knob.first > at + 4)
            return ::testing::AssertionFailure() << fmt::format("the {} knob from x {} to {}, not at x {} (value {})", k.name,
                                                                knob.first, knob.last, at, k.value);
    }
    return ::testing::AssertionSuccess();
}

// The item `item` of the screen `loop` lit after `keys`, as the screen's log says (each key it
// takes names the item lit after it).
WalkStep lit_after(WalkedGame& run, std::string_view loop, std::initializer_list<const char*> keys, std::uint32_t item) {
    const std::size_t before = run.walk->place();
    for (const char* key : keys)
        if (WalkStep moved = run.walk->move(key); !moved) return moved;
    const std::string log = run.log();
    const std::size_t at = log.rfind(fmt::format("{}: key ", loop));
    const std::size_t lit = at == std::string::npos ? at : log.find(", item ", at);
    // The log from before the first key says what each key lit, for a walk that fails here.
    if (lit == std::string::npos || std::atoi(log.c_str() + lit + 7) != static_cast<int>(item))
        return {fmt::format("{}'s item {} not lit after the keys; the log from before the first key:\n{}", loop, item,
                            log.substr(std::min(before, log.size()) - std::min<std::size_t>(before, 3000), 6000))};
    return {};
}
constexpr std::string_view service_area = "menu::service_area::service_area_loop";

// The time trial's service area on the sprint (stage 1-2), as README's folder has it: "Load set-up"
// (item 20) and the folder's slot "Tarmac sprint" (the load page's third line, slot 2) put its
// set-up in place: its tyre named under the strip and the four knobs at its values (once the
// slot's words were none the area gives, and the race start ended the program). "Save set-up"
// into the first slot under a typed name writes those six words; loading that slot gives them
// back. Back then races the stage to its result.
TEST(ServiceAreaWalk, TheFoldersSetUpLoadsSavesAndLoadsBackAndTheStageRacesWithIt) {
    START_WALK(run);
    WALK(time_trial_from_main_menu(walk));
    WALK(run.on_to_the_sprints_service_area());
    // The load page (the service area's item 20, "Load set-up") opens on its line last lit.
    const auto load = [&](std::initializer_list<const char*> to_area_item, std::initializer_list<const char*> to_slot,
                          std::uint32_t line) -> WalkStep {
        if (WalkStep item = lit_after(run, service_area, to_area_item, 20); !item) return item;
        if (WalkStep page = walk.press("Return", "menu::load_championship_table_loop: takes keys"); !page) return page;
        if (WalkStep at = lit_after(run, "menu::load_championship_table_loop", to_slot, line); !at) return at;
        return walk.press("Return", "menu::service_area::service_area_loop: takes keys");
    };
    WALK(load({"Up", "Left"}, {"Down", "Down"}, 3));
    SHOT_SHOWS(loaded, [&](const ScreenGrab& g) { return set_up_shown(run, g, demo_set_up_words); });

    // Saved into slot 0 (the save page's first line, two up from the line it opens on) under a
    // typed name, then loaded from there.
    WALK(lit_after(run, service_area, {"Right"}, 21));
    WALK(walk.press("Return", "menu::save_setup_loop: takes keys"));
    WALK(lit_after(run, "menu::save_setup_loop", {"Up", "Up"}, 1));
    WALK(walk.press("Return", "shell::text_input: on"));
    WALK(walk.type("Kept", "typed, 4 characters"));
    // The name's Return writes the slot's file, and the save page then leaves by a step of its
    // own, back to the service area: an Escape typed there would ask to leave the area.
    WALK(walk.press("Return", "menu::name_entry: key 28 taken, 4 characters"));
    WALK(walk.wait("menu::save_setup_loop: has left the screen"));
    WALK(walk.wait(fmt::format("{}: takes keys", service_area)));
    const std::string saved = file_text(run.folder.path() / "savedata/carsetup/carset00");
    ASSERT_EQ(saved.size(), 72u) << run.log();
    EXPECT_EQ(saved.substr(16, 4), "Kept");
    for (std::size_t k = 0; k < 6; ++k) {
        std::uint32_t word = 0;
        std::memcpy(&word, saved.data() + 48 + 4 * k, 4);
        EXPECT_EQ(word, demo_set_up_words[k]) << "word " << k;
    }
    WALK(load({"Left"}, {"Up", "Up"}, 1));
    SHOT_SHOWS(loaded_back, [&](const ScreenGrab& g) { return set_up_shown(run, g, demo_set_up_words); });

    // Back races the stage with the set-up, to its result.
    WALK(lit_after(run, service_area, {"Right", "Down"}, 1));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(run.accelerate_to_the_finish());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    run.game->stop();
}

// A row of the rally stages page: the stage's name or the service area's (texts 1144 on), and its
// start as the page's clock shows it.
struct DayRow {
    std::string name;
    std::string_view start;
};

// The first rally's day: its stages (texts 1000 on) in pairs, a service area after each pair,
// opening 10 minutes after the stage before it starts.
std::vector<DayRow> first_rally_day() {
    const auto stage = [](std::uint32_t n) { return demo_message_shown(records::built_in_texts::first_stage_name + n - 1); };
    const auto service = [](std::uint32_t n) { return demo_message_shown(1143 + n); };
    return {{stage(1), "09:00"},   {stage(2), "09:40"}, {service(1), "09:50"}, {stage(3), "10:20"}, {stage(4), "11:00"},
            {service(2), "11:10"}, {stage(5), "11:40"}, {stage(6), "12:20"},   {service(3), "12:30"}};
}

// The page's rows, 25 apart from line 232: the name from x 266, the start under the "Time" head at
// x 599.
std::vector<DayRow> rows_read(const WalkedGame& run, const ScreenGrab& shot, std::size_t count,
                              std::vector<std::string>& starts) {
    std::vector<DayRow> rows;
    starts.clear();
    for (std::uint32_t r = 0; r < count; ++r) {
        const std::uint32_t y = 232 + 25 * r;
        starts.push_back(line_read(run, shot, {596, y - 4, 680, y + 17}, "0123456789:", true));
        rows.push_back({line_read(run, shot, {262, y - 4, 480, y + 17}), {}});
    }
    return rows;
}

TEST(RallyStagesWalk, ANewChampionshipsRallyStagesListItsDayInOrderEachRowAtItsOwnTime) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    const std::vector<DayRow> day = first_rally_day();
    // The page is drawn once its last row is.
    SHOT_SHOWS(stages, [&](const ScreenGrab& g) { return line_drawn(g, 232 + 25 * 8 + 6, 262, 480); });
    std::vector<std::string> starts;
    const std::vector<DayRow> rows = rows_read(run, *stages, day.size(), starts);
    for (std::size_t r = 0; r < day.size(); ++r) {
        EXPECT_EQ(rows[r].name, day[r].name) << "row " << r + 1;
        EXPECT_EQ(starts[r], day[r].start) << "row " << r + 1 << ", " << day[r].name;
    }
    // Nothing under the last service area.
    EXPECT_FALSE(line_drawn(*stages, 232 + 25 * 9 + 6, 180, 700)) << line_runs(*stages, 232 + 25 * 9 + 6);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The details page's label of the race number row (an added text of the game's own).
std::string race_number_label() {
    const strings::AddedTextsRef texts = language::english_texts();
    const auto found = texts->find(*language::added_text_id("menus.race_number"));
    return found == texts->end() ? std::string() : found->second;
}

// The details page of each of the four players, from the options' players page: its race number
// row reads "Race number" and the player's own number, one of those the row's stepper goes
// through (1 to 90). The row stands on line 320 under the pages of players 1 and 2, whose panel
// has a level line, and on line 293 on those of players 3 and 4.
TEST(RaceNumberWalk, EachPlayersDetailsPageShowsARaceNumberOfItsOwn) {
    START_WALK(run);
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::options_loop"));
    WALK(walk.open("menu::player_details_loop"));
    for (std::uint32_t player = 1; player <= 4; ++player) {
        SCOPED_TRACE(fmt::format("player {}", player));
        if (player > 1) WALK(walk.move("Down"));
        WALK(walk.open(fmt::format("menu::player_pages::player{}_details", player)));
        const std::string wanted = fmt::format("{} {}", race_number_label(), player);
        const std::uint32_t line = player <= 2 ? 320 : 293;
        SHOT_SHOWS(details, [line](const ScreenGrab& g) { return line_drawn(g, line + 6, 440, 470); });
        EXPECT_EQ(line_read(run, *details, {290, line - 6, 540, line + 18}), wanted);
        WALK(walk.back("menu::player_details_loop"));
    }
    WALK(walk.back("menu::options_loop"));
    WALK(walk.back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace service_walk_test
}  // namespace zelk::test
