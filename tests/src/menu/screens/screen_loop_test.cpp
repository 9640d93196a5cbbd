// A screen run frame by frame on the harness: when keys are read, what a pick ends in, the
// leave question, the keys' effects, the bindings' passes and the end's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "menu/flow/leave_flags.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu_state/menu_flags.hpp"
#include "net/steam/invitations.hpp"
#include "net/store.hpp"
#include "owners/access.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu {
namespace {

using test::FrameInput;
using test::MenuScreenHarness;
using test::TestLoop;
namespace key = test::screen_key;

// The remembered choice the test loops start from (item 3 of menu 0 lit).
void light_item_three(MenuScreenHarness& h) {
    (*h.menu.screen_items_store.write())[0] = 3;
}

// A FrameEnd list that answers 1 passes over the frame's key reading. The three Escapes are fed
// but never acted on, so the run ends only when the harness has no frame left to give: three fed
// frames and a fourth "frame next" that finds none.
TEST(ScreenLoop, AFrameEndOfOneNeverReadsKeys) {
    MenuScreenHarness h;
    TestLoop loop;
    loop.add(StepSelector::FrameEnd, steps::call(StepTag::CheckMenu, &test::answer_code<1>));
    h.feed_keys({key::escape, key::escape, key::escape});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, test::frames_ran_out);
    EXPECT_EQ(h.pending.key, key::escape) << "the last frame's key was never taken";
    EXPECT_EQ(h.count("frame next"), 4u);
}

// With no FrameEnd step the list answers 0 and the frame goes on to its key. Two Downs give two
// moves and the Escape of frame 3 ends the screen. That Escape's reason equals a default
// LeaveReason, so a reason of all zeros reads as "Escape" and not as "no reason".
TEST(ScreenLoop, AFrameEndOfZeroReadsOneKeyAFrame) {
    MenuScreenHarness h;
    TestLoop loop;
    h.feed_keys({key::down, key::down, key::escape});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(h.count("move 1"), 2u);
    EXPECT_EQ(ran->frames, 3u);
    EXPECT_EQ(ran->reason, LeaveReason{});
    EXPECT_EQ(screen_end_text(*ran), "Escape; 3 frames, 0 actions");
}

TEST(ScreenLoop, AScreenWithoutItsProgramIsRefused) {
    MenuScreenHarness h;
    TestLoop loop;
    // Without bindings nothing fills the screen's program slot. The run must refuse this with an
    // error before it shows anything, where a key or a frame could no longer explain the fault.
    loop.bindings.clear();
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(ran.error().text, "a screen's function list not set");
}

// One row of the pick table: the bytes an action leaves behind and what the screen must then do.
// The rows are filled by position, so a new or moved field changes the meaning of every row.
struct PickCase {
    const char* name;
    // Selects which of the three orders of checks (0, 1 or 2) the screen goes through after an
    // action.
    std::uint8_t pick_ending;
    LoopStore after;       // the loop bytes the action leaves
    std::uint8_t event_over;
    std::uint8_t keep_screen;
    std::optional<LeaveReason> end;  // none: the screen goes on (Escape then ends it)
    // Seen through the count of "frame first": 2 when the pick sets the screen up again, 1 when it
    // leaves or goes on as it is.
    bool set_up_again;
};

// The action callback is given only the context and a number, so the case under test reaches it
// through this global. It has to be set before the run.
PickCase pick_case;

// Plays the part of a menu item's action by leaving exactly the bytes of the current case. The
// screen looks at them only after the action returns.
void pick_case_action(LoopContext& context, std::uint32_t) {
    {
        // The inner block ends this write access before set_menu_flag is handed the whole menu.
        auto loop = context.menu.loop_store.write();
        loop->ask_leave = pick_case.after.ask_leave;
        loop->leave_screen = pick_case.after.leave_screen;
        loop->event_left = pick_case.after.event_left;
    }
    set_menu_flag(MenuFlag::EventOver, context.menu, pick_case.event_over);
    context.menu.draw_work_store.write()->keep_screen = pick_case.keep_screen;
}

// The arguments go ask_leave, leave_screen, event_left, the order the table's rows are written in.
// Every other byte keeps its default.
LoopStore loop_bytes(std::uint8_t ask_leave, std::uint8_t leave_screen, std::uint8_t event_left) {
    LoopStore bytes;
    bytes.ask_leave = ask_leave;
    bytes.leave_screen = leave_screen;
    bytes.event_left = event_left;
    return bytes;
}

