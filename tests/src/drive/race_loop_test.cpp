#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drive/race_loop.hpp"
#include "logfile/game_log.hpp"
#include "net/store.hpp"
#include "race/credits/credits_script.hpp"
#include "race_fixture.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk {
namespace {

namespace car = drive::car;

// A race in a folder of its own with the game log on, whose frames take 16 ms of the clock and
// whose quit question answers from a script (then leaves).
class RaceLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::create_directories(dir_.path() / "var");
        std::filesystem::current_path(dir_.path());
        logfile::set_log_enabled(true);
        logfile::set_log_level(1);
        logfile::set_log_indent(0);
        logfile::write_line("", true, 1);
        logfile::start_log();
        race_.hooks.show_frame = [this](drive::RaceContext&) {
            now_ += 16;
            race_.set_clock(now_);
            // A question no key answers fails its test instead of holding it for ever.
            if (++frames_ > 5000) race_.type_answer(1);
            return true;
        };
        race_.hooks.key_step = [this](drive::RaceContext& context) {
            ++turn_;
            context.input_store.key_tables.lock()->pressed.fill(0);
            if (keys_) keys_(turn_);
            return ok();
        };
        // Each question is answered by the next answer's key (yes when none is left).
        race_.hooks.prepare_question = [this](drive::RaceContext&, std::uint32_t) {
            question_turns_.push_back(turn_);
            race_.type_answer(answers_.empty() ? 1 : answers_.front());
            if (!answers_.empty()) answers_.pop_front();
            return true;
        };
    }
    void TearDown() override {
        logfile::start_log();
        std::filesystem::current_path(old_);
    }
    std::string game_log() const {
        std::ifstream file(dir_.path() / "var/logfile.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void hold_quit(bool held) {
        race_.set_car_i32(0, car::input_keys, held ? car::quit_request_bit : 0);
        race_.input.keys = held ? car::quit_request_bit : 0;
    }

    test::TempDir dir_;
    std::filesystem::path old_;
    test::RaceFixture race_;
    std::uint32_t now_ = 100000;
    int turn_ = 0;
    int frames_ = 0;
    std::function<void(int)> keys_;
    std::deque<std::int32_t> answers_;
    std::vector<int> question_turns_;
};

TEST_F(RaceLoop, ARaceRunsBetweenStartAndFinisWithTheLogOff) {
    int steps = 0;
    race_.hooks.car_physics_step = [&](drive::RaceContext& context) {
        logfile::write_line("a step", true, 1);
        if (++steps == 300) context.session.current_car.write()->set_u32(car::out_state, 1);
        return ok();
    };
    race::owner_shared::car_count.set(race_.session(), 1);
    drive::race_loop_done() = false;
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(game_log(),
              "\r\n--------------------------\r\nCALLING DOPLAYGAME - START\r\n"
              "CALLING DOPLAYGAME - FINIS\r\n--------------------------\r\n\r\n");
    EXPECT_EQ(steps, 300);
    EXPECT_TRUE(drive::race_loop_done());
    EXPECT_FALSE(race_.race.loop_running);
    EXPECT_FALSE(pacing::inputs().race_high_rate);
    EXPECT_EQ(race_.car_i32(0, car::placed_frames), 10);
}

