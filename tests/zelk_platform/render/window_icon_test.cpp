// Showing the presenting window: the game's own, or the OpenGL backend's window of its own, which
// takes the game window's place (its icon, its size, its position) while the game window hides.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render {
namespace {

bool hidden(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
}

// Each test starts with both windows created hidden, at different sizes and positions, so any of
// those values found on the own window later must have come from the call under test.
class SetWindowIconTest : public ::testing::Test {
  protected:
    SDL_Window* game = nullptr;
    SDL_Window* own = nullptr;
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL reads the driver variable when video starts, so it is set before this call; the
        // dummy driver needs no display.
        ASSERT_TRUE(sdl::init_video());
        game = SDL_CreateWindow("game", 10, 20, 64, 48, SDL_WINDOW_HIDDEN);
        own = SDL_CreateWindow("own", 0, 0, 32, 24, SDL_WINDOW_HIDDEN);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(own, nullptr);
    }
    void TearDown() override {
        // The registered window outlives a test, so it is cleared before the window is destroyed;
        // otherwise the next test could start with a dangling pointer.
        backend::set_own_window(nullptr);
        SDL_DestroyWindow(own);
        SDL_DestroyWindow(game);
    }
};

TEST_F(SetWindowIconTest, WithoutAnOwnWindowTheGameWindowIsShown) {
    // Registering no window and registering the game window itself must give the same result.
    for (SDL_Window* presenting : {static_cast<SDL_Window*>(nullptr), game}) {
        // The first round leaves the game window shown, so without hiding it again the second
        // round would prove nothing.
        SDL_HideWindow(game);
        backend::set_own_window(presenting);
        set_window_icon(game, 64, 48, true);
        EXPECT_FALSE(hidden(game));
        EXPECT_TRUE(hidden(own));
    }
}

TEST_F(SetWindowIconTest, TheOwnWindowTakesTheGameWindowsPlace) {
    backend::set_own_window(own);
    SDL_ShowWindow(game);
    test::ProgramLog log;
    set_window_icon(game, 96, 72, false);
    EXPECT_TRUE(log.lines().empty()) << "the icon is built and set";
    EXPECT_FALSE(hidden(own));
    EXPECT_TRUE(hidden(game));
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(own, &w, &h);
    EXPECT_EQ(w, 96) << "a hidden own window gets the size";
    EXPECT_EQ(h, 72);
    SDL_GetWindowPosition(own, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    // The own window is visible by now, so an unforced 128 x 96 leaves it at 96 x 72 and only the
    // forced call resizes it.
    set_window_icon(game, 128, 96, false);
    SDL_GetWindowSize(own, &w, &h);
    EXPECT_EQ(w, 96) << "shown and not forced: the size stays";
    set_window_icon(game, 128, 96, true);
    SDL_GetWindowSize(own, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 96);
}

}  // namespace
}  // namespace zelk::render