// Each row picks item 3 once and compares the end, the number of set-ups and the remembered
// choice. Several rows set more bytes than the one they are named after, which pins the order of
// the checks and not just their effects.
TEST(ScreenLoop, APickEndsAsItsPickEndingSays) {
    // Ending 2 looks at ask_leave, then event_over, then leave_screen: with all three set the
    // first row still ends by ask_leave, and the second sets up again although leave_screen is 1.
    // Ending 1 heeds leave_screen alone. Ending 0 puts event_over before leave_screen,
    // leave_screen before ask_leave, and keep_screen before event_left. In a LeaveReason the first
    // number is 3 for an action, the second says which byte decided, and the last is the item.
    const PickCase cases[] = {
        {"2: ask_leave", 2, loop_bytes(1, 1, 1), 1, 0, LeaveReason{3, 2, 0, 0, 3}, false},
        {"2: event_over", 2, loop_bytes(0, 1, 1), 1, 0, std::nullopt, true},
        {"2: leave_screen", 2, loop_bytes(0, 1, 1), 0, 0, LeaveReason{3, 3, 0, 0, 3}, false},
        {"2: otherwise", 2, loop_bytes(0, 0, 1), 0, 1, std::nullopt, true},
        {"1: leave_screen", 1, loop_bytes(1, 1, 0), 1, 0, LeaveReason{3, 3, 1, 0, 3}, false},
        {"1: otherwise", 1, loop_bytes(1, 0, 1), 1, 1, std::nullopt, true},
        {"0: event_over", 0, loop_bytes(1, 1, 1), 1, 0, LeaveReason{3, 1, 1, 0, 3}, false},
        {"0: leave_screen", 0, loop_bytes(1, 1, 1), 0, 0, LeaveReason{3, 3, 1, 0, 3}, false},
        {"0: keep_screen", 0, loop_bytes(0, 0, 1), 0, 1, std::nullopt, false},
        {"0: event_left", 0, loop_bytes(0, 0, 1), 0, 0, LeaveReason{3, 4, 0, 0, 3}, false},
        // An action that asks to leave (a review's "Leave") goes on to the question, as ending 2's
        // does; set up again, the screen's set-up would clear the ask and nothing would leave.
        {"0: ask_leave", 0, loop_bytes(1, 0, 0), 0, 0, LeaveReason{3, 2, 0, 0, 3}, false},
        {"0: otherwise", 0, loop_bytes(0, 0, 0), 0, 0, std::nullopt, true},
    };
    for (const PickCase& c : cases) {
        MenuScreenHarness h;
        pick_case = c;
        h.on_action = &pick_case_action;
        light_item_three(h);
        TestLoop loop;
        loop.descriptor.pick_ending = c.pick_ending;
        // Return makes the pick. Escape is used only by the rows whose screen goes on, which is
        // why their reason is the default one.
        h.feed_keys({key::enter, key::escape});
        const Result<ScreenEnd> ran = h.run(loop.ready());
        ASSERT_TRUE(ran.ok()) << c.name << ": " << ran.error().text;
        // Leaving by Escape is not an action, so the count stays at 1 in the rows that go on as
        // well.
        EXPECT_EQ(ran->actions, 1u) << c.name;
        EXPECT_TRUE(h.has("action 78")) << c.name;  // menu 0's item 3 does Nothing
        EXPECT_EQ(ran->reason, c.end.value_or(LeaveReason{})) << c.name << ": " << screen_end_text(*ran);
        EXPECT_EQ(h.count("frame first"), c.set_up_again ? 2u : 1u) << c.name;
        // The remembered choice outlives both a set-up and a leave, so the same item is lit when
        // the menu is shown again.
        EXPECT_EQ((*h.menu.screen_items_store.read())[0], 3u) << c.name;
        // A detail of 1 is the "leave_screen was 1" form: the ending has used the byte up and put
        // it back to 0. With detail 0, as in ending 2, the byte is left standing and the text says
        // "is".
        if (c.end && c.end->how == 3 && c.end->detail == 1) {
            EXPECT_EQ(h.menu.loop_store.read()->leave_screen, 0) << c.name;
        }
        // Where ending 2 passes over the event_over byte to set the screen up again, it also runs
        // loop step 0. With ask_leave set that branch is not reached, so the row is left out here.
        if (c.pick_ending == 2 && c.event_over && !c.after.ask_leave) {
            EXPECT_TRUE(h.has("step 0")) << c.name;
        }
    }
}

// A remembered choice may point past the menu's items. The pick then runs no action but still
// counts as one, and the screen goes on until Escape instead of failing.
TEST(ScreenLoop, APickWithoutAMatchingItemStillCountsAndEnds) {
    MenuScreenHarness h;
    (*h.menu.screen_items_store.write())[0] = 40;  // menu 0 has ten items
    TestLoop loop;
    h.feed_keys({key::enter, key::escape});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok());
    EXPECT_EQ(ran->actions, 1u);
    EXPECT_FALSE(h.has("action 78"));
}

