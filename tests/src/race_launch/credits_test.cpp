// The credits race: the script's layout and scroll over a recording printer, the demonstration's
// settings and steps over a scripted launch.
#include "race/credits/credits_race.hpp"
#include "race/credits/credits_script.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "launch_fixture.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

namespace cr = race::credits;
namespace bs = race::blocks_store;
namespace shared_words = race::settings_cell;

// Each typeface's line height: its number, so that every style's advance can be told apart.
std::int32_t height_of(std::uint32_t typeface) {
    return static_cast<std::int32_t>(typeface);
}

// In the third case one code takes three texts, placed at 40, 40 + 186 = 226 and 226 + 186 = 412,
// and the row advances once, by 25. In the fourth, the gap moves y from 100 to 130 before style 8
// places its text, and the advance of 15 gives the end, 145.
TEST(CreditsScript, RowsAndTheirPlaces) {
    struct Case {
        std::vector<std::uint16_t> words;
        std::vector<cr::Row> rows;
        std::int32_t end;
    };
    // A screen 640 wide: centre 320, m = 40, c = 186; styles 1, 4 and 8 advance by 40, 25 and 15.
    const Case cases[] = {
        {{1, 7, 0}, {{7, 320, 100, 1}}, 140},
        {{3, 7, 4, 8, 0}, {{7, 305, 100, 3}, {8, 335, 100, 4}}, 125},  // the pair shares its row
        {{5, 1, 2, 3, 0}, {{1, 40, 100, 4}, {2, 226, 100, 4}, {3, 412, 100, 4}}, 125},
        {{6, 30, 9, 8, 5, 12}, {{5, 40, 130, 8}}, 145},  // a gap, nothing, style 8, then an end code past 9
    };
    for (const Case& c : cases) {
        auto laid = cr::lay_out(c.words, 640, 100, height_of);
        ASSERT_TRUE(laid.ok());
        ASSERT_EQ(laid->rows.size(), c.rows.size()) << c.words[0];
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(laid->rows[k].text, c.rows[k].text) << c.words[0];
            EXPECT_EQ(laid->rows[k].x, c.rows[k].x) << c.words[0];
            EXPECT_EQ(laid->rows[k].y, c.rows[k].y) << c.words[0];
            EXPECT_EQ(laid->rows[k].style, c.rows[k].style) << c.words[0];
        }
        EXPECT_EQ(laid->end, c.end) << c.words[0];
    }
    // The first script lacks the text its style needs. In the second, 6 takes the 4 as its gap,
    // then 5 finds two of its three texts. The third stops with no end code. Running out of words
    // is an error, not a quiet end.
    for (std::vector<std::uint16_t> cut : {std::vector<std::uint16_t>{1}, {6, 4, 5, 1, 2}, {2, 3}}) {
        auto laid = cr::lay_out(cut, 640, 0, height_of);
        ASSERT_FALSE(laid.ok());
        EXPECT_EQ(laid.error().text, "the credits' script past its end");
    }
}

TEST(CreditsScript, TheGameScriptNamesEveryCreditOnceInOrder) {
    auto laid = cr::lay_out(cr::script(), 800, 0, height_of);
    ASSERT_TRUE(laid.ok());
    std::vector<std::uint16_t> texts;
    for (const cr::Row& row : laid->rows) texts.push_back(row.text);
    // Both ends of the range count, so 1625 to 1878 makes 254 texts; with the three made ones
    // after them the layout must give 257 rows, in this order and without repeats.
    std::vector<std::uint16_t> expected(1878 - 1625 + 1);
    std::iota(expected.begin(), expected.end(), std::uint16_t{1625});
    for (std::uint16_t made : {4096, 4097, 4098}) expected.push_back(made);
    EXPECT_EQ(texts, expected);
    // Word 668 is an end code, so the script has at least 669 words.
    EXPECT_EQ(cr::script()[668], 0);
}

