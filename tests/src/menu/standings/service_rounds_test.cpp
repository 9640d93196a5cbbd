// The service and inspection rounds on a fake game clock: the repairs step by step on a recording
// service screen, the fades, the waits a key cuts short, the inspection's verdicts and what they
// leave of the section.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "input/store.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/flow/service_round_steps.hpp"
#include "menu/standings/service_rounds.hpp"
#include "menu_state/service_record.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu {
namespace service_rounds_test {

namespace pf = player_field;

// Time moves only when a callback here adds to `clock`: sleeps add their length, fade frames 16 ms
// and service frames `frame_ms`. The tests can therefore compare durations without waiting for
// them.
class ServiceRounds : public ::testing::Test {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    std::uint32_t clock = 10'000;
    // This is shorter than the 5 ms repair step, so several frames show the same damage before the
    // next step falls due.
    std::uint32_t frame_ms = 2;
    std::vector<std::string> calls;
    std::vector<std::uint32_t> fade_levels;
    // Each frame of the service screen: the clock and the damage of `watched` after it.
    std::uint32_t watched_player = 0, watched_item = 2;
    std::vector<std::pair<std::uint32_t, std::int32_t>> frames;
    // The round's steps and the service driver draw on this one count, so a key taken by one is
    // gone for the other.
    int keys = 0;  // keys waiting to be taken
    std::uint8_t leave = 0;
    RoundOps ops;

