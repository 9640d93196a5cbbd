#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "zelk/test/program_log.hpp"
#include "zelk/test/xvfb.hpp"
#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/platform/render/renderer_limits.hpp"

namespace zelk {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Xvfb with Mesa's software GL: "GL" makes its context, builds its programs and reports, "GL
// batches" starts, requests go through in order, and both end when the request channel closes.
TEST(GlThread, StartsUnderAVirtualDisplayAndHandsOff) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "no X display for the GL thread: " << display.why();
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("ZELK_GPU_CUT", "fog, depth,Fog", 1);

    // The process's one log (the first opened is kept), which the other suites read too.
    const std::string log_path = test::open_test_program_log();

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sdl::request_gl_core_33();
    SDL_Window* window = sdl::create_gl_window("zelk GL", 64, 48, true);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    render::renderer_limits().anisotropy = 1;
    render::renderer_limits().samples = 1;
    {
        auto backend = gl::start_gl_backend(window);
        ASSERT_TRUE(backend) << backend.error().text;
        namespace request = render::gles::request;
        EXPECT_TRUE((*backend)->send(request::Frame{}));
        EXPECT_TRUE((*backend)->send(request::ReleaseTextures{}));
        // A ReadBack comes back behind every request before it, at the last frame's size in RGBA
        // bytes: none before a frame of a size.
        const auto read_back = [&] {
            auto [reply, replies] = sync::channel<render::ReadBackPixels>(1);
            EXPECT_TRUE((*backend)->send(request::ReadBack{std::move(reply)}));
            auto pixels = replies.receive();
            return pixels ? pixels->size() : std::size_t{1};
        };
        EXPECT_EQ(read_back(), 0u);
        request::Frame sized;
        sized.width = 64, sized.height = 48;
        EXPECT_TRUE((*backend)->send(std::move(sized)));
        EXPECT_EQ(read_back(), std::size_t{64} * 48 * 4);
        // A second SetWash keeps the one wash texture; a Present, a picture and the mirror are taken.
        EXPECT_TRUE((*backend)->send(request::SetWash{std::vector<std::uint8_t>(16, 9), 2, 2}));
        EXPECT_TRUE((*backend)->send(request::SetWash{std::vector<std::uint8_t>(36, 9), 3, 3}));
        EXPECT_TRUE((*backend)->send(request::Present{true}));
        EXPECT_TRUE((*backend)->send(request::ShowPicture{std::vector<std::uint8_t>(16, 1), 2, 2, false}));
        EXPECT_TRUE((*backend)->send(request::Mirror{request::Flip{}}));
        EXPECT_EQ(read_back(), std::size_t{64} * 48 * 4);
    }  // the request channel closes and both threads are joined

    // A window SDL did not make for OpenGL takes no context: the start reports SDL's refusal.
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr);
    auto refused = gl::start_gl_backend(plain);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().text.starts_with("no OpenGL context: ")) << refused.error().text;
    SDL_DestroyWindow(plain);
    SDL_DestroyWindow(window);
    SDL_Quit();

    std::string log = read_file(log_path);
    EXPECT_NE(log.find("render: the GL is "), std::string::npos) << log;
    EXPECT_NE(log.find("render: ZELK_GPU_CUT: cuts on: GpuCuts { fog: true"), std::string::npos) << log;
    EXPECT_NE(log.find("(not cuts: Fog)"), std::string::npos);
    EXPECT_NE(log.find("render: a second pass over a first pass with an alpha is drawn as a draw of its own"),
              std::string::npos);
    EXPECT_NE(log.find("render: 9 scene programs made for the kinds of batch in "), std::string::npos) << log;
    EXPECT_EQ(render::gpu_cuts().load(), (1u << 0) | (1u << 7));
    std::uint32_t anisotropy = render::renderer_limits().anisotropy;
    std::uint32_t samples = render::renderer_limits().samples;
    EXPECT_TRUE(anisotropy == 1 || anisotropy == 2 || anisotropy == 4 || anisotropy == 8 || anisotropy == 16);
    EXPECT_TRUE(samples == 1 || samples == 2 || samples == 4 || samples == 8);
    EXPECT_GE(samples, 2u) << "llvmpipe offers multisampling";
}

}  // namespace
}  // namespace zelk