TEST_F(RaceLoop, AnErrorEndsTheRaceWithTheLogOnAndNoFinis) {
    race_.hooks.car_physics_step = [](drive::RaceContext&) -> Status { return Error::bad_input("a broken car"); };
    const Status refused = drive::race_loop(race_.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a broken car");
    EXPECT_TRUE(logfile::log_enabled());
    EXPECT_EQ(game_log().find("FINIS"), std::string::npos);
    EXPECT_FALSE(pacing::inputs().race_high_rate);
}

TEST_F(RaceLoop, AHeldQuitRequestOpensTheQuestionOnce) {
    // Held on turns 1-3, released on 4-6, held again from 7.
    keys_ = [this](int turn) { hold_quit(turn <= 3 || turn >= 7); };
    answers_ = {-1};  // resume the first time, leave the second
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(question_turns_, (std::vector<int>{1, 7}));
    EXPECT_EQ(race_.car_i32(0, car::out_state), 0);  // left with latch 0 and countdown -1
    EXPECT_EQ(race_.car_i32(0, car::out_state_2), -1);
    EXPECT_EQ(race::owner_shared::paused(race_.session()), 0);
}

// The pause the race loop sets for the question is the race settings' pause byte, which the
// developer window's "gmpaused" row reads: 1 while the question is open, 0 once it is answered.
TEST_F(RaceLoop, TheQuestionsPauseShowsInTheDevelopersGamePausedRow) {
    const fields::SessionField* row = fields::find_row("gmpaused");
    ASSERT_NE(row, nullptr);
    const fields::WatchContext watch{race_.session()};
    std::vector<std::uint32_t> shown;
    race_.hooks.prepare_question = [&](drive::RaceContext&, std::uint32_t) {
        shown.push_back(fields::read_row(*row, watch));
        race_.type_answer(1);
        return true;
    };
    keys_ = [this](int) { hold_quit(true); };
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(shown, std::vector<std::uint32_t>{1});
    EXPECT_EQ(fields::read_row(*row, watch), 0u);
}

TEST_F(RaceLoop, AfterAResumeTheQuestionStaysShutTwoTurns) {
    // Held on turn 1, then on turn 4 (the first turn after the two shut ones, which keep the
    // latch set) and from turn 6 on, after the released turn 5.
    keys_ = [this](int turn) { hold_quit(turn == 1 || turn == 4 || turn >= 6); };
    answers_ = {-1};
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(question_turns_, (std::vector<int>{1, 6}));
}

// A pad's menu buttons answer the question through the store's menu signal before the keyboard
// is read; a signal left from before the question opened answers nothing.
TEST_F(RaceLoop, APadsSignalAnswersTheQuestionBeforeTheKeyboard) {
    keys_ = [this](int turn) {
        hold_quit(turn == 1 || turn >= 6);
        if (turn == 1) race_.input_store.menu_signal = 1;  // stale: cleared as the question opens
        if (turn > 50) race_.set_car_i32(0, car::out_state, 1);  // never reached when the answers count
    };
    race_.hooks.prepare_question = [this](drive::RaceContext&, std::uint32_t) {
        question_turns_.push_back(turn_);
        // The first time the pad's back (resume) and a typed y wait together; the y is still
        // there the second time.
        if (question_turns_.size() == 1) {
            race_.input_store.menu_signal = -1;
            race_.type_answer(1);
        }
        return true;
    };
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(question_turns_, (std::vector<int>{1, 6}));
    EXPECT_EQ(race_.car_i32(0, car::out_state_2), -1) << "the second answer leaves";
    EXPECT_EQ(race_.input_store.last_key.load(), 0) << "the typed key is taken";
}

// The typed key goes through the keyboard layout to the answer texts' first letters; a key that
// gives none of them answers nothing and the question stays open.
TEST_F(RaceLoop, TheTypedKeysAnswerByTheAnswerTextsLetters) {
    keys_ = [this](int turn) {
        hold_quit(turn == 1 || turn >= 6);
        if (turn > 50) race_.set_car_i32(0, car::out_state, 1);
    };
    int frames_asked = 0;
    race_.hooks.prepare_question = [&](drive::RaceContext&, std::uint32_t) {
        question_turns_.push_back(turn_);
        race_.input_store.last_key = question_turns_.size() == 1 ? 30 : race_.key_y;  // a: no answer
        frames_asked = 0;
        return true;
    };
    race_.hooks.show_frame = [&](drive::RaceContext&) {
        race_.set_clock(now_ += 16);
        if (race::owner_shared::paused(race_.session()) == 1 && ++frames_asked == 3) race_.type_answer(-1);
        return true;
    };
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(question_turns_, (std::vector<int>{1, 6})) << "a resumed, then left";
    EXPECT_EQ(frames_asked, 0) << "the y answered the second at once";
    EXPECT_EQ(race_.car_i32(0, car::out_state_2), -1);
}

TEST_F(RaceLoop, EscapeOpensTheQuestionWhateverTheLatch) {
    keys_ = [this](int turn) {
        hold_quit(true);
        if (turn == 2) race_.input_store.key_tables.lock()->pressed[1] = 1;
    };
    answers_ = {-1};
    ASSERT_TRUE(drive::race_loop(race_.context).ok());
    EXPECT_EQ(question_turns_, (std::vector<int>{1, 2}));
}

TEST_F(RaceLoop, TheCreditsRaceEndsOnAnythingThePlayerDoes) {
    struct Case {
        std::function<void(drive::RaceContext&)> act;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[](drive::RaceContext& c) { c.session.race.credits.write()->done = 1; },
         "drive::race_loop: the credits race ends: rolled off"},
        {[](drive::RaceContext& c) { c.input_store.menu_presses += 1; },
         "drive::race_loop: the credits race ends: a pad button"},
        {[](drive::RaceContext& c) {
             auto keys = c.input_store.key_tables.lock();
             keys->pressed[30] = 1;
             keys->down[30] = 1;
         },
         "drive::race_loop: the credits race ends: keys pressed [0x1e], down [0x1e], frame 100032"},
        {[](drive::RaceContext& c) { session::car_blocks_mut(c.session)->set_u32(car::out_state, 0); },
         "drive::race_loop: the credits race ends: every player out, frame 100032"},
    };
    for (const auto& c : cases) {
        test::RaceFixture race;
        race::blocks_store::borrow_blocks_store_mut(race.session())
            ->set_u32(race::blocks_store::word_at(race::blocks_store::credits_race_word), 1);
        // The credits start below the screen as the credits race starts them.
        race::credits::start(race.session(), 100000, 600);
        std::uint32_t now = 100000;
        race.hooks.show_frame = [&](drive::RaceContext&) {
            race.set_clock(now += 16);
            return true;
        };
        int turn = 0;
        race.hooks.key_step = [&](drive::RaceContext& context) {
            if (++turn == 3) c.act(context);
            return ok();
        };
        test::ProgramLines lines;
        ASSERT_TRUE(drive::race_loop(race.context).ok());
        EXPECT_EQ(lines.lines(), std::vector<std::string>{c.line});
    }
}