// The search keeps two misses apart: a choice that no item has is an empty optional, while a walk
// longer than 255 items is an error.
TEST(ScreenLoop, AMenuWalkedPastTwoHundredAndFiftyFiveItemsHasNoEnd) {
    std::vector<ItemDef> items(300);
    for (std::size_t k = 0; k < items.size(); ++k) items[k].value = static_cast<std::uint32_t>(k + 1);
    // The values run from 1, so choice 255 sits at index 254 and is the last that can be found.
    // Choice 256 does exist at index 255, yet asking for it is the error, because the walk gives
    // up first. Choice 11 among ten items is simply not there.
    EXPECT_EQ(**find_picked_item(items, 255), 254u);
    const auto past = find_picked_item(items, 256);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a menu without an end");
    EXPECT_EQ(*find_picked_item(std::span(items).first(10), 11), std::nullopt);
}

TEST(ScreenLoop, TheEndsTextCountsFramesAndActions) {
    MenuScreenHarness h;
    light_item_three(h);
    h.on_action = [](LoopContext& context, std::uint32_t) { context.menu.loop_store.write()->leave_screen = 1; };
    TestLoop loop;
    // Eleven frames without a key, then the one with Return, make the 12 frames of the text.
    std::vector<FrameInput> frames(11);
    frames.push_back({key::enter});
    h.feed(frames);
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(screen_end_text(*ran), "after the action of item 3: leave_screen was 1; 12 frames, 1 actions");
    // Fields left out are zero. With a first number of 3 the second picks the wording: 3 names
    // leave_screen, 4 names event_left, and 0 falls back to listing the bytes, as in the last row.
    const LeaveReason texts[] = {{1}, {2}, {3, 3, 0, 0, 7}, {3, 4, 0, 0, 1}, {3, 0, 1, 0, 2}};
    const char* expected[] = {"the Escape flag was set", "a step of the screen's own",
                              "after the action of item 7: leave_screen is 1", "after the action of item 1: event_left is 1",
                              "after the action of item 2: ask_leave=0 event_over=1"};
    for (std::size_t k = 0; k < std::size(texts); ++k) EXPECT_EQ(leave_reason_text(texts[k]), expected[k]);
}

// The count of opens and set-ups of a screen.
int opened = 0, set_up = 0;
// The step callback gets only the menu owner, so the counts live in globals. QuestionLoop puts
// them back to 0, and a test reads them only after it has built one.
Status count_open(MenuOwner&) {
    ++opened;
    return ok();
}
Status count_set_up(MenuOwner&) {
    ++set_up;
    return ok();
}

// A screen with a leave question whose lists leave traces: champ_byte becomes 1 after a yes and 2
// after a no, while the two counters tell an opening from a set-up. As building one clears the
// counters, a second loop built before they are read would lose the first one's counts.
struct QuestionLoop : TestLoop {
    QuestionLoop() {
        opened = set_up = 0;
        descriptor.question = LeaveQuestion{};
        add(StepSelector::OnOpen, steps::call(StepTag::CallMenu, &count_open));
        add(StepSelector::OnSetUp, steps::call(StepTag::CallMenu, &count_set_up));
        add(StepSelector::BeforeQuestion, steps::set_flag(2, 1));  // the question screen takes letters
        add(StepSelector::QuestionYes, steps::set_champ_byte(1));
        add(StepSelector::QuestionNo, steps::set_champ_byte(2));
    }
};

// The question is a screen of its own that takes the next key from the same feed. After its yes
// the asked screen still reports reason 0, its own Escape, and not the pick made on the question
// screen.
TEST(ScreenLoop, EscapeWithAQuestionAsksItAndAYesLeaves) {
    MenuScreenHarness h;
    QuestionLoop loop;
    // Escape on the screen; Return on the question screen answers yes and picks.
    h.feed_keys({key::escape, key::enter});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_TRUE(h.has("items 89")) << "the leave question's screen ran";
    EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 1);
    EXPECT_EQ(h.menu.pages_store.read()->answer, 1);
    EXPECT_EQ(ran->reason.reason, 0);
    EXPECT_EQ(opened, 1);
}

// Opening and setting up are separate steps: a no repeats OnSetUp but not OnOpen. Anything that
// must happen once for a screen therefore belongs in OnOpen. The final champ_byte is 1 because the
// later yes overwrites the 2 of the first no.
TEST(ScreenLoop, ANoToTheQuestionSetsTheScreenUpAgainWithoutOpening) {
    MenuScreenHarness h;
    QuestionLoop loop;
    // Escape on the screen, Escape on the question screen (no), then Escape again and a yes.
    h.feed_keys({key::escape, key::escape, 0, key::escape, key::enter});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(h.count("items 89"), 2u);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(set_up, 2);
    EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 1);
}

