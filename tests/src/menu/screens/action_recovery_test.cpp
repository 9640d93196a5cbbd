// A failed action by the kind of its error: a recoverable one unwinds to the main menu's pick,
// which goes on after the notice (or ends the program with no main menu to go back to), a fatal
// one and a refusal end the program with the action's Debug text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "error_dialog/dialog_port.hpp"
#include "error_dialog/dialog_texts.hpp"
#include "menu/actions/item_action.hpp"
#include "menu_state/menu_action.hpp"
#include "menu_state/menu_flags.hpp"
#include "menu_state/process_values.hpp"
#include "menu_state/recovery.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

using test::MenuScreenHarness;
using test::TestLoop;
namespace key = test::screen_key;

// A stop dialog's window that presses Escape (the last choice, Quit) and keeps what was drawn.
class QuitPickingPort : public error_dialog::DialogPort {
  public:
    void follow_window() override {}
    bool quit_requested() override { return false; }
    std::uint8_t take_last_key() override { return 1; }
    void clear_pointer() override {}
    std::uint64_t now_ms() override { return 0; }
    int window_width() override { return 800; }
    int window_height() override { return 600; }
    bool lock_screen(int) override {
        ++frames;
        return true;
    }
    void fill(int, int, int, int, error_dialog::Rgb) override {}
    bool draw_text(int, std::string_view utf8, int, int) override {
        drawn += std::string(utf8) + "\n";
        return true;
    }
    int text_width(int, std::string_view utf8) override { return static_cast<int>(utf8.size()) * 8; }
    void unlock_screen() override {}
    bool show_frame() override { return true; }
    bool touch_mode() override { return false; }
    std::string added_text(std::uint16_t id) override { return std::string(error_dialog::english_text(id)); }

    int frames = 0;
    std::string drawn;
};

// The dialogs switched on (the test run switches them off) with a window of the test's own.
class DialogsOn {
  public:
    explicit DialogsOn(error_dialog::DialogPort& port) : kept_(error_dialog::thread_port()) {
        ::unsetenv("ZELK_NO_ERROR_DIALOG");
        error_dialog::set_thread_port(&port);
    }
    ~DialogsOn() {
        error_dialog::set_thread_port(kept_);
        ::setenv("ZELK_NO_ERROR_DIALOG", "1", 1);
    }

  private:
    error_dialog::DialogPort* kept_;
};

// A failing stage-table step makes NextStageSub (and the other stage choices) fail.
Error stage_tables_error = Error::recoverable("the stage is gone");

// A screen of the main menu's own menu number, so that its pick is the catch; its item 1's pick
// sets the leaving flags and runs NextStageSub through the action wrapper.
struct MainMenuPick {
    test::EventWorldScope scope;
    MenuScreenHarness h;
    TestLoop loop;

    MainMenuPick() {
        loop.descriptor.menu_number = &menu_field<main_menu_field>;
        (*h.menu.screen_items_store.write())[0] = 1;
        scope.world.stage_tables_for_choice = [](Owners&) -> Status { return stage_tables_error; };
        h.on_action = [](LoopContext& context, std::uint32_t) {
            {
                auto flags = context.menu.loop_store.write();
                flags->event_left = 1;
                flags->ask_leave = 1;
                flags->class_shown = 1;
            }
            context.menu.flow_store.write()->question_keys = 1;
            set_menu_flag(MenuFlag::EventOver, context.menu, 1);
            (void)perform_item_action(context, action_word(ActionId::NextStageSub));
            ADD_FAILURE() << "the recovery came back to the action";
        };
        h.feed_keys({key::enter, key::escape});
    }
};

