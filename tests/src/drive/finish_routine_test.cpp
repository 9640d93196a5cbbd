// The finish scene on a synthetic finish table and a clock that moves 100 ms a turn: the stage
// index and its refusal, the game log's lines, the script's entries, the eased time and the
// fade, the ways the scene ends and the variables its end clears.
#include <gtest/gtest.h>

#include <algorithm>

#include "drive/finish_routine.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::drive {
namespace {

namespace fw = finish_word;

// Holds a one-car session, a small finish table and a context whose callbacks record what the
// scene does. A test changes the context or replaces callbacks, calls finish_run and reads the
// records. A replaced callback no longer records, so a test with its own init_everything has no
// "init" in events_.
class FinishRoutine : public ::testing::Test {
  protected:
    FinishRoutine() {
        test::place_race_cars(*session_, 1);
        // Stage 26 is the last entry of the table and names track 31, which the scene must pass on
        // to the race settings.
        table_.words[26] = 31;
        table_.words[2] = 5;
        // The times below are in scene seconds. The short end falls on the fade's start, so a
        // short scene is over before any fade, while the long one has a full second from the
        // fade's start to its end time.
        table_.set_f32(fw::shift, 0.5f);
        table_.set_f32(fw::end_short, 3.0f);
        table_.set_f32(fw::end_long, 4.0f);
        table_.set_f32(fw::ease_start, 1.0f);
        table_.set_f32(fw::ease_end, 2.0f);
        table_.set_f32(fw::rate_a, 2.0f);
        table_.set_f32(fw::fade_start, 3.0f);
        table_.set_f32(fw::fade_end, 3.5f);
        table_.set_f32(fw::fade_e, 10.0f);
        context_.finish_stage = 26;
        context_.finish_car = 12;
        context_.finish_ctd_carnum = -3;
        // Clock readings are divided by 1000 to give seconds, and the table's shift is multiplied
        // by 100 to give car position units.
        context_.time_scale = 1000.0f;
        context_.shift_scale = 100.0f;
        // Each reading moves the time on by 100 ms, and the scene ends by its clock. The turn
        // counts expected below hold as long as a turn reads the clock once.
        context_.clock = [this] { return now_ += 100; };
        context_.init_everything = [this] {
            events_.push_back("init");
            return ok();
        };
        context_.tidy_everything = [this] {
            events_.push_back("tidy");
            return ok();
        };
        // Called once a turn, after the eased time and the fade share have been put in the table,
        // so entry i of all three lists belongs to the same turn, at (i + 1) / 10 seconds.
        context_.camera_values = [this](const FinishCamera& c) {
            cameras_.push_back(c);
            eased_.push_back(table_.f32(fw::eased_time));
            fades_.push_back(table_.f32(fw::fade_share));
        };
    }
    // The offset counts from the start of the car blocks, which is where car 0's block begins.
    std::int32_t car0(std::size_t at) { return race::blocks_store::car_blocks_ref(*session_)->i32(at); }
    std::uint8_t running() { return *session_->finish_running.read(); }