// Here the screen leaves by its own FrameEnd code of 2, not by Escape, so ask_before_leaving does
// not turn the answer round. The yes given for the closing window stands, the QuestionYes list
// runs, and the run ends as an ordinary ScreenEnd and not as an error.
TEST(ScreenLoop, AWindowClosedWhileAQuestionIsDueAnswersYesUnshown) {
    MenuScreenHarness h;
    QuestionLoop loop;
    loop.descriptor.question->ask_when = 3;
    loop.add(StepSelector::OnOpen, steps::set_flag(3, 1));
    loop.add(StepSelector::FrameEnd, steps::call(StepTag::CheckMenu, &test::answer_code<2>));
    h.feed_keys({0});
    h.close_at_frame = 2;  // the first frame's pump
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_FALSE(h.has("items 89")) << "the question is not shown";
    EXPECT_EQ(h.menu.pages_store.read()->answer, 1);
    EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 1);
    EXPECT_EQ(h.menu.loop_store.read()->event_left, 1);
}

TEST(ScreenLoop, EscapeAskedWhileTheWindowClosesSettlesAsANoAndCloses) {
    // Escape asks the question again on its way out (ask_before_leaving), so the answer the
    // closing gives is settled to a no: the screen is set up again and its next frame closes.
    MenuScreenHarness h;
    QuestionLoop loop;
    h.feed_keys({key::escape, 0});
    h.close_at_frame = 2;
    const Result<ScreenEnd> ran = h.run(loop.ready());
    // The run ends in an error here, as the set-up after the no leads back into a frame that finds
    // the window closed. A champ_byte of 2 shows that the QuestionNo list did run before that.
    ASSERT_FALSE(ran.ok());
    EXPECT_TRUE(h.has("closed"));
    EXPECT_FALSE(h.has("items 89"));
    EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 2);
}

// Without a question there is nothing to answer: the closing ends the run with an error, and no
// ScreenEnd comes back for the caller to act on.
TEST(ScreenLoop, AWindowClosedBetweenFramesTakesTheClosingPath) {
    MenuScreenHarness h;
    TestLoop loop;
    h.feed_keys({0, 0, 0});
    h.close_at_frame = 2;
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_FALSE(ran.ok());
    EXPECT_TRUE(h.has("closed"));
}

// Settling turns the question's answer into the asked screen's leave bytes. A standing
// ask_before_leaving turns a yes into a no and clears both bytes. A plain yes sets both to 1. A
// plain no leaves them as they were. In each case ask_before_leaving ends at 0, so it cannot
// affect the next question.
TEST(LeaveFlags, SettledByTheQuestionsOutcome) {
    struct Case {
        std::uint8_t ask_before_leaving, answer;
        std::uint8_t answer_after, event_left, leave_screen;
    };
    const Case cases[] = {{1, 1, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 0, 0, 7, 7}};
    for (const Case& c : cases) {
        const auto owner = build_menu_owner();
        owner->captions_store.write()->ask_before_leaving = c.ask_before_leaving;
        // A value other than 0 and 1, so that the 0 read back can only come from clear_leave_code.
        owner->pages_store.write()->answer = 5;
        flow::clear_leave_code(*owner);
        EXPECT_EQ(owner->pages_store.read()->answer, 0);
        owner->pages_store.write()->answer = c.answer;
        // The 7 tells a byte that was not touched from one that was written: the first row expects
        // 0, the last expects the 7 to survive.
        owner->loop_store.write()->event_left = 7;
        owner->loop_store.write()->leave_screen = 7;
        flow::settle_leave_flags(*owner);
        EXPECT_EQ(owner->pages_store.read()->answer, c.answer_after);
        EXPECT_EQ(owner->loop_store.read()->event_left, c.event_left);
        EXPECT_EQ(owner->loop_store.read()->leave_screen, c.leave_screen);
        EXPECT_EQ(owner->captions_store.read()->ask_before_leaving, 0);
    }
}

// Flag 2, set when the screen opens, puts it in text entry. One Return then both ends the entry
// with answer 1 and makes the pick. No action is hooked in here, so the leave_screen that ends the
// screen comes from the entry itself.
TEST(ScreenLoop, ReturnInATextEntryEndsItAndPicksInOneStep) {
    MenuScreenHarness h;
    light_item_three(h);
    TestLoop loop;
    loop.add(StepSelector::OnOpen, steps::set_flag(2, 1));
    h.feed_keys({key::enter});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(h.menu.pages_store.read()->answer, 1);
    EXPECT_EQ(ran->actions, 1u);
    EXPECT_EQ(leave_reason_text(ran->reason), "after the action of item 3: leave_screen was 1");
    EXPECT_TRUE(h.has("sound 2"));
}

// What a synthetic keyboard layout answers for every key.
std::int32_t layout_answer = 0;
// The key is ignored, so the Escape that follows a letter gets the same layout answer. In the rows
// that go on that answer is 2 or 0, or the flag is off, and Escape still reaches the key table.
std::int32_t answer_as_set(std::uint8_t) { return layout_answer; }