TEST(ActionRecovery, ARecoverableFailureUnderTheMainMenuPickComesBackToIt) {
    MainMenuPick pick;
    test::ProgramLog log;
    // A window is there, but ZELK_NO_ERROR_DIALOG (set for the tests) keeps the notice away.
    QuitPickingPort port;
    error_dialog::DialogPort* kept_port = error_dialog::thread_port();
    error_dialog::set_thread_port(&port);
    const std::uint32_t depth = menu_depth().load();
    const Result<ScreenEnd> ran = pick.h.run(pick.loop.ready());
    error_dialog::set_thread_port(kept_port);
    EXPECT_EQ(port.frames, 0);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(log.lines_but_keys(), (std::vector<std::string>{"recover: back to the main menu: the stage is gone",
                                                     "menu::run_front_end: back at the main menu: the stage is gone",
                                                     "error: the stage is gone"}));
    EXPECT_EQ(menu_depth().load(), depth);
    EXPECT_EQ(ran->reason, LeaveReason{}) << "the screen went on and Escape left it";
    EXPECT_EQ(ran->actions, 1u);
    const LoopStore flags = *pick.h.menu.loop_store.read();
    EXPECT_EQ(flags.ask_leave + flags.class_shown + flags.event_left, 0);
    EXPECT_EQ(pick.h.menu.flow_store.read()->question_keys, 0);
    EXPECT_EQ(check_menu_flag(MenuFlag::EventOver, pick.h.menu), 0);
    EXPECT_EQ(pick.h.owners.system->window.quit.load(), 0u);
}

TEST(ActionRecovery, QuitInTheNoticeSetsTheQuitFlag) {
    MainMenuPick pick;
    QuitPickingPort port;
    {
        DialogsOn on(port);
        const Result<ScreenEnd> ran = pick.h.run(pick.loop.ready());
        ASSERT_FALSE(ran.ok()) << "the quit flag took the screen's closing path";
    }
    EXPECT_TRUE(pick.h.has("closed"));
    EXPECT_GT(port.frames, 0);
    EXPECT_NE(port.drawn.find("goes back to the main menu: the stage is gone"), std::string::npos) << port.drawn;
}

TEST(ActionRecovery, WithNoMainMenuToGoBackToTheProgramEnds) {
    test::ProgramLog log;
    ASSERT_EQ(menu_depth().load(), 0u);
    EXPECT_EXIT(test::as_game_thread([] { report_recovery("no stage"); }), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "recover: back to the main menu: no stage"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "standalone: ending: an error with nowhere to go back to: no stage"),
              lines.end());
}

TEST(ActionRecovery, AFatalActionErrorIsTracedWithTheActionAndReported) {
    test::EventWorldScope scope;
    scope.world.stage_tables_for_choice = [](Owners&) -> Status {
        return Error::fatal(0x80712345, "the tables are broken");
    };
    MenuScreenHarness h;
    test::ProgramLog log;
    EXPECT_DEATH(test::as_game_thread([&] { (void)perform_item_action(h.context, action_word(ActionId::NextStageSub)); }),
                 "");
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "menu::table_calls: NextStageSub: raises fatal error 0x80712345 the tables are broken"),
              lines.end());
}

TEST(ActionRecovery, ARefusalEndsTheProgramNamingTheAction) {
    test::EventWorldScope scope;
    scope.world.standings_caption = [](Owners&) -> FailureText { return "no caption yet"; };
    MenuScreenHarness h;
    test::ProgramLog log;
    EXPECT_EXIT(test::as_game_thread([&] {
                    (void)perform_item_action(h.context, action_word(ActionId::NextStageRowsOf90));
                }),
                ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "standalone: ending: menu::table_calls: NextStageRowsOf90 refused: no caption yet"),
              lines.end());
}

TEST(ActionRecovery, OnlyARecoveryHasAText) {
    EXPECT_EQ(panic_text(std::make_exception_ptr(Recovery("lost"))), std::optional<std::string>("lost"));
    EXPECT_EQ(panic_text(std::make_exception_ptr(std::runtime_error("lost"))), std::nullopt);
    EXPECT_EQ(panic_text(nullptr), std::nullopt);
}

}  // namespace
}  // namespace zelk::menu
