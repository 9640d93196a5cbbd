// The keys a player presses on the menus of the demo folder, walked from the main menu: the leave
// questions show the answer Return gives ("No, stay" as they open, "Yes, leave" once Left or Right
// turns it) and the keys that answer, and each answer does what it says, from the arrows and
// Return or the answer letters the line names; the review's "Leave" item asks and leaves; the main
// menu's one row moves with Left and Right; the sound page's sliders are drawn as long as their
// volumes and step the stored volumes; the options pages' values stay inside the picture's margin.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "menu_state/static_menus.hpp"
#include "walked_game.hpp"
#include "zelk/core/strings/added_texts.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/screen_words.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace menu_keys_walk_test {

std::string added_english(std::string_view key) {
    const strings::AddedTextsRef texts = language::english_texts();
    const auto found = texts->find(*language::added_text_id(key));
    return found == texts->end() ? std::string() : found->second;
}

constexpr std::string_view question = "menu::leave_question_loop: takes keys";

// The question's screen: its prompt, its one item showing the answer Return gives (centred on its
// button at (400, 360)) and, under it, the line that names the keys with the demo language's
// answer letters (its answers are "yes" and "no").
::testing::AssertionResult question_shows(const ScreenGrab& shot, bool yes) {
    const std::string keys = fmt::format(fmt::runtime(added_english("menus.question_keys")), "Y (yes) / N (no)");
    return texts_shown(shot, {{demo_message_shown(1335), 40, 407, 290, TextAlign::centre},
                              {added_english(yes ? "menus.answer_yes" : "menus.answer_no"), 40, 400, 360, TextAlign::centre},
                              {keys, 40, 400, 430, TextAlign::centre}});
}

#define QUESTION_SHOWS(name, yes) SHOT_SHOWS(name, [&](const ScreenGrab& g) { return question_shows(g, yes); })

