// The loop callbacks that reach the stores around the menus: the screens' trace lines, the idle
// films' switch, the stage view's pages and the results' captions.
#include <gtest/gtest.h>

#include <string>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/loops/loop_callbacks.hpp"
#include "menu/loops/loop_neighbours.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu_state/menus_store.hpp"
#include "owners/access.hpp"
#include "records/stages_store.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu {
namespace loop_callbacks_test {

// GoogleTest builds a new fixture for each test, so what one test writes into the harness's stores
// does not reach the next through this member.
class LoopCallbacks : public ::testing::Test {
  protected:
    test::MenuScreenHarness harness;
};

TEST_F(LoopCallbacks, TheScreensTraceLinesGoToTheGameLog) {
    test::GameLog log;
    ASSERT_TRUE(cb::screen_trace<4>(harness.context).ok());
    ASSERT_TRUE(cb::screen_trace<5>(harness.context).ok());
    ASSERT_TRUE(cb::screen_trace<2>(harness.context).ok());
    const std::string text = log.text();
    // find answers npos, the largest value, when a line is missing. A missing end line would
    // therefore pass the check of the order, which is why both positions are asserted first.
    const auto start = text.find("VCoursesScr: Start"), end = text.find("VCoursesScr: End");
    ASSERT_NE(start, std::string::npos) << text;
    ASSERT_NE(end, std::string::npos) << text;
    EXPECT_LT(start, end);
    EXPECT_NE(text.find("BScoresScr: Start"), std::string::npos) << text;
}

TEST_F(LoopCallbacks, TheIdleMainMenuPlaysNoFilmWhileTheFilmSwitchIsOne) {
    // The settings text's "nofmv" key lives in the menu owner.
    harness.menu.nofmv = 1;
    test::ProgramLog log;
    for (int frame = 0; frame < 3; ++frame) {
        // The idle byte is set again before each call, so all three frames start from the same
        // state even if a call were to change it.
        harness.menu.loop_store.write()->idle = 1;
        const Result<std::uint8_t> answer = cb::main_menu_idle(harness.context);
        ASSERT_TRUE(answer.ok());
        EXPECT_EQ(*answer, 0);
    }
    EXPECT_FALSE(log.contains("play_films"));
    EXPECT_EQ(harness.menu.loop_store.read()->idle, 1) << "the idle byte waits for the films";
    harness.menu.nofmv = 0;
}

// The championship table with the first word of each page (page p is record p, page 66 the word
// after the table): pages 0..3 present, the rest as given; the stage view stands at section 0,
// record 3 (page 3).
class StageViewPages : public LoopCallbacks {
  protected:
    // Each call rewrites the whole table, so a page set by an earlier call does not linger. A page
    // counts as present when the first word of its record is not zero.
    void set_records(std::initializer_list<std::pair<std::size_t, std::int32_t>> words) {
        system::owner::write(harness.owners.system->stage_tables, [&](records::StagesStore& store) {
            for (std::size_t r = 0; r < records::championship_records; ++r)
                store.championship.set_i32(r * records::stage_record_size, r < 4 ? 1 : 0);
            // The word after the table is kept in a field of its own, so page 66 cannot be written
            // through the table's offsets and is sent here by the test on the record number below.
            store.championship_end.set_i32(0, 0);
            for (const auto& [record, word] : words) {
                if (record == records::championship_records) store.championship_end.set_i32(0, word);
                else store.championship.set_i32(record * records::stage_record_size, word);
            }
        });
        system::owner::write(harness.menu.events, [](EventStore& e) {
            e.section = 0;
            e.champ.record = 3;
        });
        // The current menu is stored plus one, which leaves 0 to mean that there is none. Menu 37
        // is therefore written as 38, while first_item looks it up as 37.
        harness.menu.loop_store.write()->current_menu = shown_menu + 1;
    }
    MenuItem first_item() {
        return *menus_store::menu_items(harness.menu.menus_store, shown_menu).front().read();
    }
    std::uint32_t skipped() {
        return system::owner::read(harness.menu.events, [](const EventStore& e) { return e.stage_pages_skipped; });
    }
    static constexpr std::uint16_t shown_menu = 37;
};

TEST_F(StageViewPages, TheNextPagePresentSkipsNoneAndGivesThePlainLook) {
    // The view stands on page 3 and page 4 is present, so the search ends at its first step.
    set_records({{4, 9}});
    ASSERT_TRUE(cb::stage_view_pages(harness.context).ok());
    EXPECT_EQ(skipped(), 0u);
    const MenuItem item = first_item();
    EXPECT_EQ(item.decoration.kind, 2u);
    EXPECT_EQ(item.decoration.frame_style, 1u);
    EXPECT_EQ(item.decoration.fourth, 0u);
    EXPECT_EQ(item.lit_typeface, 48u);
    EXPECT_EQ(item.look, 0);
    EXPECT_EQ(harness.menu.champ_store.read()->champ_byte, 2);
}

TEST_F(StageViewPages, AMissingPageIsSkippedAndGivesTheFramedLook) {
    // The search starts at page 4, so the count is the page found minus 4: page 5 skips one, and
    // page 8 skips 4, 5, 6 and 7.
    for (const auto& [present, expected] : {std::pair<std::size_t, std::uint32_t>{5, 1}, {8, 4}}) {
        // Setting the records again clears page 5 before the second round; left in place, it would
        // be found before page 8.
        set_records({{present, 9}});
        ASSERT_TRUE(cb::stage_view_pages(harness.context).ok()) << present;
        EXPECT_EQ(skipped(), expected) << present;
        const MenuItem item = first_item();
        EXPECT_EQ(item.decoration.kind, 1u);
        EXPECT_EQ(item.lit_typeface, 39u);
        EXPECT_EQ(item.look, 3);
    }
}

TEST_F(StageViewPages, NoPageAfterTheCurrentOneIsARecordPastTheTable) {
    // Pages 4 to 65 and the word after them are all zero, so the search runs out and the callback
    // refuses.
    set_records({});
    const Status refused = cb::stage_view_pages(harness.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, page_past_table);
    // Now only the word after the table is set, so pages 4 to 65 are skipped, which is 66 - 4 =
    // 62.
    set_records({{66, 9}});
    // This has to follow set_records, which puts the current menu back to 38.
    harness.menu.loop_store.write()->current_menu = 0;
    const Status no_menu = cb::stage_view_pages(harness.context);
    ASSERT_FALSE(no_menu.ok());
    EXPECT_EQ(no_menu.error().text, "no current menu");
    // The count is stored even though the callback then refuses, so a refusal here does not mean
    // that the stores are unchanged.
    EXPECT_EQ(skipped(), 62u) << "the last page, apart from the table, counted before the menu was looked at";
}

TEST_F(LoopCallbacks, AResultsCaptionIs313OrWhileTheMenuIsBlocked312) {
    // The menu is taken from the descriptor of the same loop number as the callback, 24, so the
    // test does not fix the menu's number itself.
    const std::uint16_t menu = loop_descriptor(24).menu_number(harness.menu);
    for (const auto& [blocked, text] : {std::pair<std::uint8_t, std::uint32_t>{0, 313}, {1, 312}}) {
        harness.menu.state_store.write()->menu_blocked = blocked;
        ASSERT_TRUE(cb::result_caption<24>(harness.context).ok());
        EXPECT_EQ(menus_store::menu_items(harness.menu.menus_store, menu).front().read()->text, text);
    }
}

TEST_F(LoopCallbacks, TheCarFiguresScreenTakesItsKeptCarAndClearsTheNoCarWord) {
    system::owner::write(harness.owners.players->cheats, [](CheatWords& c) { c.kept_shown_car = 6; });
    // The word starts at 1 so that the 0 checked below can only come from the callback.
    system::owner::write(harness.menu.events, [](EventStore& e) { e.no_car_word = 1; });
    ASSERT_TRUE(cb::take_figures_car(harness.context).ok());
    const auto [shown, no_car] = system::owner::read(
        harness.menu.events, [](const EventStore& e) { return std::pair{e.shown_car, e.no_car_word}; });
    EXPECT_EQ(shown, 6u);
    EXPECT_EQ(no_car, 0u);
}

// The car choice and the car figures screens set the carousel up from the loop's list of cars and
// then place it on the current player's car; the car screen of the developer's request starts at
// the first car.
TEST_F(LoopCallbacks, TheCarScreensPlaceTheirCarouselOnThePlayersCar) {
    cars_store::give_cars_their_default_descriptions(harness.owners);
    {
        // The block ends the write access before the callbacks run and look at the list.
        auto entries = harness.owners.players->car_lists->store_lists.at(saves::car_lists::kept_list).write();
        // The list is read up to its end mark, so filling it first makes it stop after the three
        // cars put in below.
        std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
        // The cars 4, 9 and 13 take positions 0, 1 and 2, each stored as a handle with the base's
        // bits added to its number.
        for (std::size_t at = 0; const std::uint32_t car : {4u, 9u, 13u}) (*entries)[at++] = saves::car_lists::handle_base | car;
    }
    system::owner::write(harness.owners.players->players[1], [](PlayerRecord& r) { r.set_u32(player_field::car_number, 13); });
    const auto carousel = [&] {
        const auto c = harness.menu.carousel_store.read();
        return std::pair{c->record.count, static_cast<std::uint32_t>(c->record.further[scene::carousel_position])};
    };
    const auto shown = [&] { return system::owner::read(harness.menu.events, [](const EventStore& e) { return e.shown_car; }); };
    // The shown car starts at 7, which is none of the expected answers, so a callback that leaves
    // it alone is caught. The current player is 1, the one whose car number is set above.
    const auto set_up = [&](Status (*callback)(LoopContext&)) {
        system::owner::write(harness.menu.events, [](EventStore& e) {
            e.current_player = 1;
            e.shown_car = 7;
        });
        harness.context.last = 1;  // the list kind of the kept cars
        const Status set = callback(harness.context);
        return set.ok() ? std::string() : set.error().text;
    };
    for (const auto callback : {&cb::carousel_set_up<65>, &cb::carousel_set_up<16>}) {
        ASSERT_EQ(set_up(callback), "");
        // Three cars are in the list, and the player's car 13 is the third, at position 2.
        EXPECT_EQ(carousel(), (std::pair{3u, 2u}));
        // The shown car follows the position in the carousel, 2, and not the car's number, 13.
        EXPECT_EQ(shown(), 2u);
    }
    // The developer's car screen shows its own six cars from the first.
    ASSERT_EQ(set_up(&cb::carousel_set_up<26>), "");
    // The player's car is still 13 and the list still has three entries, yet neither is used: this
    // screen brings its own count and starts at 0.
    EXPECT_EQ(carousel(), (std::pair{6u, 0u}));
    EXPECT_EQ(shown(), 0u);
    // A car the list lacks: the first car.
    system::owner::write(harness.owners.players->players[1], [](PlayerRecord& r) { r.set_u32(player_field::car_number, 20); });
    ASSERT_EQ(set_up(&cb::carousel_set_up<65>), "");
    // Car 20 is not among 4, 9 and 13, so the position falls back to 0 and the set-up still
    // succeeds.
    EXPECT_EQ(carousel(), (std::pair{3u, 0u}));
    EXPECT_EQ(shown(), 0u);
}

}  // namespace loop_callbacks_test
}  // namespace zelk::menu