// A key the layout answers yes or no (or a text character of 0xFFFFFFFF, a no) ends the screen in
// the step it is typed, as Return on the lit item does: the words the answer set are the pick's,
// never cleared first by the next frame's input step. The third answer and none go on to the key
// table, as does every letter while the screen takes no question keys.
TEST(ScreenLoop, ATypedAnswerEndsTheScreenInTheStepItIsTyped) {
    struct Case {
        const char* name;
        bool question_keys;
        std::int32_t layout;
        std::uint32_t text;
        std::optional<std::uint8_t> answer;  // none: the screen goes on (Escape then ends it)
    };
    // The layout's 1 is a yes, -1 a no, 2 the third answer and 0 none. In the 0xFFFFFFFF row the
    // layout says yes but the answer is 0, so the text character goes before the layout. The last
    // row has a yes from the layout that must be ignored, because flag 2 is not set.
    const Case cases[] = {
        {"yes", true, 1, 'y', 1},
        {"no", true, -1, 'n', 0},
        {"the third answer", true, 2, 'a', std::nullopt},
        {"no answer", true, 0, 'q', std::nullopt},
        {"a text character of 0xFFFFFFFF", true, 1, 0xFFFFFFFFu, 0},
        {"no question keys", false, 1, 'y', std::nullopt},
    };
    for (const Case& c : cases) {
        test::ProgramLog log;
        MenuScreenHarness h;
        light_item_three(h);
        layout_answer = c.layout;
        h.answer_of = &answer_as_set;
        // The answer and event_left start at 7, a value no answer writes, so the checks below can
        // tell a written word from an untouched one.
        h.menu.pages_store.write()->answer = 7;
        h.menu.loop_store.write()->event_left = 7;
        TestLoop loop;
        if (c.question_keys) loop.add(StepSelector::OnOpen, steps::set_flag(2, 1));
        // Escape (answered as the letter is) ends the screens that go on.
        h.feed({{key::y, c.text}, {key::escape}});
        const Result<ScreenEnd> ran = h.run(loop.ready());
        ASSERT_TRUE(ran.ok()) << c.name << ": " << ran.error().text;
        const auto lines = log.lines();
        // The key is logged as taken in every row, whether it becomes an answer or goes on to the
        // key table.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "menu::test_loop: key 21 taken, item 3"), lines.end())
            << c.name;
        if (c.answer) {
            // A no ends this screen just as a yes does. What leaves is the screen that took the
            // letter, and the answer alone carries the yes or no onwards.
            EXPECT_EQ(leave_reason_text(ran->reason), "after the action of item 3: leave_screen was 1") << c.name;
            EXPECT_EQ(ran->frames, 1u) << c.name;
            EXPECT_EQ(ran->actions, 1u) << c.name;
            EXPECT_TRUE(h.has("sound 2")) << c.name;
            EXPECT_EQ(h.menu.pages_store.read()->answer, *c.answer) << c.name;
            EXPECT_EQ(h.menu.loop_store.read()->event_left, 0) << c.name;
            // The pick clears it, so that the question's settling takes the answer as given.
            EXPECT_EQ(h.menu.captions_store.read()->ask_before_leaving, 0) << c.name;
        } else {
            // The letter changed nothing: it took up the first frame, both words still hold 7, and
            // the Escape of frame 2 ended the screen without an action.
            EXPECT_EQ(ran->reason, LeaveReason{}) << c.name << ": " << screen_end_text(*ran);
            EXPECT_EQ(ran->frames, 2u) << c.name;
            EXPECT_EQ(ran->actions, 0u) << c.name;
            EXPECT_EQ(h.menu.pages_store.read()->answer, 7) << c.name;
            EXPECT_EQ(h.menu.loop_store.read()->event_left, 7) << c.name;
        }
    }
}

// The leave question answered with its letters: "y" leaves the screen asked about, "n" sets it
// up again, a question's own Escape still answers no.
TEST(ScreenLoop, TheLeaveQuestionTakesItsLetters) {
    {
        MenuScreenHarness h;
        QuestionLoop loop;
        h.feed_keys({key::escape, key::y});
        const Result<ScreenEnd> ran = h.run(loop.ready());
        ASSERT_TRUE(ran.ok()) << ran.error().text;
        EXPECT_EQ(h.count("items 89"), 1u);
        EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 1) << "the question's yes";
        EXPECT_EQ(h.menu.pages_store.read()->answer, 1);
        EXPECT_EQ(h.menu.loop_store.read()->event_left, 1);
        EXPECT_EQ(ran->reason.reason, 0);
    }
    MenuScreenHarness h;
    QuestionLoop loop;
    // The keys go in pairs, Escape to ask and then an answer: n is a no, Escape is a no, y is a
    // yes. That makes three question screens and, with the first set-up, 1 + 2 = 3 set-ups.
    h.feed_keys({key::escape, key::n, key::escape, key::escape, key::escape, key::y});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(h.count("items 89"), 3u);
    EXPECT_EQ(set_up, 3) << "each no set the screen up again";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 1);
}

