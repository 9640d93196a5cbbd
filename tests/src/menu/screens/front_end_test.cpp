// The front end from the main loop's call: its traces around the main menu, a main menu that ends
// with nowhere to go back to, the players' names logged from their records; the loop runner's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "gfx/screen/screen.hpp"
#include "menu/front_end.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/access.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu {
namespace {

// The front end's services and an open screen for a test's life; the main menu's preparation
// fails as a recoverable error would.
class FrontEnd : public ::testing::Test {
  protected:
    FrontEnd() : kept_services_(front_end_services()) {
        FrontEndServices& services = front_end_services();
        services.build_fonts = [](Owners&) { return ok(); };
        services.release_fonts = [](Owners&) { return ok(); };
        services.command_line_launch = [](LoopContext&) { return ok(); };
        {
            shell::ScreenSlot& slot = shell::screen_slot();
            PoisonGuard hold(slot.lock);
            kept_state_ = slot.record.state;
            slot.record.state = 0;  // opened at the frame's size
        }
        harness.owners.system->window.quit = 0;
        harness.loop_step = [](const LoopStep& step) -> Result<bool> {
            if (step.kind == prepare_front_end_kind) return Error::recoverable("the stage is gone");
            return false;
        };
    }
    ~FrontEnd() override {
        front_end_services() = kept_services_;
        shell::ScreenSlot& slot = shell::screen_slot();
        PoisonGuard hold(slot.lock);
        slot.record.state = kept_state_;
        harness.owners.system->window.quit = 0;
    }
    static std::vector<std::string> front_end_lines(const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
                     [](const std::string& line) { return line.starts_with("menu::run_front_end"); });
        return kept;
    }

    test::GameLog game_log;
    test::ProgramLog program_log;
    test::MenuScreenHarness harness;
    FrontEndServices kept_services_;
    std::uint8_t kept_state_ = 0;
};

TEST_F(FrontEnd, AMainMenuWithNowhereToGoBackToQuitsInOrder) {
    const Status ran = run_front_end(harness.owners);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(front_end_lines(program_log.lines()),
              (std::vector<std::string>{"menu::run_front_end: runs",
                                        "menu::run_front_end: no menu to go back to: the stage is gone",
                                        "menu::run_front_end: done"}));
    EXPECT_EQ(harness.owners.system->window.quit.load(), 1u);
    const std::string log = game_log.text();
    const std::size_t started = log.find("BEV: Starting GB_Front\r\n");
    const std::size_t finished = log.find("BEV: Finished GB_Front\r\n");
    ASSERT_NE(started, std::string::npos);
    ASSERT_NE(finished, std::string::npos);
    EXPECT_LT(started, finished);
}

TEST_F(FrontEnd, APlayersNameWithoutItsEndRunsOnIntoItsRecord) {
    Image<128> names;
    for (std::size_t k = 0; k < 32; ++k) names.set_u8(k, 'a' + k % 26);
    names.put_bytes(32, std::array<std::uint8_t, 4>{'B', 'o', 'b', 0});
    system::owner::write(harness.owners.players->names.names, [&](Image<128>& n) { n = names; });
    system::owner::write(harness.owners.players->players[0], [](PlayerRecord& r) {
        r.set_u32(player_field::name_copy + 32, 0x00434241);  // "ABC" and its end
    });
    ASSERT_TRUE(run_front_end(harness.owners).ok());
    const std::string log = game_log.text();
    EXPECT_NE(log.find("\r\nabcdefghijklmnopqrstuvwxyzabcdefABC\r\nBob\r\n"), std::string::npos) << log;
}

// The loop runner's answer of a loop without a leave function (the options page, which saves as
// it is left) is 2.
TEST(LoopRunner, ALoopWithoutALeaveFunctionAnswersTwo) {
    test::MenuScreenHarness h;
    test::bind_screen_program(h);
    h.feed_keys({test::screen_key::escape});
    const auto options = run_loop(38, h.context);
    ASSERT_TRUE(options.ok()) << options.error().text;
    EXPECT_EQ(options->first, 2u);
    EXPECT_EQ(h.count("save settings"), 1u);
}

// A loop run from inside another's step gives that screen's menu back as the current one when it
// ends, whether it was left or ended in an error: the steps that follow it (an event's item
// steps) write the outer menu's items, not those of the menu shown last.
TEST(LoopRunner, ALoopGivesTheCurrentMenuBackWhenItEnds) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left);
        test::MenuScreenHarness h;
        test::bind_screen_program(h);
        h.menu.loop_store.write()->current_menu = 5;
        std::uint32_t shown = 0;
        const auto harness_frame = screen_world().draw_screen_frame;
        screen_world().draw_screen_frame = [&, harness_frame](ScreenState& state, bool first) -> Status {
            shown = state.context.menu.loop_store.read()->current_menu;
            return harness_frame(state, first);
        };
        if (left) h.feed_keys({test::screen_key::escape});
        else h.feed_keys({});
        const auto ran = run_loop(38, h.context);
        EXPECT_EQ(ran.ok(), left);
        EXPECT_EQ(shown, loop_descriptor(38).menu_number(h.menu) + 1u) << "the options screen's own menu while it runs";
        EXPECT_EQ(h.menu.loop_store.read()->current_menu, 5u);
    }
}

}  // namespace
}  // namespace zelk::menu