    // The inspection test calls this again between its cases. It puts the four entries back to
    // running but leaves the clock, the recorded calls, the keys and the damage as they are.
    void SetUp() override {
        ops.steps.now = [this] { return clock; };
        ops.steps.sleep = [this](std::uint32_t ms) { clock += ms; };
        ops.steps.follow_window = [] {};
        ops.steps.quit = [] { return false; };
        ops.steps.take_key = [this] { return take(); };
        ops.steps.show_menu_frame = [this] { return note("menu frame"); };
        // A loop is recorded and returns at once, so no screen code runs and the call list shows
        // the order of the round.
        ops.steps.run_loop = [this](std::uint32_t loop) {
            return note("loop " + std::to_string(loop));
        };
        ops.draw_fade_frame = [this] {
            // The level is read while the frame is drawn, which makes the list the sequence of
            // levels the screen would show.
            fade_levels.push_back(owners->screens->state_store.read()->fade_level);
            clock += 16;
            return ok();
        };
        ops.driver.now = [this] { return clock; };
        ops.driver.take_key = [this] { return take(); };
        ops.driver.draw_frame = [this] {
            clock += frame_ms;
            // The clock moves first, so the recorded time is the end of the frame. A change seen
            // here was made before the frame began, at least `frame_ms` earlier.
            frames.emplace_back(clock, damage(watched_player, watched_item));
            return ok();
        };
        ops.driver.wait = [this](std::uint32_t ms) {
            calls.push_back("service wait " + std::to_string(ms));
            // The wait runs the program's own frame loop on this driver, so its frames land in
            // `frames` and a waiting key can cut it short.
            return show_service_frames(ops.driver, ms);
        };
        ops.leave_code = [this] { return leave; };
        // Car 23 with its figures table; every player drives it (33 is read as 23).
        auto& bytes = owners->players->cars.at(23);
        // The pairs are word index and value: word 29 starts at byte 4 * 29 = 116 of the car's
        // bytes.
        const std::uint32_t words[][2] = {{0, 23}, {29, cars_store::figures_address}};
        for (const auto& [word, value] : words) std::memcpy(bytes.data() + 4 * word, &value, 4);
        for (std::uint32_t p = 0; p < 4; ++p) {
            set_word(p, pf::car_number, 33);
            set_word(p, pf::entry, players_store::entry_running);
        }
    }
    bool take() {
        if (keys == 0) return false;
        --keys;
        return true;
    }
    Status note(std::string call) {
        calls.push_back(std::move(call));
        return ok();
    }
    EventStore events() {
        // The store is copied out, so a test must call this again after a step to see what the
        // step changed.
        return system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    }
    void set_players(std::uint32_t count, std::uint32_t current = 0) {
        system::owner::write(owners->screens->events, [&](EventStore& e) {
            e.player_count = count;
            e.current_player = current;
        });
    }
    void set_word(std::uint32_t p, std::size_t at, std::uint32_t v) {
        system::owner::write(owners->players->players[p], [&](PlayerRecord& r) { r.set_u32(at, v); });
    }
    std::uint32_t word(std::uint32_t p, std::size_t at) { return players_store::record(*owners, p).u32(at); }
    std::int32_t damage(std::uint32_t p, std::uint32_t item) {
        // Damage words start with item 2, so item 4 lies 8 bytes into the array. An item below 2
        // would wrap the unsigned index.
        return players_store::record(*owners, p).i32(pf::damage + 4 * (item - 2));
    }
    void set_damage(std::uint32_t p, std::uint32_t item, std::int32_t v) {
        set_word(p, pf::damage + 4 * (item - 2), static_cast<std::uint32_t>(v));
    }
    template <typename Fn>
    void change_service(Fn&& fn) {
        system::owner::write(owners->players->service, std::forward<Fn>(fn));
    }
    ServiceRecord service() {
        return system::owner::read(owners->players->service, [](const ServiceRecord& s) { return s; });
    }
    // Every item's limit 5 and penalty `penalty`.
    void set_inspection(std::uint32_t penalty) {
        auto state = owners->screens->state_store.write();
        // An item fails once its damage reaches the limit: the tests below fail a car with damage
        // of exactly 5.
        state->inspection_limits.fill(5);
        state->inspection_penalties.fill(penalty);
    }
};

TEST_F(ServiceRounds, ARepairTakesTheDamageDownInStepsOfFiveMilliseconds) {
    set_players(1);
    set_damage(0, 4, 9);
    watched_item = 4;
    change_service([](ServiceRecord& s) { s.choices[4] = 1; });
    ASSERT_TRUE(state_store::carry_out_repairs(*owners, ops.driver));

    std::vector<std::int32_t> steps;
    std::vector<std::uint32_t> times;
    std::int32_t last = 9;
    for (const auto& [at, d] : frames) {
        // Frames that repeat a value are skipped, so `times` holds the end of the first frame that
        // shows each new damage value.
        if (d == last) continue;
        steps.push_back(d);
        times.push_back(at);
        last = d;
    }
    // A step takes 2 off the damage, but the last one goes from 3 straight to 0 and never shows 1.
    EXPECT_EQ(steps, (std::vector<std::int32_t>{7, 5, 3, 0}));
    for (std::size_t n = 1; n < times.size(); ++n) EXPECT_GE(times[n] - times[n - 1], 5u);
    // The choice is cleared once its repair is done, so a second run would not repeat it.
    EXPECT_EQ(service().choices[4], 0);
    EXPECT_EQ(owners->screens->state_store.read()->repairs_running, 1);
    // The pause after the repair and the closing wait both show the screen (the frame that shows
    // the 0 comes one frame after the step).
    EXPECT_GE(frames.back().first - (times.back() - frame_ms), 500u + 1000u);
    // Only the closing wait goes through `driver.wait`; the 500 ms pause draws its frames without
    // it and so leaves no call.
    EXPECT_EQ(calls, (std::vector<std::string>{"service wait 1000"}));
}

TEST_F(ServiceRounds, RepairsApplyTheChosenSetUpAndClearWear) {
    // Player 1 is the current one, so the repair has to work on the second record and not on the
    // first.
    set_players(2, 1);
    set_word(1, pf::parts_wear + 40, 77);      // item 3's wear group
    set_word(1, pf::parts_wear, 66);           // item 14's, not chosen
    set_word(1, pf::impact_marks, 5);
    set_word(1, pf::state_flags, 0);
    set_damage(1, 3, 2);
    // Item 15 has no damage to take down; its choice must still be carried out and cleared.
    set_damage(1, 15, 0);
    change_service([](ServiceRecord& s) {
        s.choices[3] = 1;
        s.choices[15] = 1;
        s.choices[18] = 1;
        s.values[setup_value::tyre].chosen = 4;
        s.values[setup_value::ride_height].chosen = 60;
    });
    keys = 3;  // each pause ends at its first frame
    ASSERT_TRUE(state_store::carry_out_repairs(*owners, ops.driver));
    const ServiceRecord s = service();
    EXPECT_EQ(s.choices[3] + s.choices[15] + s.choices[18], 0);
    // A chosen value ends up in two places that must agree: `fitted` in the service record and the
    // set-up word in the player's record.
    EXPECT_EQ(s.values[setup_value::tyre].fitted, 4u);
    EXPECT_EQ(word(1, pf::setup_tyre), 4u);
    EXPECT_EQ(s.values[setup_value::ride_height].fitted, 60u);
    EXPECT_EQ(word(1, pf::setup_ride_height), 60u);
    EXPECT_EQ(word(1, pf::parts_wear + 40), 0u);
    EXPECT_EQ(word(1, pf::parts_wear), 66u);
    EXPECT_EQ(damage(1, 3), 0);
    EXPECT_EQ(word(1, pf::state_flags), 0xFFFFFFFFu);
    EXPECT_EQ(word(1, pf::impact_marks), 0u);

    // Player records run from 0 to 3, so current player 4 has none and the repairs come back as an
    // error.
    set_players(2, 4);
    const Status refused = state_store::carry_out_repairs(*owners, ops.driver);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "no current player object: the original writes through null");
}