// Each question the menus ask as a player meets it: the main menu's (leave the game), a review's
// Escape and its "Leave" item (leave the event). Each opens on "No, stay": Return there, or the
// no letter, stays on the screen that asked; Left turns it to "Yes, leave" (Right back again), and
// Escape backs out of it; Return on "Yes, leave" leaves the event, the yes letter the game.
TEST(QuestionWalk, EveryLeaveQuestionShowsWhichAnswerLeavesAndBothWorkFromTheKeyboard) {
    START_WALK(run);
    constexpr std::string_view review = "menu::single_rally_review_loop: takes keys";
    struct Asked {
        const char* what;
        std::vector<std::string> ask;  // the keys that ask: moves, then the one the question follows
        std::string_view stays;        // the screen a no keeps
        bool raced_first = false;      // the review after a race comes first
        std::string_view yes_leaves_to{};  // Return on yes then gives this screen; else Escape backs out
    };
    const std::vector<Asked> questions{
        {"the main menu's Escape", {"Escape"}, "menu::main_menu_loop: takes keys"},
        {"the review's Escape", {"Escape"}, review, true},
        // The review's fifth item, "Leave", four down from the first; a no keeps it lit.
        {"the review's Leave item", {"Down", "Down", "Down", "Down", "Return"}, review, false,
         "menu::start_rally_loop: takes keys"},
    };
    for (const Asked& asked : questions) {
        SCOPED_TRACE(asked.what);
        if (asked.raced_first) {
            WALK(run.into_a_single_rally());
            WALK(walk.wait("replay check: recording, clock 1:"));
            WALK(walk.ask_and_answer("Escape", "y", review));
        }
        for (std::size_t k = 0; k + 1 < asked.ask.size(); ++k) WALK(walk.move(asked.ask[k]));
        const std::string& asks = asked.ask.back();
        WALK(walk.press(asks, question));
        QUESTION_SHOWS(opened, false);
        WALK(walk.press("Return", asked.stays));
        WALK(walk.press(asks, question));
        WALK(walk.press("n", asked.stays));
        WALK(walk.press(asks, question));
        WALK(walk.move("Left"));
        QUESTION_SHOWS(turned, true);
        WALK(walk.move("Right"));
        QUESTION_SHOWS(turned_back, false);
        WALK(walk.move("Left"));
        if (!asked.yes_leaves_to.empty()) {
            WALK(walk.press("Return", asked.yes_leaves_to));
            WALK(walk.back(main_menu));
        } else {
            WALK(walk.press("Escape", asked.stays));
        }
    }
    WALK(walk.press("Escape", question));
    WALK(walk.press("y", "menu::run_front_end: done"));
    WALK(walk.ended());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The main menu's five items stand on one line, as only Left and Right join them: Right walks the
// lit marker along the line to "Quit" and on round to the first, Left back; Down and Up move
// nothing.
TEST(MenuLooksWalk, TheMainMenusRowMovesAlongItsLineWithLeftAndRight) {
    START_WALK(run);
    const std::span<const menu::ItemDef> items = menu::static_menu(5).items;
    for (const menu::ItemDef& item : items) EXPECT_EQ(item.text_y, items.front().text_y) << "item " << item.value;
    const auto lit_at = [&](std::uint32_t value) {
        const menu::ItemDef& item = items[value - 1];
        return [&item](const ScreenGrab& g) {
            return sprite_at(g, 0, static_cast<std::uint32_t>(item.box_x), static_cast<std::uint32_t>(item.box_y));
        };
    };
    for (std::uint32_t k = 2; k <= items.size(); ++k) {
        WALK(walk.move("Right"));
        SHOT_SHOWS(moved, lit_at(k));
    }
    WALK(walk.move("Right"));
    SHOT_SHOWS(round, lit_at(1));
    WALK(walk.move("Left"));
    SHOT_SHOWS(back, lit_at(5));
    WALK(walk.move("Down"));
    WALK(walk.move("Up"));
    SHOT_SHOWS(kept, lit_at(5));
    EXPECT_NE(run.log().find("menu::main_menu_loop: key 102 taken, item 5"), std::string::npos) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The length of row r's lit bar on the shot: the bar's ink (demo sprite 24) along its middle line,
// from the slider's start (x 545) rightwards.
std::uint32_t bar_length(const ScreenGrab& shot, std::size_t r) {
    const PictureRect at = picture_of(shot);
    const std::uint32_t y = 218 + 28 * static_cast<std::uint32_t>(r) + 5;
    std::uint32_t length = 0;
    for (std::uint32_t x = 546; x < 700; ++x)
        if ((shot.at(at.x0 + x, at.y0 + y) & 0xFFFFFFu) == (0xC8u << 16 | demo::sprite_green_blue)) ++length;
    return length;
}
// The bar each volume fills: its share of the slider's 118 pixels (a pixel either way for the
// track's frame and the knob that stands on its end).
::testing::AssertionResult bars_show(const ScreenGrab& shot, const std::array<std::int64_t, 9>& volumes) {
    for (std::size_t r = 0; r < volumes.size(); ++r) {
        const auto wanted = static_cast<std::int64_t>(118 * volumes[r] * 100 / 64 / 100);
        const auto length = static_cast<std::int64_t>(bar_length(shot, r));
        if (std::abs(length - wanted) > 2)
            return ::testing::AssertionFailure() << slider_rows[r].name << "'s bar is " << length << " pixels long, "
                                                 << wanted << " wanted for volume " << volumes[r];
    }
    return ::testing::AssertionSuccess();
}

// The sound page of README's folder: every row's slider drawn as long as its volume; each stepped
// with Right twice and Left once stores that step's level (the loudest, 64, stays where it is
// going up), read back from var/zelk.toml after the page is left and, unchanged, after a restart,
// whose page draws the new levels.
TEST(SoundPageWalk, EachSliderIsDrawnAsItsVolumeAndItsStepsAreStoredAndKept) {
    START_WALK(run);
    const std::filesystem::path options_file = run.folder.path() / "var/zelk.toml";
    const auto stored = [&](std::string_view key) { return TomlFile(options_file).integer({"sound", key}); };
    // From the main menu as the program starts, or (`again`) back on it from the sound page: the
    // main menu keeps the options lit, the options the sound page.
    const auto to_sound_page = [&](bool again = false) -> WalkStep {
        MenuWalk& walk = *run.walk;  // the current run's (a restart makes a new one)
        if (again) {
            if (WalkStep options = walk.open("menu::options_loop"); !options) return options;
            return walk.open("menu::audio_setup_loop");
        }
        if (WalkStep options = options_from_main_menu(walk); !options) return options;
        for (int k = 0; k < 3; ++k)
            if (WalkStep down = walk.move("Down"); !down) return down;
        return walk.open("menu::audio_setup_loop");
    };
    // The folder's levels as the game holds them, stored once the page is left.
    WALK(to_sound_page());
    WALK(walk.back("menu::options_loop"));
    WALK(walk.back(main_menu));
    std::array<std::int64_t, 9> before{}, after{};
    for (std::size_t r = 0; r < slider_rows.size(); ++r) {
        before[r] = stored(slider_rows[r].keys.front());
        after[r] = std::max<std::int64_t>(std::min<std::int64_t>(before[r] + 2, 64) - 1, 0);
    }
    WALK(to_sound_page(true));
    SHOT_SHOWS(folder_levels, [&](const ScreenGrab& g) { return bars_show(g, before); });
    for (std::size_t r = 0; r < slider_rows.size(); ++r) {
        if (r > 0) WALK(walk.move("Down"));
        for (const char* key : {"Right", "Right", "Left"}) WALK(walk.move(key));
    }
    SHOT_SHOWS(stepped, [&](const ScreenGrab& g) { return bars_show(g, after); });
    WALK(walk.back("menu::options_loop"));
    const auto all_stored = [&](const char* when) {
        for (std::size_t r = 0; r < slider_rows.size(); ++r)
            for (std::string_view key : slider_rows[r].keys)
                EXPECT_EQ(stored(key), after[r]) << slider_rows[r].name << ", " << key << " " << when;
    };
    all_stored("after the page is left");
    WALK(walk.back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    all_stored("after the game is left");
    WALK(run.start());
    WALK(to_sound_page());
    SHOT_SHOWS(restarted, [&](const ScreenGrab& g) { return bars_show(g, after); });
    WALK(run.walk->back("menu::options_loop"));
    WALK(run.walk->back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    all_stored("after a restart");
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// What the sound device played, as SDL's disk audio driver writes it (16-bit samples): its size so
// far, once it has grown past `from` by `more` bytes (a second of sound is 88,200), and the loudest
// sample between two sizes.
std::uintmax_t heard_size(const std::filesystem::path& heard) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(heard, error);
    return error ? 0 : size;
}
std::optional<std::uintmax_t> heard_past(const std::filesystem::path& heard, std::uintmax_t from, std::uintmax_t more) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (heard_size(heard) < from + more) {
        if (std::chrono::steady_clock::now() > give_up) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return heard_size(heard);
}
int loudest_heard(const std::filesystem::path& heard, std::uintmax_t from, std::uintmax_t to) {
    std::ifstream in(heard, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
    std::vector<std::int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    int loudest = 0;
    for (const std::int16_t s : samples) loudest = std::max(loudest, std::abs(int{s}));
    return loudest;
}

// The menus' own sounds (each move on the options plays one) heard at two general volumes set on
// the sound page of README's folder: the loudest (the folder's 48 raised to 64) and half of it
// (Left 32 times); SDL's disk audio driver writes what the device plays. The same four moves are
// heard quieter, though not silent, at the lower volume. Each stretch of the file is taken a second
// of sound after the keys before it, so that none of their sounds, still being mixed, falls in it.
TEST(SoundPageWalk, TheMenusSoundsAreQuieterAtALowerGeneralVolume) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    const std::filesystem::path heard = run.folder.path() / "heard.raw";
    run.environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard.string()};
    std::ofstream(run.folder.path() / "var/zelk.toml", std::ios::app) << "sound.general_volume = 48\nsound.master_volume = 48\n";
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    constexpr std::uintmax_t a_second = 88'200;
    // The sound page (the options' fourth row), its general volume moved `steps` times with `key`,
    // then the same four moves on the options: the loudest sample heard for them.
    const auto moves_heard_at = [&](const char* key, int steps) -> std::optional<int> {
        if (WalkStep page = walk.open("menu::audio_setup_loop"); !page) return std::nullopt;
        for (int k = 0; k < steps; ++k)
            if (WalkStep moved = walk.move(key); !moved) return std::nullopt;
        if (WalkStep back = walk.back("menu::options_loop"); !back) return std::nullopt;
        const std::optional<std::uintmax_t> from = heard_past(heard, heard_size(heard), a_second);
        if (!from) return std::nullopt;
        for (const char* move : {"Down", "Up", "Down", "Up"})
            if (WalkStep moved = walk.move(move); !moved) return std::nullopt;
        const std::optional<std::uintmax_t> to = heard_past(heard, heard_size(heard), a_second);
        if (!to) return std::nullopt;
        return loudest_heard(heard, *from, *to);
    };
    WALK(options_from_main_menu(walk));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    const std::optional<int> loud = moves_heard_at("Right", 16);
    ASSERT_TRUE(loud) << run.log();
    const std::optional<int> quiet = moves_heard_at("Left", 32);
    ASSERT_TRUE(quiet) << run.log();
    EXPECT_EQ(TomlFile(run.folder.path() / "var/zelk.toml").integer({"sound", "general_volume"}), 32);
    EXPECT_GT(*loud, 0) << "the moves heard at the loudest";
    EXPECT_GT(*quiet, 0) << "the moves heard at half";
    EXPECT_LT(*quiet, *loud) << "the loudest sample at half " << *quiet << ", at the loudest " << *loud;
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The first inked pixel of the items' area (y 100 to 520) at or right of the picture's right margin
// (x 760), where no text of a page stands; none when the texts keep inside it.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ink_past_margin(const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    for (std::uint32_t y = 100; y < 520; ++y)
        for (std::uint32_t x = 760; x < played_picture_width; ++x)
            if (any_ink(shot.at(at.x0 + x, at.y0 + y))) return std::pair(x, y);
    return std::nullopt;
}
::testing::AssertionResult inside_margin(const ScreenGrab& shot) {
    if (const auto past = ink_past_margin(shot))
        return ::testing::AssertionFailure() << "a text reaches (" << past->first << ", " << past->second << ")";
    return ::testing::AssertionSuccess();
}

// Every page of the options with values, each page of the two-page ones: the sound page and its
// advanced page, the graphics page, the advanced page (the renderer's value, the software
// rasteriser's with the reason no GPU draws, among them) and player 1's details; no value runs past
// the margin.
TEST(OptionsPagesWalk, EveryValueTextKeepsInsideThePicturesMargin) {
    START_WALK(run);
    const auto shown_inside = [&](const char* page) {
        SCOPED_TRACE(page);
        SHOT_SHOWS(shot, inside_margin);
    };
    WALK(options_from_main_menu(walk));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::audio_setup_loop"));
    shown_inside("sound");
    for (int k = 0; k < 2; ++k) WALK(walk.move("Up"));
    WALK(walk.open("menu::advanced_audio_loop"));
    shown_inside("advanced sound");
    WALK(walk.back("menu::audio_setup_loop"));
    WALK(walk.back("menu::options_loop"));
    // The two pages of the graphics and the advanced pages: Up twice reaches each one's turner.
    for (const auto& [loop, down] : {std::pair{"menu::visual_options_loop", 1}, std::pair{"menu::advanced_loop", 2}}) {
        for (int k = 0; k < down; ++k) WALK(walk.move("Down"));
        WALK(walk.open(loop));
        shown_inside(loop);
        for (int k = 0; k < 2; ++k) WALK(walk.move("Up"));
        WALK(walk.press("Return", fmt::format("{}: takes keys", loop)));
        shown_inside(loop);
        WALK(walk.back("menu::options_loop"));
    }
    for (int k = 0; k < 6; ++k) WALK(walk.move("Up"));
    WALK(walk.open("menu::player_details_loop"));
    WALK(walk.open("menu::player_pages::player1_details"));
    shown_inside("player 1's details");
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// A championship's first stage left through the race's quit question ("y"): the left race gives the
// stage up for the players (each player's time 3,600,000 and entry 6), and a player whose entry is
// not running is passed over on the stage that follows, which the computer drivers alone drive:
// the rally's stage list and the next stage's screen, then at once its results (no race loads),
// where the player stands without a time, stage 2 of the rally's heading.
TEST(QuestionWalk, AChampionshipStageLeftWithTheQuitQuestionPassesThePlayerOverOnTheRallysNextStage) {
    START_WALK(run);
    WALK(run.into_a_championship());
    WALK(run.race_stage_to_its_results());
    WALK(walk.press("Return", "menu::championship_races_review_loop: takes keys"));
    WALK(walk.press("Return", "menu::rally_stages_loop: takes keys"));
    WALK(walk.press("Return", "menu::next_stage_loop: takes keys"));
    const std::size_t stage_two = run.log().size();
    WALK(walk.press("Return", "menu::class_stage_results_loop: takes keys"));
    const std::string passed_over = run.log().substr(stage_two);
    EXPECT_EQ(passed_over.find("race::load_stage"), std::string::npos) << passed_over;
    EXPECT_EQ(count_of(run.log(), "race::load_stage: loaded"), 1u) << "one race: the first stage's";
    SHOT_SHOWS(results, [](const ScreenGrab& g) -> ::testing::AssertionResult {
        if (auto rows = class_results_shown(g, "Adelaide", 9); !rows) return rows;
        return section_heading_shown(g, 2);
    });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The stage's two markers on its rally's map (the map's box in the stage choice's left half): the
// start's (sprite 156) and the finish's (157), each centred on the route where the stage's sixth
// of it starts and ends (along the box's middle row), the route running on past each marker's
// outer side (within the column beside it).
::testing::AssertionResult stage_marks_shown(const ScreenGrab& shot, std::uint32_t stage) {
    const PictureRect at = picture_of(shot);
    for (const auto& [glyph, stages_done] : {std::pair{156u, stage - 1}, std::pair{157u, stage}}) {
        const std::uint32_t x = stage_map_route_x0 + (stage_map_route_x1 - stage_map_route_x0) * stages_done / 6,
                            y = stage_map_middle_row;
        if (!sprite_at(shot, glyph, x - 5, y - 5))
            return ::testing::AssertionFailure() << "no sprite " << glyph << " centred at (" << x << ", " << y << ")";
        const std::uint32_t beside = glyph == 156 ? x - 8 : x + 8;
        bool route = false;
        // (The route bends away from the middle row between the stages' ends.)
        for (std::uint32_t row = y - 20; row <= y + 20; ++row)
            route = route || (shot.at(at.x0 + beside, at.y0 + row) & 0xFFFFFFu) != demo::stage_map_colour;
        if (!route && beside > stage_map_route_x0 && beside < stage_map_route_x1)
            return ::testing::AssertionFailure() << "no route beside sprite " << glyph << " at x " << beside;
    }
    return ::testing::AssertionSuccess();
}

// The stage card of the time trial's loose stage (the first rally's third, course 23: a straight in
// three stretches of dust, wet road and snow), on its stage choice: the card shows the stage's own
// figures from the folder's stage records, its start (10:20, the third stage of the day), its
// finish ten minutes on, its course, its surface shares (gravel, wet tarmac and snow in thirds, no
// mud) and no bend; the map marks the stage's start and finish, as it marked stage 1's before.
TEST(StagePageWalk, TheLooseStagesCardShowsItsStartFinishSurfacesAndTurns) {
    START_WALK(run);
    WALK(time_trial_from_main_menu(walk));
    WALK(stage_choice_from_time_trial(walk));
    SHOT_SHOWS(first, [](const ScreenGrab& g) { return stage_marks_shown(g, 1); });
    for (const char* key : {"Down", "Down", "Right", "Right"}) WALK(walk.move(key));
    SHOT_SHOWS(card, [](const ScreenGrab& g) -> ::testing::AssertionResult {
        if (auto marks = stage_marks_shown(g, 3); !marks) return marks;
        return texts_shown(g, {{"10:20", 15, 533, 209}, {"10:25", 15, 700, 209}, {"23", 15, 533, 232}, {"33%", 15, 533, 288},
                               {"34%", 15, 700, 288}, {"33%", 15, 533, 311}, {"0%", 15, 700, 311},
                               {fmt::format("{} 0", demo_message_shown(857)), 1, 192, 518}});
    });
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 3: course 23"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The service area's "Stage details" (its last box, Left from "Back") in a time trial shows the
// stage the player chose and is about to race, the loose stage 1-3: its heading line, its start
// and its course, not the rally's welcome record (start 0:00, course 21). Back returns to the
// service area.
TEST(StagePageWalk, TheServiceAreasStageDetailsShowTheStageAboutToBeRaced) {
    START_WALK(run);
    WALK(time_trial_from_main_menu(walk));
    WALK(stage_choice_from_time_trial(walk));
    for (const char* key : {"Down", "Down", "Right", "Right"}) WALK(walk.move(key));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 3: course 23"));
    WALK(walk.wait("menu::service_area::service_area_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::time_trial_stage_details_loop: takes keys"));
    SHOT_SHOWS(details, [](const ScreenGrab& g) -> ::testing::AssertionResult {
        if (auto card = texts_shown(g, {{"10:20", 15, 533, 209}, {"10:25", 15, 700, 209}, {"23", 15, 533, 232}}); !card)
            return card;
        const std::string line = fmt::format("{} 3/6: {}", demo_message_shown(1154), demo_message_shown(1002));
        return texts_shown(g, {{line, 48, 747, 177, TextAlign::right}});
    });
    WALK(walk.back("menu::service_area::service_area_loop"));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The stage's markers inked in their own colours, seen on the green map: the start's disc yellow
// at its middle, the finish's chequer white at its middle.
::testing::AssertionResult stage_marker_inks_shown(const ScreenGrab& shot, std::uint32_t stage) {
    const PictureRect at = picture_of(shot);
    const std::uint32_t route = stage_map_route_x1 - stage_map_route_x0;
    const std::uint32_t start = stage_map_route_x0 + route * (stage - 1) / 6, finish = stage_map_route_x0 + route * stage / 6;
    const std::uint32_t start_ink = shot.at(at.x0 + start, at.y0 + stage_map_middle_row) & 0xFFFFFFu;
    const std::uint32_t finish_ink = shot.at(at.x0 + finish, at.y0 + stage_map_middle_row) & 0xFFFFFFu;
    if (start_ink != demo::stage_start_ink || finish_ink != demo::stage_finish_light_ink)
        return ::testing::AssertionFailure() << fmt::format("the markers' middles are {:06X} and {:06X}", start_ink, finish_ink);
    return ::testing::AssertionSuccess();
}

// The record box's time (fixed pitch, typeface 14, ending at x 788 on line 508) as a reader reads
// it, its spaces dropped.
std::string record_time_read(const WalkedGame& run, const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    const auto read = read_words(*run.game, shot, {at.x0 + 660, at.y0 + 504, at.x0 + 796, at.y0 + 528}, 4, "0123456789:.");
    std::string time = read.value_or("(no reader)");
    std::erase_if(time, [](char c) { return c == ' ' || c == '\n'; });
    return time;
}

// The card of each of the first rally's first two stages, as the time trial's stage choice shows
// it, reads true of its course: the loop (one bend all the way round its 187 m) and the sprint (a
// straight 200 m) are 0.12 miles long, "Twisty" with one turn and "Fast" with none, and their
// records a little slower than a good run (14.00 s and 11.00 s); the markers are in their own inks.
TEST(StagePageWalk, TheFirstStagesCardsReadTheirCoursesLengthShapeAndRecord) {
    START_WALK(run);
    WALK(time_trial_from_main_menu(walk));
    WALK(stage_choice_from_time_trial(walk));
    struct Card {
        std::uint32_t stage;
        std::uint32_t long_text, turns;
        std::string_view record;
    };
    const std::string length = "0.12" + demo_message_shown(1391);
    for (const Card& card : {Card{1, 1043, 1, "00:14.00"}, Card{2, 1042, 0, "00:11.00"}}) {
        if (card.stage == 2)
            for (const char* key : {"Down", "Down", "Right"}) WALK(walk.move(key));
        SHOT_SHOWS(shown, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
            if (auto marks = stage_marks_shown(g, card.stage); !marks) return marks;
            if (auto inks = stage_marker_inks_shown(g, card.stage); !inks) return inks;
            return texts_shown(g, {{length, 15, 700, 232},
                                   {demo_message_shown(card.long_text), 2, 408, 445},
                                   {fmt::format("{} {}", demo_message_shown(857), card.turns), 1, 192, 518}});
        });
        EXPECT_EQ(record_time_read(run, *shown), card.record) << "stage " << card.stage;
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The rows inked across the record box's width from its speed row (line 531) down to the bottom
// band (584): runs of rows, each its first and last row.
std::vector<std::pair<std::uint32_t, std::uint32_t>> inked_runs_below_record(const ScreenGrab& shot) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    for (std::uint32_t y = 531; y < 584; ++y) {
        if (!line_drawn(shot, y, 300, 790)) continue;
        if (!runs.empty() && runs.back().second + 1 == y) runs.back().second = y;
        else runs.emplace_back(y, y);
    }
    return runs;
}

// The service area's "Stage details" keeps its item clear of the record box: the speed row and
// the item's name under it are two runs of inked lines, a clear gap (6 lines or more) between them.
TEST(StagePageWalk, TheStageDetailsItemStandsApartFromTheRecordBox) {
    START_WALK(run);
    WALK(time_trial_from_main_menu(walk));
    WALK(stage_choice_from_time_trial(walk));
    WALK(walk.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21"));
    WALK(walk.wait("menu::service_area::service_area_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::time_trial_stage_details_loop: takes keys"));
    SHOT_SHOWS(details, [](const ScreenGrab& g) -> ::testing::AssertionResult {
        if (!stage_card_shown(g)) return ::testing::AssertionFailure() << "no stage card";
        const auto runs = inked_runs_below_record(g);
        if (runs.size() < 2) return ::testing::AssertionFailure() << "no item under the speed row: " << runs.size() << " run(s)";
        if (runs[1].first < runs[0].second + 7)
            return ::testing::AssertionFailure() << "the speed row ends on line " << runs[0].second << ", the item starts on line "
                                                 << runs[1].first;
        return ::testing::AssertionSuccess();
    });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace menu_keys_walk_test
}  // namespace zelk::test
