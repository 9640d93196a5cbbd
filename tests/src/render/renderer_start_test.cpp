// The renderer start under SDL's dummy video driver: the kind chosen from its sources and kept
// once a swap chose it, what each start logs, and the OpenGL attempt made once a window's life.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/frame_flags.hpp"
#include "render/renderer_start.hpp"
#include "zelk/platform/ffi/sdl_renderer_end.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render {
namespace {

// Runs the renderer start on a window of SDL's dummy driver and reads the outcome from the log and
// from the running kind. The switch, the setting, the environment variable, the kept choice and
// the flag of the OpenGL attempt belong to the process, so the fixture resets what a start depends
// on before a test and clears up after it. A test sets one of them, then opens a session through
// start() or asks choose_renderer() alone. The resize test at the end needs no window: it installs
// a GPU backend by hand.
class RendererStartTest : public ::testing::Test {
  protected:
    SDL_Window* window = nullptr;
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The driver variable has to be set before this call, as SDL picks its video driver when
        // video starts.
        ASSERT_TRUE(sdl::init_video());
        window = sdl::create_window("start", 64, 48, false);
        ASSERT_NE(window, nullptr);
        ::unsetenv("ZELK_RENDERER");
        set_renderer_switch(std::nullopt);
        set_renderer_setting(std::nullopt);
        set_chosen_renderer(std::nullopt);
        gl_tried().store(false);
    }
    void TearDown() override {
        ::unsetenv("ZELK_RENDERER");
        set_renderer_switch(std::nullopt);
        set_chosen_renderer(std::nullopt);
        gl_tried().store(false);
    }
    // The lines one session logs; its renderer is let go at once.
    std::vector<std::string> start() {
        // Opened before the session, so that the lines of the start land in it.
        test::ProgramLog log;
        const SessionResult started = session(window, 64, 48);
        EXPECT_TRUE(started.has_renderer);
        // SDL gives a window one renderer at a time, so without this the next start on the same
        // window could not make its own.
        if (started.has_renderer) sdl::destroy_renderer(started.renderer);
        return log.lines();
    }
};

TEST_F(RendererStartTest, EachKindLogsItsRoadToTheSoftwareRasteriser) {
    struct Case {
        const char* name;
        std::optional<std::string> switch_value;
        std::string first;
    };
    // Only the head of the first line is compared. Whichever kind is asked for, a start here logs
    // two lines: why the 3D is not on hardware, then which SDL renderer the window has.
    const Case cases[] = {
        {"the default order", std::nullopt, "render: no GPU device: "},
        {"--renderer software", "software", "render: the software rasteriser draws the 3D (--renderer or ZELK_RENDERER)"},
        {"--renderer gl", "gl", "render: the OpenGL backend does not start ("},
    };
    for (const Case& c : cases) {
        // An OpenGL attempt leaves this set, and a start that finds it set makes no attempt and
        // logs one line less.
        gl_tried().store(false);
        set_renderer_switch(c.switch_value);
        const auto lines = start();
        // Stops the test on a wrong count, since the lines are indexed below.
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_TRUE(lines[0].starts_with(c.first)) << c.name << ": " << lines[0];
        EXPECT_TRUE(lines[1].starts_with("platform: the window's renderer is SDL's `")) << lines[1];
        EXPECT_TRUE(lines[1].ends_with("`, the 3D on the software rasteriser")) << lines[1];
        EXPECT_FALSE(backend::is_gl());
        // The kind that draws, not the kind asked for: "gl" ends on Software as well.
        EXPECT_EQ(running_kind(), RendererKind::Software);
    }
}

TEST_F(RendererStartTest, OpenGlIsTriedOnceInAWindowsLife) {
    // Set directly, as a swap would leave it, so the sources play no part in these two starts.
    set_chosen_renderer(RendererKind::Gl);
    EXPECT_EQ(start().size(), 2u);
    EXPECT_TRUE(gl_tried().load());
    const auto again = start();
    // The one line left is that of SDL's renderer. The flag from the first start is still set, so
    // the line about OpenGL is missing.
    ASSERT_EQ(again.size(), 1u) << "no second OpenGL attempt";
    EXPECT_TRUE(again[0].starts_with("platform: the window's renderer is SDL's `"));
}

TEST_F(RendererStartTest, TheChoiceComesFromItsSourcesUntilASwapKeepsOne) {
    struct Case {
        const char* environment;
        RendererKind kind;
        std::vector<std::string> lines;
    };
    // The fixture has cleared the switch and the setting, which leaves the environment as the one
    // source that speaks.
    const Case cases[] = {
        {" OpenGL ", RendererKind::Gl, {}},
        {"vulkan", RendererKind::Gpu,
         {"render: ZELK_RENDERER: renderer `vulkan` is not known here (gpu, gl or software): the default order"}},
    };
    for (const Case& c : cases) {
        test::ProgramLog log;
        ::setenv("ZELK_RENDERER", c.environment, 1);
        EXPECT_EQ(choose_renderer(), c.kind) << c.environment;
        EXPECT_EQ(log.lines(), c.lines) << c.environment;
    }
    // The environment still holds "vulkan" from the last case, which by itself would give Gpu;
    // Software shows that the kept choice goes before the sources.
    set_chosen_renderer(RendererKind::Software);
    EXPECT_EQ(choose_renderer(), RendererKind::Software) << "the swap's choice is kept";
}

// A size change re-fits the GPU backend's targets; where they cannot be made the software
// rasteriser takes over and what hung on the hardware backend is reset. Other backends: nothing.
TEST(ResizeTargets, TheGpuBackendFallsBackToSoftwareWhenItsTargetsFail) {
    GpuBackendState state{std::unique_ptr<gpu::GpuBackend, GpuBackendDeleter>(new gpu::GpuBackend)};
    state.gpu->width = 64;  // a backend without a device, its targets of 64 x 48
    state.gpu->height = 48;
    // Ownership of the backend passes to the installed state; the test reaches it only through the
    // backend functions from here on.
    backend::install(std::move(state));
    frame_flags().hardware_3d.store(1);
    {
        test::ProgramLog log;
        // Without a device new targets cannot be made, so an attempt would log a line and drop the
        // backend. An empty log and a GPU backend still in place show that none was made.
        backend::resize_targets(64, 48);
        EXPECT_TRUE(log.lines().empty()) << "the same size keeps the targets";
        EXPECT_TRUE(backend::is_gpu());
    }
    test::ProgramLog log;
    backend::resize_targets(800, 600);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "render: the GPU backend cannot make its targets (no GPU device: SDL2 offers no GPU "
                               "device API): the software rasteriser draws the 3D"});
    EXPECT_FALSE(backend::is_gpu());
    EXPECT_EQ(frame_flags().hardware_3d.load(), 0);
    EXPECT_EQ(running_kind(), RendererKind::Software);

    // The log still holds the line from the 800 x 600 call, so a count of 1 means this call added
    // nothing.
    backend::resize_targets(1024, 768);
    EXPECT_EQ(log.lines().size(), 1u) << "the software rasteriser has no targets to re-fit";
}

}  // namespace
}  // namespace zelk::render