// Even Return, which needs no letter looked up, is refused in text entry when there is no layout.
// The run ends with an error and does not quietly treat the key as a plain pick.
TEST(ScreenLoop, TextEntryWithoutAKeyboardLayoutIsRefused) {
    MenuScreenHarness h;
    h.keyboard_layout = false;
    TestLoop loop;
    loop.add(StepSelector::OnOpen, steps::set_flag(2, 1));
    h.feed_keys({key::enter});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, "no keyboard layout");
}

// A pick whose action runs a screen of its own, whose last pick kept its screen (keep_screen
// left 1), goes on without a set-up: it writes its "takes keys" line again all the same, as a
// walk waiting for it to take keys again reads. A kept pick that ran no screen writes none.
bool action_runs_a_screen = false;
// The nested screen runs on the caller's context, so it takes its keys from the same feed and its
// frames land in the same record. keep_screen is written last, after the nested run, because that
// byte is what the outer screen looks at when the action returns.
void keep_after_action(LoopContext& context, std::uint32_t) {
    if (action_runs_a_screen) {
        TestLoop nested;
        ScreenState state = screen_state(nested.ready(), context);
        const Result<ScreenEnd> ran = run_screen(screen_options(nested.descriptor), state);
        EXPECT_TRUE(ran.ok());
    }
    context.menu.draw_work_store.write()->keep_screen = 1;
}

TEST(ScreenLoop, AKeptScreenBackFromAnotherTakesKeysAgain) {
    for (const bool runs : {true, false}) {
        test::ProgramLog log;
        MenuScreenHarness h;
        light_item_three(h);
        action_runs_a_screen = runs;
        h.on_action = &keep_after_action;
        TestLoop loop;
        // Return picks; Escape leaves the action's screen when there is one; Escape leaves.
        if (runs) h.feed_keys({key::enter, key::escape, key::escape});
        else h.feed_keys({key::enter, key::escape});
        const Result<ScreenEnd> ran = h.run(loop.ready());
        ASSERT_TRUE(ran.ok()) << ran.error().text;
        EXPECT_EQ(ran->reason, LeaveReason{}) << screen_end_text(*ran);
        // The second "frame first" belongs to the nested screen's own set-up. The outer screen has
        // one in both rounds.
        EXPECT_EQ(h.count("frame first"), runs ? 2u : 1u) << "the screen was not set up again";
        const auto lines = log.lines();
        // With a nested screen the line comes three times: the outer screen's start, the nested
        // one's start and the outer screen's return. Without one it comes only at the start.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "menu::test_loop: takes keys"), runs ? 3 : 1) << runs;
    }
}

