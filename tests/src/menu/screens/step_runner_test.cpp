// The step lists of a screen: each tag's effect, the codes that end a list, the fatal step and
// the picture step's refusal.
#include <gtest/gtest.h>

#include <bit>

#include "menu/screen/menu_words.hpp"
#include "menu/screen/step_runner.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu {
namespace {

using test::MenuScreenHarness;

// Takes the list by value, so the entries live until the run is over. The byte that comes back is
// the code that ended the list, or 0 when it ran to its end.
Result<std::uint8_t> step_run_list(MenuScreenHarness& h, std::vector<ScreenStep> entries) {
    return run_step_list(entries, h.context);
}

// Pins the order of the StepTag values as well as their names, since each name is looked up by its
// tag's number. The loop runs to step_tag_count, so a new tag needs its name in this array at the
// same place.
TEST(StepRunner, TheTagsComeFromOneTable) {
    const char* names[] = {"Step",         "SetWord",   "SetChampByte", "SetFlag",   "SetPick",
                           "SetPlainWord", "SetPlainFloat", "StepOrFail", "CallLoop", "Call",
                           "CallFlow",     "CallMenu",  "CallMenuShell", "CallScreen", "CheckMenu",
                           "CheckFlow",    "CheckShell", "CheckLoop"};
    for (std::size_t t = 0; t < step_tag_count; ++t) EXPECT_EQ(step_tag_name(static_cast<StepTag>(t)), names[t]);
}

// A code of 0 means go on, and a 2 stops the list and is handed to the caller. Flag 5 is
// LeaveScreen and flag 4 EventLeft: the first is set after a 0, the second stays 0 behind the 2.
TEST(StepRunner, ACheckingCallbackEndsTheListWithItsCode) {
    MenuScreenHarness h;
    const ScreenStep zero = steps::call(StepTag::CheckMenu, &test::answer_code<0>);
    const ScreenStep two = steps::call(StepTag::CheckMenu, &test::answer_code<2>);
    const Result<std::uint8_t> went_on = step_run_list(h, {zero, steps::set_flag(5, 1)});
    ASSERT_TRUE(went_on.ok());
    EXPECT_EQ(*went_on, 0);
    EXPECT_EQ(check_menu_flag(MenuFlag::LeaveScreen, h.menu), 1);
    const Result<std::uint8_t> ended = step_run_list(h, {two, steps::set_flag(4, 1)});
    ASSERT_TRUE(ended.ok());
    EXPECT_EQ(*ended, 2);
    EXPECT_EQ(check_menu_flag(MenuFlag::EventLeft, h.menu), 0) << "the entry after the code does not run";
    EXPECT_EQ(*step_run_list(h, {}), 0) << "an empty list";
}

// A list is not undone when a step fails. The pick set before the error stays at 1, and
// champ_byte, set after it, keeps its 0. A caller that goes on after such an error finds the
// stores half changed.
TEST(StepRunner, ACallbacksErrorEndsTheListWithWritesBeforeItKept) {
    MenuScreenHarness h;
    const CallMenuFn failing = [](MenuOwner&) -> Status { return Error::bad_input("a failing callback"); };
    const Result<std::uint8_t> ran =
        step_run_list(h, {steps::set_pick(1), steps::call(StepTag::CallMenu, failing), steps::set_champ_byte(9)});
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, "a failing callback");
    EXPECT_EQ(h.menu.entry_store.read()->pick, 1);
    EXPECT_EQ(h.menu.champ_store.read()->champ_byte, 0);
}

// Each number from 0 to 9 gets the value 100 plus itself, so a word that lands in the wrong store
// shows its number. Number 10 is the only one here given an index, into the remembered choices.
TEST(StepRunner, WordsByNumberLandInTheirStores) {
    MenuScreenHarness h;
    std::vector<ScreenStep> entries;
    for (std::uint32_t n = 0; n <= 9; ++n) entries.push_back(steps::set_word(n, 100 + n));
    entries.push_back(steps::set_word(10, 555, 102));
    ASSERT_TRUE(step_run_list(h, entries).ok());
    EXPECT_EQ(h.menu.arcade_store.read()->arcade_level, 100u);
    EXPECT_EQ(h.menu.arcade_store.read()->arcade_stage, 101u);
    EXPECT_EQ(h.owners.players->cheats.value.pending, 102u);
    // A reference and not a copy, so the words lambda below sees the events as they are at each
    // call.
    const EventStore& e = h.menu.events.value;
    EXPECT_EQ(e.current_player, 103u);
    EXPECT_EQ(e.stage_word, 104u);
    EXPECT_EQ(e.section, 105u);
    EXPECT_EQ(e.stage_group, 106u);
    EXPECT_EQ(e.entry, 107u);
    EXPECT_EQ(e.stage, 108u);
    EXPECT_EQ(h.menu.loop_store.read()->current_value, 109u);
    EXPECT_EQ((*h.menu.screen_items_store.read())[102], 555u);
    // Number 11 writes nothing: every word keeps what it had.
    const auto words = [&] {
        std::vector<std::uint32_t> all{h.menu.arcade_store.read()->arcade_level, h.menu.arcade_store.read()->arcade_stage,
                                       h.owners.players->cheats.value.pending, e.current_player, e.stage_word, e.section,
                                       e.stage_group, e.entry, e.stage, h.menu.loop_store.read()->current_value};
        const ScreenItemsStore choices = *h.menu.screen_items_store.read();
        all.insert(all.end(), choices.begin(), choices.end());
        return all;
    };
    const std::vector<std::uint32_t> before = words();
    ASSERT_TRUE(step_run_list(h, {steps::set_word(11, 999, 5), steps::set_word(200, 999)}).ok());
    EXPECT_EQ(words(), before);
    // An unknown number is ignored, but an index out of range is not: 102 is the last of the 103
    // choices, and 103 ends the program.
    EXPECT_DEATH(test::as_game_thread([&] { set_menu_word(h.owners, 10, 1, 103); }), "past the 103");
}