TEST_F(ServiceRounds, FadesRunForHalfASecond) {
    // False fades from clear to dark, true from dark back to clear.
    ASSERT_TRUE(state_store::fade(*owners, ops, false));
    ASSERT_GE(fade_levels.size(), 3u);
    EXPECT_EQ(fade_levels.front(), 0u);
    // Half a second is no multiple of the 16 ms frame, so the last frame can overshoot it (32 * 16
    // = 512). The level must still end exactly on `dark_fade`.
    EXPECT_EQ(fade_levels.back(), dark_fade);
    EXPECT_TRUE(std::is_sorted(fade_levels.begin(), fade_levels.end()));
    EXPECT_GE(owners->screens->state_store.read()->fade_elapsed, 500u);

    // The levels of both fades go into the same list, so without this the front would still be the
    // first fade's 0.
    fade_levels.clear();
    ASSERT_TRUE(state_store::fade(*owners, ops, true));
    EXPECT_EQ(fade_levels.front(), dark_fade);
    EXPECT_EQ(fade_levels.back(), 0u);
}

TEST_F(ServiceRounds, TheServiceRoundTakesEachPlayerThroughTheScreen) {
    set_players(2);
    set_inspection(10);
    set_damage(1, 9, 5);  // player 1 fails by 10: 90
    set_damage(0, 8, 5);  // player 0's item 8 is repaired
    change_service([](ServiceRecord& s) { s.choices[8] = 1; });
    keys = 1;  // taken by the first wait, which ends at once
    const std::uint32_t start = clock;
    ASSERT_TRUE(standings_steps::service_round(*owners, ops));
    ASSERT_FALSE(fade_levels.empty());
    EXPECT_EQ(fade_levels.back(), dark_fade);
    EXPECT_EQ(keys, 0);
    // Each player brings the same three calls, and loop 29 follows once after the last player.
    const std::vector<std::string> want{"menu frame", "loop 87", "service wait 1000", "menu frame", "loop 87",
                                        "service wait 1000", "loop 29"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(word(0, pf::entry), players_store::entry_running);
    EXPECT_EQ(word(1, pf::entry), players_store::entry_out);
    const EventStore e = events();
    EXPECT_EQ(e.time_credit, service_seconds);
    EXPECT_EQ(e.section_open, 1);
    // Only player 1 scored under 100, so one car is counted out and the section stays open for
    // player 0.
    EXPECT_EQ(e.excluded_count, 1u);
    EXPECT_EQ(e.at_service, 0);
    // Player 1's first wait ran its whole second; player 0's was cut short by the key.
    EXPECT_LT(clock - start, 2u * (1000 + 500 + 250 + 1000) + 200);
}

TEST_F(ServiceRounds, LeavingTheServiceScreenEndsTheRound) {
    set_players(2);
    leave = 1;
    // Starting from 1 shows that the round itself clears the flag on this early way out.
    system::owner::write(owners->screens->events, [](EventStore& e) { e.at_service = 1; });
    ASSERT_TRUE(standings_steps::service_round(*owners, ops));
    // The round stops inside the first player's turn: no repairs' wait, no second player and no
    // loop 29.
    EXPECT_EQ(calls, (std::vector<std::string>{"menu frame", "loop 87"}));
    EXPECT_EQ(events().at_service, 0);

    // There are four player records, so a count of 5 is refused before it can index past them.
    set_players(5);
    const Status refused = standings_steps::service_round(*owners, ops);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a player count of 0 or past 4");
}

TEST_F(ServiceRounds, TheInspectionRoundPutsOutTheFailedCars) {
    struct Case {
        const char* what;
        std::int32_t damage_0, damage_1;
        std::uint32_t entry_1;
        std::uint8_t section_open;
    };
    const Case cases[] = {
        {"both fail", 5, 6, players_store::entry_out, 0},
        {"one of two fails", 5, 0, players_store::entry_running, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case puts both cars out, so the entries have to be set running again before
        // the second.
        SetUp();
        calls.clear();
        set_players(2);
        set_inspection(20);
        // The owners live through both cases, so the count of the first would carry over into the
        // second.
        system::owner::write(owners->screens->events, [](EventStore& e) { e.excluded_count = 0; });
        set_damage(0, 9, c.damage_0);
        set_damage(1, 12, c.damage_1);
        ASSERT_TRUE(standings_steps::inspection_round(*owners, ops));
        EXPECT_EQ(word(0, pf::entry), players_store::entry_out);
        EXPECT_EQ(word(1, pf::entry), c.entry_1);
        // The section closes only when no car is left running; one survivor keeps it open.
        EXPECT_EQ(events().section_open, c.section_open);
        // The marks are the last player's: item 12 is the tenth inspected item.
        EXPECT_EQ(owners->screens->state_store.read()->inspection_marks[9], c.damage_1 >= 5 ? 1u : 0u);
        set_damage(0, 9, 0);
        set_damage(1, 12, 0);
    }
}

TEST_F(ServiceRounds, ItemSixAndChosenItemsCostNoPenalty) {
    set_players(1);
    set_inspection(50);
    set_damage(0, 6, 9);
    EXPECT_EQ(state_store::inspect_current_player(*owners), 100u);
    set_damage(0, 7, 9);
    // The score starts at 100 and loses 50 for item 7; item 6 stays damaged and still costs
    // nothing.
    EXPECT_EQ(state_store::inspect_current_player(*owners), 50u);
    change_service([](ServiceRecord& s) { s.choices[7] = 1; });
    EXPECT_EQ(state_store::inspect_current_player(*owners), 100u);
    // The score is also stored with the event, not just returned.
    EXPECT_EQ(events().champ.inspection, 100u);
    ASSERT_TRUE(state_store::mark_inspection(*owners));
    const auto marks = owners->screens->state_store.read()->inspection_marks;
    // Item 7 is still chosen for repair here: the choice spares it the penalty but not the mark.
    EXPECT_EQ(marks[4], 1u);  // item 7: the fifth of 2, 3, 4, 5, 7
    EXPECT_EQ(marks[3], 0u);
    // Twelve marks (items up to 14) and the end word: the tyres' wear (15) has no mark.
    EXPECT_EQ(marks[12], 0xFFFFFFFFu);
    set_damage(0, 15, 9);
    ASSERT_TRUE(state_store::mark_inspection(*owners));
    // The word after the twelve marks must stay the end word even though item 15 is now damaged.
    EXPECT_EQ(owners->screens->state_store.read()->inspection_marks[12], 0xFFFFFFFFu);
    EXPECT_EQ(state_store::inspect_current_player(*owners), 50u) << "item 15 still counts in the score";
    set_players(1, 4);
    const Status refused = state_store::mark_inspection(*owners);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a current player past 3 or missing");
}

}  // namespace service_rounds_test
}  // namespace zelk::menu

namespace zelk::menu {
namespace service_driver_test {

// The rounds' service screen driver over the program's flow world takes the window's key flag in
// one exchange: a key is seen once, and the flag is clear after it.
TEST(ServiceDriver, TakeKeyClearsTheFlagAsItReadsIt) {
    test::FlowHarness h;
    flow::flow_world().take_pending_key = flow::default_flow_world().take_pending_key;
    const RoundOps ops = round_ops(h.flow);
    EXPECT_FALSE(ops.driver.take_key());
    input::press_key(*h.owners.input, 1);
    EXPECT_TRUE(ops.driver.take_key());
    // The flag itself is checked as well, since a second false answer alone would not show that it
    // was cleared.
    EXPECT_EQ(h.owners.input->pending_key.load(), 0);
    EXPECT_FALSE(ops.driver.take_key());
}

}  // namespace service_driver_test
}  // namespace zelk::menu
