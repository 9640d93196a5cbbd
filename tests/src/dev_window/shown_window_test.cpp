// Ctrl+F11 in a real loop: the window's events taken by shell::follow_window and the frame put
// on SDL's software renderer by shell::show_frame, with the developer frame the run entry hands
// the shell; the output read back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "../shell/window/opened_screen.hpp"
#include "debug/imgui_context.hpp"
#include "debug/imgui_sdl.hpp"
#include "dev_window/dev_front_end.hpp"
#include "page_frame.hpp"
#include "gfx/screen/screen.hpp"
#include "shell/frame/developer_frame.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/sdl_event_makers.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::dev_window {
namespace {

// SDL's scancode for F11, which names the key's place on the keyboard and not a character.
constexpr std::int32_t f11 = 68;
// SDL's modifier bit for the left Ctrl key.
constexpr std::uint16_t left_ctrl = 0x0040;

// Opens a real screen for each test and hangs the developer frame on it. The UI state, the shown
// flag and the frame hook belong to the process, so both ends of a test must reset them.
class ShownWindow : public shell::test_support::LoopScreenTest {
  protected:
    void SetUp() override {
        home_ = std::filesystem::current_path();
        // The UI's ini path is relative, var/imgui.ini. A fresh folder keeps a layout saved
        // elsewhere from moving the window whose place the test checks.
        std::filesystem::current_path(dir_.path());
        debug::set_ui_context_maker(nullptr);
        debug::drop_developer_state();
        debug::set_developer_window_shown(false);
        forget_kept_rect();
        LoopScreenTest::SetUp();
        handles.quit = &quit_;
        // Empties the event queue, so that follow_window later meets the test's own key events and
        // nothing left from opening the screen.
        while (sdl::poll_event()) {
        }
        // The hook captures this and reads the fixture's members, so it must be taken off before
        // the fixture dies.
        shell::set_developer_frame([this](SDL_Window* window, sdl::RendererHandle renderer) {
            // Counts the developer frames drawn, which lets a test tell a hidden window from one
            // drawn without effect.
            ++frames_;
            SdlUiRenderer target(renderer);
            const RowSource rows{fields::WatchContext{*session_, &paused_, {&video_cars_, &sorted_}}, nullptr};
            run_frame(sdl::window_size(window), sdl::render_output_size(renderer.renderer, renderer.token), target,
                      FrameGame{}, [&](KeptRect& kept, std::array<float, 2> display) {
                          draw_dev_front_end(DevFrontEndInputs{kept, display, *session_, rows});
                      });
        });
        // Drops the lines logged during the set-up, since the test compares the whole log.
        log_.clear();
    }
    void TearDown() override {
        // Goes first, so that no later step can call into this fixture through the hook.
        shell::set_developer_frame(nullptr);
        debug::set_developer_window_shown(false);
        debug::drop_developer_state();
        LoopScreenTest::TearDown();
        // Leaves the temporary folder before dir_ is destroyed, which happens after TearDown.
        std::filesystem::current_path(home_);
    }
    // Queues the press and the release before a single follow_window, so one call must toggle the
    // window once and not twice. A failed ASSERT leaves this helper but not the test that called
    // it.
    void press_ctrl_f11() {
        ASSERT_TRUE(sdl::push_event(test::key_event(f11, true, left_ctrl)));
        ASSERT_TRUE(sdl::push_event(test::key_event(f11, false, left_ctrl)));
        shell::follow_window(handles);
    }
    // Reads one pixel back as 32-bit ARGB, so the row length passed to SDL is 4 bytes. A failed
    // read is reported and the value is then not to be relied on.
    std::uint32_t output_pixel(int x, int y) {
        std::uint32_t pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(shell::screen_slot().record.renderer.renderer, &one, SDL_PIXELFORMAT_ARGB8888,
                                       &pixel, 4),
                  0)
            << SDL_GetError();
        return pixel;
    }

    test::TempDir dir_;
    std::filesystem::path home_;
    test::ProgramLog log_;
    std::atomic<std::uint32_t> quit_{0};
    std::unique_ptr<Session> session_ = session::build_session();
    std::uint32_t paused_ = 0, sorted_ = 0;
    InlineSection<fields::VideoCars> video_cars_;
    int frames_ = 0;
};

TEST_F(ShownWindow, CtrlF11ShowsTheWindowOverTheGameAndHidesIt) {
    ASSERT_TRUE(shell::show_frame(handles));
    // The point lies inside the place the window will take, x 40 to 800 and y 40 to 600, so the
    // window must cover it. This value is the bare game picture to compare with.
    const std::uint32_t picture = output_pixel(300, 300);
    EXPECT_EQ(frames_, 0);

    press_ctrl_f11();
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"debug: the UI shown"});
    ASSERT_TRUE(shell::show_frame(handles));
    ASSERT_TRUE(shell::show_frame(handles));  // a new window shows from its second frame on
    EXPECT_EQ(frames_, 2);
    EXPECT_NE(output_pixel(300, 300), picture);  // the window over the picture
    // Null if no window of that name was ever made, hence the ASSERT before its fields are read.
    ImGuiWindow* window = ImGui::FindWindowByName("Debug");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.x, 40.0f);
    EXPECT_EQ(window->Pos.y, 40.0f);
    EXPECT_EQ(window->Size.x, 760.0f);
    EXPECT_EQ(window->Size.y, 560.0f);
    EXPECT_EQ(dynamic_cast<debug::DearImGuiContext*>(debug::developer_context())->ini_filename(), "var/imgui.ini");

    log_.clear();
    press_ctrl_f11();
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"debug: the UI hidden"});
    ASSERT_TRUE(shell::show_frame(handles));
    // Still 2: a shown frame with the UI hidden does not call the hook.
    EXPECT_EQ(frames_, 2);
    EXPECT_EQ(output_pixel(300, 300), picture);
}

}  // namespace
}  // namespace zelk::dev_window