// One key is fed to a frame, and the clock starts at 1,000 and goes up by 10 a frame, so key_time
// tells which frame last set it. The loop is shared by both runs, while each has a fresh harness
// and so fresh stores.
TEST(ScreenLoop, KeysAndTheirEffects) {
    TestLoop loop;
    {
    MenuScreenHarness h;
    h.feed_keys({key::t, key::d, key::left_alt, key::keypad_0, key::right, key::left, key::up, key::t, key::escape});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok());
    EXPECT_EQ(h.menu.events.value.time_credit, 0u) << "no credit without cheat bit 6";
    EXPECT_EQ(h.menu.loop_store.read()->d_toggle, 0);
    EXPECT_TRUE(h.has("screenshot"));
    // Right, Left and Up give one move each. The sum checks that none is lost, without saying
    // which key gives which move.
    EXPECT_EQ(h.count("move 2") + h.count("move 3") + h.count("move 0"), 3u);
    // Left Alt came in frame 3 and keeps the key time of frame 2's D; the last T set it again.
    EXPECT_EQ(h.menu.champ_store.read()->key_time, 1'000u + 8 * 10);
    }
    MenuScreenHarness again;
    // With cheat bit 6 set the two Ts are worth 60 each, 120 in all. The D in frame 3 is the last
    // key to set the key time, 1,000 + 3 * 10. Neither left Alt nor the closing Escape moves it.
    again.owners.players->cheats.value.bits = 1u << 6;
    again.feed_keys({key::t, key::t, key::d, key::left_alt, key::escape});
    ASSERT_TRUE(again.run(loop.ready()).ok());
    EXPECT_EQ(again.menu.events.value.time_credit, 120u);
    EXPECT_EQ(again.menu.loop_store.read()->d_toggle, 0);
    EXPECT_EQ(again.menu.champ_store.read()->key_time, 1'000u + 3 * 10) << "left Alt leaves the key time";
}

// poll_idle returns the milliseconds since the last key and sets the idle and blink bytes from
// them. The limit is exact: 299,999 is not idle yet, 300,000 is. It also copies the clock it read
// to the screen clock.
TEST(ScreenLoop, IdleAfterMoreThanFiveMinutesWithoutAKey) {
    MenuScreenHarness h;
    h.clock = 400'000;
    for (const std::uint32_t d : {299'999u, 300'000u}) {
        h.menu.champ_store.write()->key_time = h.clock - d;
        EXPECT_EQ(poll_idle(h.context), d);
        EXPECT_EQ(h.menu.loop_store.read()->idle, d > 299'999 ? 1 : 0) << d;
        EXPECT_EQ(h.owners.system->screen_clock.frame_clock, h.clock);
    }
    h.menu.champ_store.write()->key_time = h.clock - 256;
    poll_idle(h.context);
    EXPECT_EQ(h.menu.draw_work_store.read()->blink_fast, 0);
    h.menu.champ_store.write()->key_time = h.clock - 512;
    poll_idle(h.context);
    EXPECT_EQ(h.menu.draw_work_store.read()->blink_fast, 1);
    // The time since the last key is still 512, which gave a fast blink just before, so the 0
    // comes from no_blink alone.
    h.menu.entry_store.write()->no_blink = 1;
    poll_idle(h.context);
    EXPECT_EQ(h.menu.draw_work_store.read()->blink_fast, 0);
}

// The scene slot as each frame's early steps see it, and the set-up slot.
std::vector<std::uint32_t> scene_slots;
// Records the scene slot and wipes the set-up slot. The wipe makes a second store visible: if a
// later frame wrote the Setup binding again, the slot would not be 0 at the end. Returning 0 lets
// the frame go on.
Result<std::uint8_t> note_scene_slot(InlineSection<FlowStore>& flow) {
    auto store = flow.write();
    scene_slots.push_back(store->programs[static_cast<std::size_t>(ProgramSlot::Scene)]);
    store->programs[static_cast<std::size_t>(ProgramSlot::Setup)] = 0;
    return std::uint8_t{0};
}

// The plain bindings are stored at each frame, before its early steps. The later bindings go over
// them in the first frame only, so the scene slot reads 9, then 5, then 5. A binding whose last
// number is 1 is run at the set-up and left out of the stores of later frames.
TEST(ScreenLoop, EveryFrameStoresTheBindingsAndTheLaterBindingsOnce) {
    MenuScreenHarness h;
    TestLoop loop;
    loop.bindings = {{ProgramSlot::Spare, program_key(0), 0},
                     {ProgramSlot::Screen, program_key(2), 0},
                     {ProgramSlot::Setup, program_key(7), 1},
                     {ProgramSlot::Scene, program_key(5), 0}};
    const std::vector<ProgramBinding> later{{ProgramSlot::Scene, program_key(9), 0}};
    loop.descriptor.later_bindings = later;
    scene_slots.clear();
    loop.add(StepSelector::FrameEarly, steps::call(StepTag::CheckFlow, &note_scene_slot));
    h.feed_keys({0, 0, key::escape});
    ASSERT_TRUE(h.run(loop.ready()).ok());
    EXPECT_EQ(scene_slots, (std::vector<std::uint32_t>{program_slot_value(program_key(9)),
                                                        program_slot_value(program_key(5)),
                                                        program_slot_value(program_key(5))}));
    EXPECT_EQ(h.count("program 7/0"), 1u) << "the run-now program runs at the set-up alone";
    EXPECT_EQ(h.menu.flow_store.read()->programs[static_cast<std::size_t>(ProgramSlot::Setup)], 0u)
        << "a run-now binding is not stored again";
    EXPECT_EQ(h.menu.loop_store.read()->current_menu, 1u);
}

// Two ways for steps to end a screen without a key. A code of 2 from FrameBegin leaves before any
// frame is counted, hence reason 2 and 0 frames with an empty feed.
TEST(ScreenLoop, AStepListsCodesSteerTheScreen) {
    {
    MenuScreenHarness h;
    TestLoop loop;
    loop.add(StepSelector::FrameBegin, steps::call(StepTag::CheckMenu, &test::answer_code<2>));
    h.feed_keys({});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(ran->reason.reason, 2);
    EXPECT_EQ(ran->frames, 0u);
    }
    MenuScreenHarness again;
    TestLoop on_request;
    on_request.descriptor.leave_on_request = true;
    // The flag is set in the first frame, after the point where a leave request is looked for. The
    // second frame finds it and leaves, so two frames count, and the reason is 1, the flag, not 0,
    // the Escape key.
    on_request.add(StepSelector::FrameBeforeDraw, steps::set_flag(0, 1));
    again.feed_keys({0, 0});
    const Result<ScreenEnd> left = again.run(on_request.ready());
    ASSERT_TRUE(left.ok());
    EXPECT_EQ(left->reason.reason, 1);
    EXPECT_EQ(left->frames, 2u);
}

}  // namespace
}  // namespace zelk::menu