// The numbers do not follow the order of the cells. Words 3 and 4 come first in the clip words and
// 0, 1 and 2 after them, so the values 10 to 14 read back as 13, 14, 10, 11, 12. Plain float 1
// lands in the seventh cell.
TEST(StepRunner, PlainWordsKeepTheirCellsOrder) {
    MenuScreenHarness h;
    std::vector<ScreenStep> entries;
    for (std::uint8_t n = 0; n <= 10; ++n) entries.push_back(steps::set_plain_word(n, 10 + n));
    entries.push_back(steps::set_plain_float(1, 800.0f));
    ASSERT_TRUE(step_run_list(h, entries).ok());
    {
        // The block ends this read access before more plain words are written below.
        auto clip = h.plain.read<race::PlainCell::ClipWords>();
        const std::uint32_t expected[] = {13, 14, 10, 11, 12};
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(clip->u32(4 * k), expected[k]) << "clip word " << k;
        EXPECT_EQ(clip->f32(4 * 6), 800.0f);
    }
    EXPECT_EQ(plain_word(h.plain, 9), 19u);
    ASSERT_TRUE(step_run_list(h, {steps::set_plain_word(11, 77)}).ok());
    EXPECT_EQ(plain_word(h.plain, 9), 77u) << "a number above 10 writes word 9";
    EXPECT_EQ(plain_word(h.plain, 10), 20u);
}

// The loop step's true means that it failed. The step's own code becomes that of a Fatal error
// with an empty text, the message goes only to the log, and the pick after it does not run. With
// false the list goes on and the code is not used.
TEST(StepRunner, AFailedStepIsFatalWithItsCode) {
    MenuScreenHarness h;
    test::ProgramLog log;
    h.loop_step = [](const LoopStep&) -> Result<bool> { return true; };
    const Result<std::uint8_t> ran = step_run_list(h, {steps::step_or_fail(0x80712345u, LoopStep{30}), steps::set_pick(1)});
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(ran.error().code, 0x80712345u);
    EXPECT_EQ(ran.error().text, "");
    EXPECT_EQ(log.last(), "a screen loop raises fatal error 0x80712345");
    EXPECT_EQ(h.menu.entry_store.read()->pick, 0);

    h.loop_step = [](const LoopStep&) -> Result<bool> { return false; };
    EXPECT_TRUE(step_run_list(h, {steps::step_or_fail(1, LoopStep{30})}).ok()) << "a step that did not fail";
}

// Steps may be listed for a question the screen does not have. They are then passed over with a 0,
// and the pick stays 0. Once the descriptor has a question, the same entries run and set it to 1.
TEST(StepRunner, QuestionListsAreEmptyWithoutAQuestion) {
    MenuScreenHarness h;
    test::TestLoop loop;
    loop.add(StepSelector::BeforeQuestion, steps::set_pick(1));
    ASSERT_EQ(*run_screen_steps(loop.ready(), h.context, StepSelector::BeforeQuestion), 0);
    EXPECT_EQ(h.menu.entry_store.read()->pick, 0);
    loop.descriptor.question = LeaveQuestion{};
    ASSERT_TRUE(run_screen_steps(loop.descriptor, h.context, StepSelector::BeforeQuestion).ok());
    EXPECT_EQ(h.menu.entry_store.read()->pick, 1);
}

TEST(PictureToScreen, NoPictureBufferIsRefused) {
    MenuScreenHarness h;
    gfx::GfxOwner& gfx = h.owners.picture->gfx;
    const std::uint32_t kept = gfx.picture_buffer;
    gfx.picture_buffer = 0;
    BackdropRecord* record = backdrop_of(h.menu.backdrops, 30);
    const Status drawn = picture_to_screen(*record, gfx, h.owners.system->window_record, h.menu);
    // Put back before the checks, because a failing ASSERT returns at once and would leave the
    // buffer at 0 for whatever uses the owner next.
    gfx.picture_buffer = kept;
    ASSERT_FALSE(drawn.ok());
    EXPECT_EQ(drawn.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(drawn.error().text, "no picture buffer");
}

}  // namespace
}  // namespace zelk::menu