// Runs the credits one frame at a time over a printer that only records. The scroll's place and
// time live in the session's credits state, so a test can put the script anywhere by writing y
// before it asks for a frame.
class CreditsFrame : public ::testing::Test {
  protected:
    Status frame(std::uint32_t now, bool held = false) {
        cr::Frame f{640, 480, now, held, height_of,
                    [this](std::uint16_t text, std::uint32_t typeface, std::int32_t x, std::int32_t y) {
                        // The printer gets the typeface second, but Row keeps it last, so the
                        // values are reordered here.
                        printed.push_back({text, x, y, typeface});
                        return ok();
                    }};
        // The last argument tells a running script from its first call: true carries on from the
        // stored state, where false, used in the first-call test, sets y and t afresh.
        return race::credits_script(*session, f, true);
    }
    race::CreditsState state() { return *session->race.credits.read(); }
    std::unique_ptr<Session> session = session::build_session();
    std::vector<cr::Row> printed;  // style holds the typeface here
};

TEST_F(CreditsFrame, TheFirstCallStartsBelowTheScreenAndRunsTheContinuation) {
    bool continued = false;
    // No printer is given: the first call only sets the state and runs the continuation, so it
    // must not print.
    cr::Frame f{640, 480, 5000, false, height_of, nullptr};
    ASSERT_TRUE(race::credits_script(*session, f, false, [&] {
                    continued = true;
                    return ok();
                }).ok());
    EXPECT_TRUE(continued);
    // On a screen 480 high the script starts at 830, which is 350 below the bottom edge.
    EXPECT_EQ(state().y, 830);
    EXPECT_EQ(state().t, 5000u);

    // 40 ms on: two pixels, 4 ms kept; nothing is on screen yet.
    ASSERT_TRUE(frame(5040).ok());
    EXPECT_EQ(state().y, 828);
    // The two pixels use up 36 of the 40 ms, so t becomes 5036 and not 5040. The 4 ms left over
    // count towards the next pixel; taking the current time instead would lose them and slow the
    // scroll.
    EXPECT_EQ(state().t, 5036u);
    EXPECT_TRUE(printed.empty());
}

TEST_F(CreditsFrame, RowsOnScreenArePrintedWithTheirStylesTypeface) {
    session->race.credits.write()->y = 100;
    ASSERT_TRUE(frame(0).ok());
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed[0].text, 1625);
    EXPECT_EQ(printed[0].style, 40u);  // style 1's typeface
    EXPECT_EQ(printed[0].x, 320);
    EXPECT_EQ(printed[0].y, 100);
    for (const cr::Row& row : printed) {
        // A row a little above the top is still printed, as part of its text can be on screen; 480
        // is the first y below the screen.
        EXPECT_GE(row.y, -26);
        EXPECT_LT(row.y, 480);
    }
}

TEST_F(CreditsFrame, TheCreditsEndOnceTheLastRowPassed174AboveTheTop) {
    // The layout's end moves one for one with its starting y, so the end of a layout started at 0
    // is the script's whole height. To bring the end to -175, y is therefore set to -175 - span.
    auto end_at = [](std::int32_t y) { return cr::lay_out(cr::script(), 640, y, height_of)->end; };
    const std::int32_t span = end_at(0);
    // An end at -174 is not yet far enough. At -175 the credits are done, unless held is set,
    // which keeps them going at the same place.
    for (auto [end, held, done] : {std::tuple{-174, false, 0}, {-175, true, 0}, {-175, false, 1}}) {
        session->race.credits.write()->y = end - span;
        session->race.credits.write()->done = 0;
        ASSERT_EQ(end_at(end - span), end);
        ASSERT_TRUE(frame(0, held).ok());
        EXPECT_EQ(state().done, done) << end << " " << held;
    }
}