namespace zelk::menu {
namespace {

using test::MenuScreenHarness;
using test::TestLoop;
namespace key = test::screen_key;

std::uint32_t depth_during_action = 0;
void note_depth(LoopContext&, std::uint32_t) {
    depth_during_action = menu_depth().load();
}

// The depth goes up only when the menu shown is the main menu. The loop shows menu 0, so a main
// menu of 0 gives depth 1 during the action and a main menu of 5 gives 0. Afterwards it must be
// back at 0, or later screens would count as nested.
TEST(ScreenPick, AMainMenuPickRunsWithTheMenuDepthRaised) {
    for (const std::uint16_t main : {std::uint16_t{5}, std::uint16_t{0}}) {
        MenuScreenHarness h;
        (*h.menu.screen_items_store.write())[0] = 3;
        h.menu.menu_numbers[main_menu_field] = main;
        h.on_action = &note_depth;
        // A depth the loop does not reach here, so a run in which the action is never called fails
        // the check.
        depth_during_action = 99;
        TestLoop loop;  // shows menu 0
        h.feed_keys({key::enter, key::escape});
        ASSERT_TRUE(h.run(loop.ready()).ok());
        EXPECT_EQ(depth_during_action, main == 0 ? 1u : 0u) << "main menu " << main;
        EXPECT_EQ(menu_depth().load(), 0u);
    }
}

// A waiting invitation is followed without any key: the first frame has none, and still one action
// is counted. Following it empties the slot. With invitation_allowed off the screen must leave the
// slot as it is, for another screen to take.
TEST(ScreenPick, APendingInvitationIsFollowedThroughTheLobby) {
    test::ProgramLog log;
    {
        MenuScreenHarness h;
        Invitation invitation;
        invitation.tag = 0;
        invitation.payload[0] = 7;
        post_invitation(invitation);
        TestLoop loop;
        h.feed_keys({0, key::escape});
        const Result<ScreenEnd> ran = h.run(loop.ready());
        ASSERT_TRUE(ran.ok()) << ran.error().text;
        EXPECT_TRUE(h.has("lobby 2"));
        EXPECT_FALSE(h.has("action 78")) << "the invitation takes the pick's place";
        EXPECT_EQ(ran->actions, 1u);
        EXPECT_FALSE(take_invitation()) << "the slot is empty again";
    }
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "menu: an invitation to a network game is followed"), lines.end());

    MenuScreenHarness h;
    Invitation invitation;
    invitation.tag = 0;
    post_invitation(invitation);
    TestLoop loop;
    loop.descriptor.invitation_allowed = false;
    h.feed_keys({0, key::escape});
    ASSERT_TRUE(h.run(loop.ready()).ok());
    EXPECT_FALSE(h.has("lobby 2"));
    // Taking it also empties the slot, which outlives this harness, so the next test does not
    // start with an invitation waiting.
    EXPECT_TRUE(take_invitation()) << "left for a screen that takes it";
}

// There are two slots, the network binding's and the menus' own. The hand-over moves the
// invitation already waiting and has later ones passed on as they come, so the order of the calls
// here is the point of the test.
TEST(ScreenPick, AnInvitationFollowedInTheSteamClientReachesTheLobby) {
    // One waits from before the network's start-up, one comes after it: both reach the menus.
    const net::JoinRequest early = net::steam_join_request(0x0102030405060708u);
    const net::JoinRequest later = net::steam_join_request(0x1112131415161718u);
    net::offer_invitation(early);
    net::steam::hand_invitations_to_front_end();
    // Taken before the next one is offered, so the two are seen one at a time and the screen below
    // can only meet the later one.
    const std::optional<Invitation> first = take_invitation();
    net::offer_invitation(later);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tag, net::steam::steam_lobby_invitation);
    EXPECT_EQ(first->payload, early.address) << "the lobby's session, then the Steam connection's id";
    EXPECT_FALSE(net::take_invitation()) << "the binding's own slot keeps nothing";

    MenuScreenHarness h;
    TestLoop loop;
    h.feed_keys({0, key::escape});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    // The sink is global. It is cleared before the checks that follow, since a failing ASSERT
    // returns from the test at once and would leave it set for the tests after.
    net::set_invitation_sink(nullptr);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_TRUE(h.has("lobby 2"));
    EXPECT_FALSE(take_invitation()) << "the screen took the later one";
}

// The answer is read from the owners at each call and not fixed when the screen world is made: the
// same program says no, then yes once race_networked is 1.
TEST(ScreenPick, ANetworkGameIsASessionOpenInTheNetStore) {
    MenuScreenHarness h;
    const ScreenWorld program = default_screen_world();
    EXPECT_FALSE(program.network_game(h.owners));
    h.owners.network->race_networked.store(1);
    EXPECT_TRUE(program.network_game(h.owners));
    h.owners.network->race_networked.store(0);
}

}  // namespace
}  // namespace zelk::menu
