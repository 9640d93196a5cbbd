#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "zelk/test/xvfb.hpp"
#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Xvfb with Mesa's software GL: the thread makes its context, builds its programs, reports
// ready, takes frames and ends when the frame channel closes.
TEST(GlThread, StartsUnderAVirtualDisplayAndHandsOff) {
    test::VirtualDisplay display;
    if (!display.running()) GTEST_SKIP() << "no X display for the GL thread: " << display.why();
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("ZELK_GPU_CUT", "fog, depth,Fog", 1);

    test::TempDir dir;
    std::string log_path = dir.path() / "zelk.log";
    ASSERT_TRUE(logfile::open_program_log(log_path));

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    sdl::request_gl_core_33();
    SDL_Window* window = sdl::create_gl_window("zelk GL", 64, 48, true);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    render::renderer_limits().anisotropy = 1;
    render::renderer_limits().samples = 1;
    {
        auto backend = gl::start_gl_backend(window);
        ASSERT_TRUE(backend) << backend.error().text;
        EXPECT_TRUE((*backend)->send(render::GlFrame{}));
        EXPECT_TRUE((*backend)->send(render::GlReleaseTextures{}));
        // The mirror's read-back (command 8) answers with the last frame's size in RGBA bytes;
        // before a frame of a size, it goes unanswered.
        std::vector<std::size_t> replies;
        const auto ask = [&] {
            render::GlCommand read{8, std::vector<std::uint32_t>(128), {}};
            read.reply = [&](std::vector<std::uint8_t> frame) { replies.push_back(frame.size()); };
            EXPECT_TRUE((*backend)->send(std::move(read)));
        };
        ask();
        render::GlFrame sized;
        sized.width = 64, sized.height = 48;
        EXPECT_TRUE((*backend)->send(std::move(sized)));
        ask();
        EXPECT_TRUE((*backend)->send(render::GlReleaseTextures{}));  // taken only after the reply
        EXPECT_EQ(replies, std::vector<std::size_t>{64 * 48 * 4});
    }  // the frame channel closes and the thread is joined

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
