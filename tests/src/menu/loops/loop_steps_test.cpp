// The loop steps by kind and the loop callbacks over the owners of a menu screen harness.
#include <gtest/gtest.h>

#include "zelk/test/audio_queue.hpp"
#include "zelk/test/menu_screen.hpp"

#include <vector>

#include "menu/loops/loop_callbacks.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"

namespace zelk::menu {
namespace {

class LoopSteps : public ::testing::Test {
  protected:
    LoopSteps() {
        // No audio thread drains the queue here: the quit flag ends each audio wait at once.
        harness.owners.system->window.quit = 1;
        harness.owners.sounds->settings.value.music_volume = 21;
    }
    std::vector<audio::TraceForm> sent() {
        std::vector<audio::TraceForm> forms;
        for (const auto& c : test::taken_commands(*harness.owners.audio)) forms.push_back(audio::command_trace_form(c));
        return forms;
    }
    Result<bool> run(std::uint32_t kind, std::uint32_t number = 0) {
        return run_loop_step(LoopStep{kind, number}, harness.context);
    }
    test::MenuScreenHarness harness;
};

TEST_F(LoopSteps, TheTuneStepsSendTheirTuneThenTheSync) {
    struct Case {
        std::uint32_t kind;
        audio::TraceForm tune;
    };
    const Case cases[] = {
        {9, {11, 0, 0, 0, 0}},   // stop_tune: every field 0
        {7, {11, 4, 4, 21, 2}},  // start_menu_tune at the menu music volume
        {8, {11, 9, 9, 21, 2}},  // start_service_tune
    };
    for (const Case& c : cases) {
        const Result<bool> ran = run(c.kind);
        ASSERT_TRUE(ran) << c.kind;
        EXPECT_FALSE(*ran);
        EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{c.tune, {10}})) << loop_step_name(c.kind);
    }
    stop_tune_and_wait(harness.owners);
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{{11, 0, 0, 0, 0}, {10}}));
}

TEST_F(LoopSteps, RequirePictureBufferFailsOnlyWithoutOne) {
    harness.owners.picture->gfx.picture_buffer = 0;
    const Result<bool> without = run(30);
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error().text, "no picture buffer");
    harness.owners.picture->gfx.picture_buffer = 0x1000;
    const Result<bool> with = run(30);
    ASSERT_TRUE(with);
    EXPECT_FALSE(*with);
    harness.owners.picture->gfx.picture_buffer = 0;
}

TEST_F(LoopSteps, AKindPastTheTableStopsTheProgram) {
    EXPECT_EQ(loop_step_name(33), "load_scene_objects");
    EXPECT_DEATH(test::as_game_thread([&] { (void)run(34); }), "past the 33");
}

TEST_F(LoopSteps, TakeAskFlagAnswersThreeOnceThenZero) {
    set_menu_flag(MenuFlag::AskBeforeLeaving, harness.menu, 1);
    EXPECT_EQ(*cb::take_ask_flag(harness.context), 3);
    EXPECT_EQ(*cb::take_ask_flag(harness.context), 0);
}

TEST_F(LoopSteps, StartAtChoiceWritesTheLoopsOwnSlotAndClearsItsFlag) {
    harness.menu.draw_work_store.write()->escape_flag = 1;
    ASSERT_TRUE(cb::start_at_choice<31>(harness.context).ok());
    EXPECT_EQ((*harness.menu.screen_items_store.read())[8], 11u);
    EXPECT_EQ(harness.menu.draw_work_store.read()->escape_flag, 0);
    ASSERT_EQ(cb::start_rows().size(), 10u);
    for (const cb::StartRow& row : cb::start_rows())
        EXPECT_EQ(row.slot, loop_descriptor(row.loop).choice_slot) << "loop " << int(row.loop);
    for (const cb::CarouselRow& row : cb::carousel_rows())
        EXPECT_EQ(row.slot, loop_descriptor(row.loop).choice_slot) << "loop " << int(row.loop);
    EXPECT_EQ(cb::carousel_rows().size(), 23u);
}

TEST_F(LoopSteps, ClampPageComparesUnsigned) {
    struct Case {
        std::uint32_t page, limit, left;
        std::size_t which;
    };
    const Case cases[] = {{7, 4, 4, 1}, {3, 4, 3, 1}, {0xFFFFFFFFu, 9, 9, 0}, {9, 9, 9, 0}};
    for (const Case& c : cases) {
        harness.menu.pages_store.write()->pages[c.which] = c.page;
        ASSERT_TRUE(cb::clamp_page_to(harness.context, c.limit).ok());
        EXPECT_EQ(harness.menu.pages_store.read()->pages[c.which], c.left) << c.page;
    }
}

TEST_F(LoopSteps, ReplayLoadResultOnChoice22LoadsNothing) {
    harness.menu.pages_store.write()->pages[1] = 2;
    harness.menu.loop_store.write()->current_value = 3;
    EXPECT_EQ(cb::replay_load_result(harness.menu), (std::pair<std::uint32_t, std::uint32_t>{1, 42}));
    harness.menu.loop_store.write()->current_value = 22;
    EXPECT_EQ(cb::replay_load_result(harness.menu).first, 0u);
    harness.menu.loop_store.write()->current_value = 3;
    set_menu_flag(MenuFlag::AskBeforeLeaving, harness.menu, 1);
    EXPECT_EQ(cb::replay_load_result(harness.menu).first, 0u);
}

TEST_F(LoopSteps, SelectCarRefusesAPlayerPastTheFour) {
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 4; });
    harness.menu.flow_store.write()->carousel_follows_choice = 7;
    const Status refused = cb::carousel_set_up<65>(harness.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(refused.error().text, "a current player past the four");
    EXPECT_EQ(harness.menu.flow_store.read()->carousel_follows_choice, 7) << "nothing is changed";
}

TEST_F(LoopSteps, TheKeptStackPopsWhatWasPushedAndAnEmptyPopIsFatal) {
    cb::push_kept(harness.menu, 5);
    cb::push_kept(harness.menu, 6);
    EXPECT_EQ(cb::pop_kept(harness.menu), 6u);
    EXPECT_EQ(cb::pop_kept(harness.menu), 5u);
    EXPECT_DEATH(test::as_game_thread([&] { (void)cb::pop_kept(harness.menu); }), "a pop without its push");
}

TEST_F(LoopSteps, ALoopWithoutALeaveFunctionAnswersTwo) {
    EXPECT_EQ(loop_descriptor(38).leave, nullptr);
    EXPECT_NE(loop_descriptor(62).leave, nullptr);
    EXPECT_TRUE(is_settings_page(38));
    EXPECT_FALSE(is_settings_page(main_menu_loop));
}

}  // namespace
}  // namespace zelk::menu