    // The order of these members matters: context_ is built with references to the session and the
    // table, so both must be declared before it.
    std::unique_ptr<Session> session_ = session::build_session();
    FinishTable table_;
    FinishContext context_{*session_, table_};
    std::uint32_t now_ = 50000;
    std::vector<std::string> events_;
    std::vector<FinishCamera> cameras_;
    std::vector<float> eased_, fades_;
    test::GameLog log_;
};

TEST_F(FinishRoutine, RunsTheSceneToItsEndTimeAndTidies) {
    ASSERT_TRUE(finish_run(context_));
    EXPECT_EQ(session_->race.settings.read()->i32(race::settings_cell::track), 31);
    EXPECT_EQ(session_->race.settings.read()->i32(race::settings_cell::car_kind(0)), 12);
    EXPECT_EQ(car0(48), 12);
    EXPECT_EQ(car0(ctd_carnum), -3);
    EXPECT_EQ(events_, (std::vector<std::string>{"init", "tidy"}));
    // Turns at 0.1 s steps up to but not including the end time of 3.0.
    EXPECT_EQ(cameras_.size(), 29u);
    const std::string text = log_.text();
    for (const char* line : {"CALLING FINISH ROUTINE", "[morvatracknum] 31", "[morvacarnum1] 12", "[car1.ctd_carnum] -3",
                             "EXITING FINISH ROUTINE"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_LT(text.find("CALLING"), text.find("EXITING"));
    // The script sets 16 to 1 before the start, so a 0 here shows that the end of the scene
    // cleared it.
    for (std::uint32_t code : {16u, 17u, 18u, 19u}) EXPECT_EQ(race_variable(*session_, code), 0) << code;
    EXPECT_EQ(running(), 0) << "the Session's finish byte, which the level load reads";
    EXPECT_EQ(car0(1480), 6);
}

TEST_F(FinishRoutine, TheScriptAppliesInOrder) {
    // A value the script does not leave behind, so the 0 seen below must have been written by it.
    set_race_variable(*session_, 2, 9);
    // The checks sit inside the callback because the end of the scene clears part of what the
    // script set. They use EXPECT, since the ASSERT macros return nothing and cannot stand in a
    // function that returns a Status.
    context_.init_everything = [this] {
        // Seen before the start: the script has run.
        EXPECT_EQ(race_variable(*session_, 0), 2);
        EXPECT_EQ(race_variable(*session_, 2), 0);  // set twice, 0 at the end
        EXPECT_EQ(race_variable(*session_, 4), 3);
        EXPECT_EQ(race_variable(*session_, 16), 1);
        EXPECT_EQ(running(), 1);
        EXPECT_EQ(car0(524), -1);
        EXPECT_EQ(car0(60), 128);
        EXPECT_EQ(car0(52), 2);
        return ok();
    };
    ASSERT_TRUE(finish_run(context_));
    EXPECT_EQ(finish_script().size(), 34u);
}

TEST_F(FinishRoutine, TheRaceStartUpFindsTheScenesRaceInTheRacesOwnWords) {
    namespace rs = race::settings_cell;
    namespace vc = race::view_cell;
    {
        // The 7s differ from every value expected below, so a word the scene forgot to write would
        // show. The inner scope ends the write access before finish_run uses the same cells.
        auto settings = session_->race.settings.write();
        for (std::size_t at : {rs::direction, rs::lens_flare, rs::car_detail, rs::stage})
            settings->set_u32(at, 7);
        session_->race.view.write()->set_u32(vc::car_count, 4);
    }
    context_.init_everything = [this] {
        const auto settings = session_->race.settings.read();
        struct Word {
            std::size_t at;
            std::uint32_t value;
        };
        for (const Word w : {Word{rs::track, 31}, Word{rs::car_kinds, 12}, Word{rs::direction, 0},
                             Word{rs::game_mode, 3}, Word{rs::split_mode, 0}, Word{rs::lens_flare, 1}, Word{rs::car_detail, 0},
                             Word{rs::headlights, 1}, Word{rs::rally, 0}, Word{rs::stage, 0}})
            EXPECT_EQ(settings->u32(w.at), w.value) << "settings byte " << w.at;
        const auto view = session_->race.view.read();
        EXPECT_EQ(view->u32(vc::car_count), 1u);
        EXPECT_EQ(view->u32(vc::players), 1u);
        // The level load reads these same words through the owners.
        EXPECT_EQ(race::owner_shared::car_count(*session_), 1u);
        EXPECT_EQ(race::owner_shared::player_count(*session_), 1u);
        return ok();
    };
    ASSERT_TRUE(finish_run(context_));
}

TEST_F(FinishRoutine, StagePastTheTableIsRefusedAndLogged) {
    test::ProgramLines program;
    // One past the last index: the table has dwords 0 to 26. The refusal comes before
    // init_everything, so no event is recorded.
    context_.finish_stage = 27;
    Status status = finish_run(context_);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().text, finish_dword_past);
    EXPECT_EQ(program.last(), "pointers: the finish stages: dword 27, past the 27 dwords listed");
    EXPECT_TRUE(events_.empty());
}

TEST_F(FinishRoutine, ShiftsCarZeroUpByTheTable) {
    // Read before the run because the shift is relative: 0.5 from the table times the scale of 100
    // adds 50.
    const std::int32_t y = car0(220);
    ASSERT_TRUE(finish_run(context_));
    EXPECT_EQ(car0(220), y + 50);
}

TEST_F(FinishRoutine, EasedTimeRisesThenStaysFlat) {
    struct Case {
        float n, p;
    };
    // Up to 1.0 the eased time equals the time. From 1.0 to 2.0 the expected values follow n - 0.5
    // * (n - 1)^2, so 1.5 gives 1.5 - 0.125 = 1.375 and 2.0 gives 1.5, where it stays.
    for (const Case k : {Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{1.5f, 1.375f}, Case{2.0f, 1.5f}, Case{9.0f, 1.5f}})
        EXPECT_FLOAT_EQ(eased_finish_time(k.n, 1.0f, 2.0f, 0.5f), k.p) << k.n;
    // Continuous at the ease end, and never falling.
    EXPECT_FLOAT_EQ(eased_finish_time(1.9999f, 1.0f, 2.0f, 0.5f), 1.5f);
    ASSERT_TRUE(finish_run(context_));
    EXPECT_TRUE(std::is_sorted(eased_.begin(), eased_.end()));
    EXPECT_FLOAT_EQ(cameras_.back().a, 3.0f);  // the flat eased time 1.5 times the rate 2
}

TEST_F(FinishRoutine, ALongFinishFadesFromItsStart) {
    // Length 1 selects the long end time of 4.0, which leaves room for the fade.
    context_.finish_length = 1;
    ASSERT_TRUE(finish_run(context_));
    // Turns at 0.1 .. 3.9: the fade is 0 before 3.0, 0 at 3.0 itself, 1 from 3.5.
    ASSERT_EQ(fades_.size(), 39u);
    EXPECT_EQ(fades_[28], 0.0f);
    EXPECT_EQ(fades_[29], 0.0f);
    // Entry 31 is the turn at 3.2 seconds: (3.2 - 3.0) / (3.5 - 3.0) = 0.4.
    EXPECT_FLOAT_EQ(fades_[31], 0.4f);
    EXPECT_EQ(fades_.back(), 1.0f);
    EXPECT_FLOAT_EQ(cameras_.back().e, 10.0f);
    EXPECT_EQ(race_variable(*session_, 17), 0);  // set while fading, cleared at the end
}

TEST_F(FinishRoutine, AShortFinishNeverFades) {
    bool fade_on = false;
    // The switch is watched on every turn, because the end of the scene clears it and a look
    // afterwards would miss a fade.
    context_.frame_step = [&] {
        fade_on = fade_on || race_variable(*session_, 17) != 0;
        return ok();
    };
    ASSERT_TRUE(finish_run(context_));
    EXPECT_FALSE(fade_on);
    EXPECT_TRUE(std::all_of(fades_.begin(), fades_.end(), [](float f) { return f == 0.0f; }));
}

// The lengths taken are 0 and 1. The value is checked after init_everything has run, unlike the
// stage, which is refused before it.
TEST_F(FinishRoutine, FinishLengthPastTwoIsRefused) {
    context_.finish_length = 2;
    Status status = finish_run(context_);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().text, finish_length_past);
    EXPECT_EQ(events_, (std::vector<std::string>{"init"}));  // no tidy on an error
}

TEST_F(FinishRoutine, AKeyOrAPressEndsTheSceneAtTheNextTurn) {
    // Way 0 ends the scene by a key, way 1 by a press. The callbacks refer to variables of this
    // loop's body, so they must be set anew in each pass before the run.
    for (int way = 0; way < 2; ++way) {
        events_.clear();
        cameras_.clear();
        int turns = 0;
        // The count starts above zero to show that a change ends the scene, not the count itself:
        // a steady 4 lets it go on, and 5 after the third turn stops it.
        std::uint32_t presses = 4;
        context_.leave_keys = [&] { return way == 0 && turns == 3; };
        context_.press_count = [&] { return way == 1 && turns == 3 ? presses + 1 : presses; };
        context_.frame_step = [&] {
            ++turns;
            return ok();
        };
        ASSERT_TRUE(finish_run(context_));
        // The fourth turn finds the key or press before it reaches the camera, so three cameras
        // were recorded and not four.
        EXPECT_EQ(cameras_.size(), 3u) << way;
        EXPECT_EQ(events_.back(), "tidy");
    }
}

// Every race variable the finish writes reads back from its owner's cell: codes 0, 1, 3, 13 and
// the fade switch 17 from the race settings, the camera values 18 and 19 from the frame's cell.
TEST_F(FinishRoutine, EveryRaceVariableLivesInItsOwnersCell) {
    for (std::uint32_t code = 0; code <= 20; ++code) {
        // These three are switches and store 1 for any non-zero value; the other codes keep the
        // number given. As 100 + code differs for each code, reading back another code's value
        // would show.
        const bool toggle = code == 1 || code == 13 || code == 16;
        set_race_variable(*session_, code, static_cast<std::int32_t>(100 + code));
        EXPECT_EQ(race_variable(*session_, code), toggle ? 1 : static_cast<std::int32_t>(100 + code)) << code;
    }
    namespace rs = race::settings_cell;
    namespace fc = race::frame_cell;
    struct Case {
        std::uint32_t code;
        bool frame;
        std::size_t at;
    };
    for (const Case& c : {Case{0, false, rs::finish_word_0}, Case{1, false, rs::finish_flag_1},
                          Case{3, false, rs::finish_word_3}, Case{13, false, rs::finish_flag_13},
                          Case{17, false, rs::finish_fade_on}, Case{18, true, fc::camera_e}, Case{19, true, fc::camera_a}}) {
        // Read straight from the owner's cell, past race_variable, to prove where the value is
        // kept.
        const std::int32_t held = c.frame ? race::owner_frame::frame::read(*session_)->i32(c.at)
                                          : race::owner_shared::settings::read(*session_)->i32(c.at);
        EXPECT_EQ(held, race_variable(*session_, c.code)) << c.code;
    }
    set_race_variable(*session_, 21, 5);  // past the codes: nothing written
    EXPECT_EQ(race_variable(*session_, 21), 0);
}

TEST_F(FinishRoutine, RaceVariableSwitchesTakeAnyNonZero) {
    set_race_variable(*session_, 13, 7);
    set_race_variable(*session_, 14, 7);
    // A negative value counts as on too, and code 16 lands in the session's finish byte rather
    // than in a settings word.
    set_race_variable(*session_, 16, -5);
    EXPECT_EQ(race_variable(*session_, 13), 1);
    EXPECT_EQ(race_variable(*session_, 14), 7);
    EXPECT_EQ(running(), 1);
}

TEST_F(FinishRoutine, AfterTheCreditsIsTheViewCellsWordAndTheSceneClearsIt) {
    session_->race.view.write()->set_u32(race::view_cell::after_credits, 2);
    set_race_variable(*session_, 20, 5);
    EXPECT_EQ(session_->race.view.read()->i32(race::view_cell::after_credits), 5);
    context_.init_everything = [this] {
        // By now the script has run, so only a clear that comes after init_everything can leave
        // the 0 checked below.
        session_->race.view.write()->set_u32(race::view_cell::after_credits, 1);  // left by the start-up
        return ok();
    };
    ASSERT_TRUE(finish_run(context_));
    EXPECT_EQ(session_->race.view.read()->u32(race::view_cell::after_credits), 0u) << "slow motion off";
}

TEST_F(FinishRoutine, EachTurnTheCameraWorksOnCarZeroAndItsBlockTakesTheWork) {
    constexpr std::size_t camera_field = 2000;  // any field of the car the camera would move
    std::vector<std::uint32_t> currents;
    std::vector<std::int32_t> seen;
    int turn = 0;
    context_.update_camera = [&] {
        // Writes to the working copy of the current car. The value shows up in car 0's block only
        // if the scene copies it back before frame_step.
        session_->current_car.write()->set_i32(camera_field, ++turn);
        // A car the frame had made current is not the one written back.
        race::blocks_store::borrow_blocks_store_mut(*session_)->set_u32(
            race::blocks_store::word_at(race::blocks_store::current_car_word), 3);
        return ok();
    };
    context_.frame_step = [&] {
        // Must read 0 although update_camera has just left 3 there: the scene makes car 0 current
        // again before the copy, or the work would go to another car's block.
        currents.push_back(race::blocks_store::blocks_store_ref(*session_)->u32(
            race::blocks_store::word_at(race::blocks_store::current_car_word)));
        seen.push_back(car0(camera_field));
        return ok();
    };
    ASSERT_TRUE(finish_run(context_));
    ASSERT_EQ(seen.size(), 29u);
    // The first and last values match the turn numbers, so the block is brought up to date in the
    // same turn and not one turn late.
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 29);
    EXPECT_TRUE(std::all_of(currents.begin(), currents.end(), [](std::uint32_t c) { return c == 0; }));
}

}  // namespace
}  // namespace zelk::drive
