// A test suite's GL window on a virtual X display with Mesa's software GL, and the GL state
// started on it for each test, with the program log read from the test's start.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {

template <int Width, int Height>
class GlWindowTest : public ::testing::Test {
  protected:
    static constexpr int window_width = Width, window_height = Height;
    static inline std::unique_ptr<VirtualDisplay> display;
    static inline SDL_Window* window = nullptr;

    static void SetUpTestSuite() {
        display = std::make_unique<VirtualDisplay>();
        if (!display->running()) return;
        ::setenv("DISPLAY", display->name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        sdl::request_gl_core_33();
        window = sdl::create_gl_window("zelk gl test", Width, Height, true);
    }
    static void TearDownTestSuite() {
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        display.reset();
    }

    std::optional<gl::GlState> state;
    std::optional<ProgramLog> log;

    void SetUp() override {
        if (!display->running()) GTEST_SKIP() << "no X display for the GL: " << display->why();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        log.emplace();
        auto started = gl::start_gl(window);
        ASSERT_TRUE(started) << started.error().text;
        state.emplace(std::move(started).value());
    }
};

}  // namespace zelk::test
