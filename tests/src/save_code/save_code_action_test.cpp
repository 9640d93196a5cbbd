// The options menu's SaveCodeLoop action as the program runs it: the page the run entry hands the
// menus, on the owners' own window and screen, its keys from the window's key events.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../shell/window/opened_screen.hpp"
#include "files/paths/directories.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu_state/menu_action.hpp"
#include "owners/access.hpp"
#include "run_entry/run_platform.hpp"
#include "shell/frame/frame_stats.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/ffi/sdl_clipboard.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/fake_cameras.hpp"
#include "zelk/test/sdl_event_makers.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

class SaveCodeAction : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    std::unique_ptr<draw_calls::DrawRecorders> recorders = std::make_unique<draw_calls::DrawRecorders>();
    test::FakeCameraSystem cameras;
    std::filesystem::path before;

    void SetUp() override {
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        install::reset_directories();
        gfx::GfxOwner& screen = owners->picture->gfx;
        shell::WindowRecord& window = owners->system->window_record;
        draw_calls::handles::set_platform_handles(screen, *recorders);
        window.processor_flag = 1;
        ASSERT_TRUE(gfx::list_primary_modes(screen, window));
        ASSERT_TRUE(gfx::choose_screen_modes(screen, window));
        gfx::reopen_screen(screen, window);
        draw_calls::fans::set_thread_recorder(&recorders->slots[0]);
        pacing::inputs().frame_limit = gfx::frame_limit_off;
        camera::set_camera_system(&cameras);
        install_menu_hooks();  // as the run entry does before the front end
    }
    void TearDown() override {
        camera::set_camera_system(nullptr);
        draw_calls::fans::set_thread_recorder(nullptr);
        std::filesystem::current_path(before);
        install::reset_directories();
    }
};

TEST_F(SaveCodeAction, ThePageRunsOnTheRunsWindowAndReturnLeavesIt) {
    race::PlainSlot plain;
    LoopContext context = loop_context(*owners, plain);
    ASSERT_TRUE(sdl::push_event(test::key_event(sdl::scancode_return, true, 0, false)));
    const std::uint64_t shown = shell::frame_counters().frames_shown.load();
    EXPECT_TRUE(perform_action(context, action_word(ActionId::SaveCodeLoop)).ok());
    // One frame of the page: the Return it took pressed "back", which the page opens on.
    EXPECT_EQ(shell::frame_counters().frames_shown.load(), shown + 1);
}

TEST_F(SaveCodeAction, TheClipboardGivesBackItsBytesAndTakesNoNul) {
    ASSERT_TRUE(sdl::set_clipboard_text("ZELK:ABC:"));
    EXPECT_EQ(sdl::clipboard_text(), "ZELK:ABC:");
    EXPECT_FALSE(sdl::set_clipboard_text(std::string_view("ZELK:\0:", 7)));
    ASSERT_TRUE(sdl::set_clipboard_text("\xFF\xFE"));
    EXPECT_EQ(sdl::clipboard_text(), "\xFF\xFE");
}

}  // namespace
}  // namespace zelk::menu
