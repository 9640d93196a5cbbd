// The flow screens on the harness's clock and pending keys: the intro's two waits and its keys,
// the leave question and its settling, the wait screen's key, the picture that is not shown, and
// the race's carried word taken back after a race.
#include "menu/flow/flow_screens.hpp"

#include <gtest/gtest.h>

#include "menu/flow/leave_flags.hpp"
#include "menu/flow/run_step.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::flow {
namespace {

using Leave = std::array<std::uint8_t, 4>;  // leave_code, backed_out, leave_confirmed, went_back

// Goes through run_step, so the trace starts with step 11 itself; a test that needs the bare
// screen calls intro_screen.
StepResult intro(test::FlowHarness& h) { return run_step(h.flow, FlowStep{11}); }

TEST(IntroScreen, ItLastsThreeSecondsAndThenUntilTheSpeechEnds) {
    struct Case {
        std::uint32_t speech_reads;
        // Each speech read adds 10 ms to the three seconds: 40 reads give 3000 + 400 = 3400 at
        // least, with 20 ms of slack above.
        std::uint32_t least, most;  // ms of the clock the intro took
    } cases[] = {{0, 3000, 3020}, {1, 3010, 3030}, {40, 3400, 3420}};
    for (const Case& c : cases) {
        test::FlowHarness h;
        h.speech_reads = c.speech_reads;
        const std::uint32_t start = h.screen.clock;
        ASSERT_TRUE(intro(h).ok());
        const std::uint32_t took = h.screen.clock - start;
        EXPECT_GE(took, c.least) << c.speech_reads;
        EXPECT_LE(took, c.most) << c.speech_reads;
        EXPECT_EQ(h.only("speech"), std::vector<std::string>{"speech 10158 64"});
        EXPECT_EQ(h.count("picture first"), 1u);
        EXPECT_FALSE(h.has("stop speech"));
        // The waits sleep in whole slices, so the pumps can be worked out from the time slept.
        EXPECT_EQ(h.screen.slept % wait_slice_ms, 0u);
        EXPECT_EQ(h.screen.pumps, h.screen.slept / wait_slice_ms + 1);  // every turn, and step 79's
    }
}

TEST(IntroScreen, AnyOtherKeyStopsTheSpeechAndEndsIt) {
    test::FlowHarness h;
    h.speech_reads = 1000;
    // A 0 is a turn without a key. The speech would last for 1000 reads, so an end within 100 ms
    // can only come from the key.
    h.keys = {5, 0, 0, 7};  // the first is taken and dropped before the waits; 7 comes on turn 3
    const std::uint32_t start = h.screen.clock;
    ASSERT_TRUE(intro(h).ok());
    EXPECT_LT(h.screen.clock - start, 100u);
    EXPECT_EQ(h.count("stop speech"), 1u);
    EXPECT_FALSE(h.has("loop 30"));
    EXPECT_EQ(h.trace.back(), "stop speech");
}

TEST(IntroScreen, KeyOneAsksToLeaveAndStayingPlaysItAgain) {
    test::FlowHarness h;
    h.keys = {0, 0, 1};
    h.loops[30].push_back({.leave_code = 0});
    ASSERT_TRUE(intro(h).ok());
    EXPECT_EQ(h.count("speech 10158 64"), 2u);
    EXPECT_EQ(h.count("picture first"), 2u);
    // The prefix picks out steps 75 to 79. Step 77 stands once, between the two showings, and the
    // second showing repeats all four steps of the first.
    EXPECT_EQ(h.only("step 7"), (std::vector<std::string>{"step 75", "step 76", "step 78", "step 79", "step 77",
                                                            "step 75", "step 76", "step 78", "step 79"}));
    EXPECT_EQ(h.count("loop 30"), 1u);
    EXPECT_EQ(h.leave_variables(), (Leave{0, 0, 0, 0}));
}

TEST(IntroScreen, KeyOneAnsweredWithLeaveStopsTheSpeechAgainAndEnds) {
    test::FlowHarness h;
    h.speech_reads = 1000;
    h.keys = {0, 1};
    h.loops[30].push_back({.leave_code = 1});
    ASSERT_TRUE(intro(h).ok());
    EXPECT_EQ(h.count("speech 10158 64"), 1u);
    EXPECT_EQ(h.count("stop speech"), 2u);
    // The script set leave_code alone; the settling added leave_confirmed and went_back.
    EXPECT_EQ(h.leave_variables(), (Leave{1, 0, 1, 1}));
}

TEST(IntroScreen, TheQuitFlagStopsTheWaitsAndAResumedGameSkipsIt) {
    {
        test::FlowHarness h;
        h.speech_reads = 1000;
        // Without the flag the intro would take at least 3000 ms, so 20 ms shows that both waits
        // look at it.
        h.owners.system->window.quit.store(1);
        const std::uint32_t start = h.screen.clock;
        ASSERT_TRUE(intro(h).ok());
        EXPECT_LE(h.screen.clock - start, 20u);
    }
    test::FlowHarness resumed;
    system::owner::write(resumed.menu.events, [](EventStore& e) { e.resumed = 1; });
    ASSERT_TRUE(intro(resumed).ok());
    // Step 11 is the whole trace: a resumed game gets no picture, no speech and no inner steps.
    EXPECT_EQ(resumed.trace, std::vector<std::string>{"step 11"});
}

TEST(IntroScreen, ItsOwnContextStartsAfreshAndHandsBackItsRefusals) {
    {
        test::FlowHarness h;
        // The screen works on a context of its own, so the caller's carry must still be 3 after
        // the refusal.
        h.flow.carry = 3;
        h.picture_error = Error::bad_input("the picture refused");
        EXPECT_EQ(intro_screen(h.flow).error().text, "the picture refused");
        EXPECT_EQ(h.flow.carry, 3);
    }

    test::FlowHarness missing;
    // A nonzero mark makes the picture count as not shown, which the intro hands back as a fatal
    // error.
    missing.picture_mark = 1;
    const StepResult unshown = intro(missing);
    EXPECT_EQ(unshown.error(), Error::fatal(picture_not_shown, ""));
}

TEST(LeaveQuestion, TheQuitFlagAnswersLeaveWithoutTheLoop) {
    test::FlowHarness h;
    h.owners.system->window.quit.store(1);
    ASSERT_TRUE(run_step(h.flow, FlowStep{80}).ok());
    EXPECT_FALSE(h.has("loop 30"));
    // The variables end up just as if the player had answered leave.
    EXPECT_EQ(h.leave_variables(), (Leave{1, 0, 1, 1}));
}

TEST(LeaveQuestion, TheAnswerSettlesTheLeaveVariables) {
    // Code 1 without a back-out is the one answer that settles to 1. Code 0 leaves the other flags
    // as they were, code 2 clears everything, and backed_out overrules code 1, so the last row
    // ends in zeros.
    struct Case {
        test::LoopScript answer;
        Leave after;
        std::uint8_t settled;
    } cases[] = {
        {{.leave_code = 1}, {1, 0, 1, 1}, 1},
        {{.leave_code = 0, .leave_confirmed = 1, .went_back = 1}, {0, 0, 1, 1}, 0},
        {{.leave_code = 2}, {0, 0, 0, 0}, 0},
        {{.leave_code = 1, .backed_out = 1, .leave_confirmed = 1, .went_back = 1}, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        test::FlowHarness h;
        h.set_leave_variables({.leave_code = 1});  // cleared before the question
        h.loops[30].push_back(c.answer);
        ASSERT_TRUE(ask_to_leave(h.flow).ok());
        EXPECT_EQ(h.leave_variables(), c.after);
        // The same answer is put back and settled directly, because ask_to_leave doesn't show the
        // value that settling returns.
        h.set_leave_variables(c.answer);
        EXPECT_EQ(settle_leave_flags(h.menu), c.settled);
    }
    // The loop's failure is the step's, after the settling.
    test::FlowHarness h;
    // The failing loop also sets a leave code, so the variables checked below prove that settling
    // ran before the error was returned.
    h.loops[30].push_back({.leave_code = 1, .error = Error::recoverable("back to the main menu")});
    EXPECT_EQ(ask_to_leave(h.flow).error().kind, ErrorKind::Recoverable);
    EXPECT_EQ(h.leave_variables(), (Leave{1, 0, 1, 1}));
}

TEST(WaitScreen, ItPresentsThePictureUntilAKeyAndGivesTheKeyTakenAfter) {
    {
        test::FlowHarness h;
        // The two zeros and the 5 make three turns, hence three of step 79. The 5 ends the wait
        // and is dropped; the 7 taken after it is the result.
        h.keys = {0, 0, 5, 7};
        const StepResult waited = wait_screen(h.flow);
        ASSERT_TRUE(waited.ok());
        EXPECT_EQ(*waited, 7);
        EXPECT_EQ(h.count("picture second"), 1u);
        EXPECT_EQ(h.count("step 79"), 3u);
    }

    test::FlowHarness none;
    none.keys = {4};
    // The 4 ended the wait and no key was left to take, so the result is 0.
    EXPECT_EQ(*wait_screen(none.flow), 0);
}

TEST(WaitScreen, KeyOneAsksAndStayingShowsThePictureAgain) {
    {
        test::FlowHarness h;
        // Key 1 asks, and staying starts the wait again; 6 then ends it and 2 is the result.
        h.keys = {1, 6, 2};
        h.loops[30].push_back({.leave_code = 0});
        EXPECT_EQ(*wait_screen(h.flow), 2);
        EXPECT_EQ(h.count("picture second"), 2u);
        EXPECT_EQ(h.count("loop 30"), 1u);
    }

    test::FlowHarness leaving;
    leaving.keys = {1};
    leaving.loops[30].push_back({.leave_code = 1});
    // Leaving gives 0, the same as no key, so a caller has to look at the leave variables to tell
    // the two apart.
    EXPECT_EQ(*wait_screen(leaving.flow), 0);
    EXPECT_EQ(leaving.count("picture second"), 1u);
    EXPECT_EQ(leaving.leave_variables(), (Leave{1, 0, 1, 1}));
}

TEST(WaitScreen, TheQuitFlagEndsTheWait) {
    test::FlowHarness h;
    h.owners.system->window.quit.store(1);
    EXPECT_EQ(*wait_screen(h.flow), 0);
    // The picture is still presented once before the flag ends the wait.
    EXPECT_EQ(h.count("step 79"), 1u);
}

TEST(FlowPicture, APendingRefusalComesFirstAndAPictureNotShownIsFatal) {
    test::FlowHarness h;
    // The pending refusal is reported before the picture is tried, and that call uses it up: the
    // next one reports its own error.
    h.flow.leave_pending("a refusal left by a variable");
    EXPECT_EQ(show_flow_picture(h.flow, false).error().text, "a refusal left by a variable");
    EXPECT_FALSE(h.has("picture first"));
    h.picture_mark = 1;
    const StepResult unshown = show_flow_picture(h.flow, true);
    EXPECT_EQ(unshown.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(unshown.error().code, picture_not_shown);
    EXPECT_EQ(unshown.error().text, "");
    // The mark is put back so that the empty picture buffer is the only cause left for the last
    // refusal.
    h.picture_mark = 0;
    h.owners.picture->gfx.picture_buffer = 0;
    EXPECT_EQ(show_flow_picture(h.flow, false).error().text, "no picture buffer");
}

}  // namespace
}  // namespace zelk::menu::flow