// Leaving through the quit question (latch 0, countdown -1) stops the players' cars: two cars
// below three players, else up to four; with two to four players a car that has finished (its
// finish count set) goes on (2, 2); a network race stops only this machine's car.
TEST(RaceLoopLeave, TheQuestionMarksThePlayersCars) {
    using State = std::pair<std::int32_t, std::int32_t>;
    constexpr State left{0, -1}, racing{2, 0}, finishing{2, 2};
    struct Case {
        std::uint32_t players;
        std::int32_t finished;  // a car with its finish count set, -1 none
        std::int32_t networked_slot;  // this machine's car in a network race, -1 none
        std::array<State, 5> expected;
    };
    const Case cases[] = {
        {1, -1, -1, {left, left, racing, racing, racing}},
        {1, 1, -1, {left, left, racing, racing, racing}},
        {2, 1, -1, {left, finishing, racing, racing, racing}},
        {3, -1, -1, {left, left, left, racing, racing}},
        {3, 2, -1, {left, left, finishing, racing, racing}},
        {4, 0, -1, {finishing, left, left, left, racing}},
        {2, -1, 3, {racing, racing, racing, left, racing}},
    };
    for (const Case& c : cases) {
        test::RaceFixture race(5);
        race::owner_shared::player_count.set(race.session(), c.players);
        if (c.finished >= 0) race.set_car_i32(static_cast<std::uint32_t>(c.finished), car::finish_flag, 1);
        if (c.networked_slot >= 0) {
            race.net.race_networked = 1;
            net::store::set_own_slot(race.net, static_cast<std::uint32_t>(c.networked_slot));
            race.race.viewed_car = static_cast<std::uint32_t>(c.networked_slot);
        }
        // Escape at once, and the question answered "leave".
        race.hooks.key_step = [&](drive::RaceContext& context) {
            context.input_store.key_tables.lock()->pressed[1] = 1;
            return ok();
        };
        race.hooks.prepare_question = [&](drive::RaceContext&, std::uint32_t) {
            race.type_answer(1);
            return true;
        };
        ASSERT_TRUE(drive::race_loop(race.context).ok()) << c.players;
        for (std::uint32_t k = 0; k < 5; ++k)
            EXPECT_EQ(State(race.car_i32(k, car::out_state), race.car_i32(k, car::out_state_2)), c.expected[k])
                << c.players << " players, finished " << c.finished << ", slot " << c.networked_slot << ", car " << k;
    }
}

TEST_F(RaceLoop, AViewWithoutItsCarEndsTheRace) {
    race::owner_shared::view_car_1.set(race_.session(), 0);
    const Status refused = drive::race_loop(race_.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a view's block");
}

TEST_F(RaceLoop, TheQuestionWithoutAKeyboardLayoutEndsTheRace) {
    keys_ = [this](int) { race_.input_store.key_tables.lock()->pressed[1] = 1; };
    race_.input_store.keyboard.kind = 0;
    const Status refused = drive::race_loop(race_.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no keyboard layout");
    EXPECT_EQ(race::owner_shared::paused(race_.session()), 1);
}

}  // namespace
}  // namespace zelk