class CreditsRace : public test::LaunchTest {
  protected:
    // The base set-up comes first, because the lines after it already use the owners and the
    // context.
    void SetUp() override {
        LaunchTest::SetUp();
        Session& session = *owners->session;
        {
            auto store = bs::borrow_blocks_store_mut(session);
            // The course codes run from 10 to 45 and the cars from 100 to 122, so the two ranges
            // do not overlap and a value taken from the wrong table would show.
            for (std::size_t k = 0; k < 36; ++k) store->set_u32(bs::word_at(bs::stage_codes_word + k), 10 + k);
            for (std::size_t k = 0; k < 23; ++k) store->set_u32(bs::word_at(bs::credit_cars_word + k), 100 + k);
            store->set_u32(bs::word_at(bs::car_places_word), bs::car_handle(0));
        }
        // A worn car and a race set for two players, which the demonstration replaces.
        session::car_blocks_mut(session)->set_u32(552, 77);
        race::owner_shared::settings::write(session)->set_u32(shared_words::game_mode, 2);
        session.race.view.write()->set_u32(race::view_cell::car_count, 2);
        neighbours.now = [] { return 9000u; };
        neighbours.screen_height = [] { return 480; };
        neighbours.start_tune = [this] {
            calls.push_back("start_tune");
            return ok();
        };
        neighbours.random = &random;
        // The loop stands in for the race and reads the credits flag while it runs. The flag is 0
        // again when credits_race returns, so this is the one point where the test can see it set.
        context.ops.race_loop = [this, &session] {
            calls.push_back("race_loop");
            flag_in_race = bs::blocks_store_ref(session)->u32(bs::word_at(bs::credits_race_word));
            return ok();
        };
    }
    std::int32_t state_y() { return owners->session->race.credits.read()->y; }
    cr::Neighbours neighbours;
    std::uint32_t random = 0x2468ACE1u;
    std::uint32_t flag_in_race = 0;
};

TEST_F(CreditsRace, TheDemonstrationRacesOneRepairedCarInTheTimeTrial) {
    Session& session = *owners->session;
    // The draw steps the word it is given, so it works on a copy. The race then starts from the
    // same word and must reach the same course and car, and leave the word where the copy ended.
    std::uint32_t drawn = random;
    const auto [track, car] = cr::draw_course_and_car(session, drawn);
    EXPECT_EQ(cr::race_settings().size(), cr::setting_count);
    ASSERT_TRUE(race::credits_race(context, neighbours).ok());

    EXPECT_TRUE(logged("race::credits_race: the demonstration starts"));
    EXPECT_NE(game_log().find("INIT CREDITS - track " + std::to_string(track) + " car " + std::to_string(car)),
              std::string::npos)
        << game_log();
    EXPECT_EQ(random, drawn);  // two steps of the game's word
    {
        auto shared = race::owner_shared::settings::read(session);
        EXPECT_EQ(shared->u32(shared_words::game_mode), 3u);
        EXPECT_EQ(shared->u32(shared_words::track), track);
        EXPECT_EQ(shared->u32(shared_words::car_kind(0)), car);
        EXPECT_EQ(shared->u8(shared_words::credits_byte), 1);
    }
    EXPECT_EQ(session.race.view.read()->u32(race::view_cell::car_count), 1u);
    EXPECT_EQ(session.race.arcade_seed, 0x12345678u);
    {
        auto cars = race::blocks_store::car_blocks_ref(session);
        // The 77 written in the set-up is gone: the demonstration repairs the car before it races.
        EXPECT_EQ(cars->u32(552), 0u);
        EXPECT_EQ(cars->i32(524), -1);
    }
    EXPECT_EQ(calls_of("start_car"), 1u);
    EXPECT_EQ(state_y(), 830);

    // A name that was not called gets calls.size(), an index past those of all recorded calls.
    auto index = [&](std::string_view name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    EXPECT_LT(index("load_level"), index("start_tune"));
    EXPECT_LT(index("start_tune"), index("race_loop"));
    EXPECT_LT(index("race_loop"), index("tidy_mud"));
    EXPECT_EQ(flag_in_race, 1u);
    EXPECT_EQ(bs::blocks_store_ref(session)->u32(bs::word_at(bs::credits_race_word)), 0u);
}

TEST_F(CreditsRace, AnErrorOfTheStartUpEndsTheRaceWithIt) {
    // The failing step comes before the race loop, so its error must come back with its text
    // unchanged and the loop must not run.
    context.ops.load_level = [] { return Status(Error::bad_input("no course file")); };
    const Status raced = race::credits_race(context, neighbours);
    ASSERT_FALSE(raced.ok());
    EXPECT_EQ(raced.error().text, "no course file");
    EXPECT_EQ(calls_of("race_loop"), 0u);
}

}  // namespace
}  // namespace zelk
