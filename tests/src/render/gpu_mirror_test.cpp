// The SDL GPU backend's halves of the rear-view mirror's copy on a recording device: the drawn
// frame kept on the GPU as the mirror's picture (and taken by the mirror's card texture), or
// stretched on the GPU and read back into the mirror's surface texture; what neither can do
// falls back to the screen's copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "draw_calls/handles/render_stats.hpp"
#include "draw_calls/texture_store/mirror_picture.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "race/frame_draw/gl_mirror.hpp"
#include "race/frame_draw/gpu_mirror.hpp"
#include "render/frame_flags.hpp"
#include "render/textures/card_mirror.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/recording_gpu.hpp"

namespace zelk::render {
namespace {

namespace store = draw_calls::texture_store;
using Outcome = store::MirrorOutcome;

// Four times 16 x 12 and eight times 8 x 6, so the centre of each stretched texel falls on a whole
// source coordinate.
constexpr std::uint32_t screen_width = 64, screen_height = 48;
constexpr store::MirrorScreen plain_screen{static_cast<std::int32_t>(0x80000000), 0xFF0000, 0xFF00, 0xFF,
                                           screen_width, screen_height};
// The same screen with red and blue in each other's places: the hold test fails, the copy runs.
constexpr store::MirrorScreen swapped_screen{static_cast<std::int32_t>(0x80000000), 0xFF, 0xFF00, 0xFF0000,
                                             screen_width, screen_height};

// The colour the GPU's frame has at (x, y): blue and green bytes that no blend of neighbours
// gives, red 0x40 (alpha 0x99, dropped).
constexpr std::uint32_t drawn_colour(std::uint32_t x, std::uint32_t y) {
    // Both factors are odd, so within 64 columns and 48 rows no two columns share a blue byte and
    // no two rows a green one. At (2, 2) the bytes are 106 and 74, which gives 0x406A4A.
    return 0x40u << 16 | (y * 53 & 0xFF) << 8 | (x * 37 & 0xFF);
}

// The GPU's frame holds drawn_colour while the screen in memory holds the untouched fill, so the
// colour of a copied texel tells which of the two it came from. The backend, the mirror hold and
// the frame flag belong to the process, not to the fixture, so SetUp and TearDown must set and
// clear them for each test.
class GpuMirrorTest : public ::testing::Test {
  protected:
    test::DrawScene scene{screen_width, screen_height};  // its screen all the untouched fill: no canvas rows
    std::shared_ptr<test::RecordingGpu> device = std::make_shared<test::RecordingGpu>();
    std::uint32_t s = 0, v = 0;

    void SetUp() override {
        auto started = gpu::start(device);
        ASSERT_TRUE(started);
        ASSERT_TRUE(gpu::make_targets(**started, screen_width, screen_height));
        // Has to come before the install, which takes the backend out of started.
        draw_into(**started);
        // The process's state holds the backend with a deleter of its own type, so the pointer is
        // released from the first owner and wrapped again. From here on the installed state owns
        // it.
        backend::install(GpuBackendState{std::unique_ptr<gpu::GpuBackend, GpuBackendDeleter>(started->release())});
        // Both are a quarter of the frame each way, so one texel stands for 4 x 4 pixels.
        s = scene.system_texture(16, 12);
        v = scene.system_texture(16, 12);
        store::mirror_hold() = {};
    }
    void TearDown() override {
        // The flag is lowered before the backend goes, so that no later test finds a frame in
        // flight with nothing behind it.
        frame_in_flight().store(false);
        store::mirror_hold() = {};
        backend::stop(backend::take());
    }
    // The frame on the screen target, as the scene's draw would leave it.
    void draw_into(gpu::GpuBackend& b) {
        std::vector<std::uint8_t> drawn(std::size_t{screen_width} * screen_height * 4);
        for (std::uint32_t y = 0; y < screen_height; ++y)
            for (std::uint32_t x = 0; x < screen_width; ++x) {
                // The fourth byte is neither 0 nor 0xFF, so a copy that passed it through would
                // show.
                const std::uint32_t word = 0x99000000u | drawn_colour(x, y);
                std::memcpy(drawn.data() + (std::size_t{y} * screen_width + x) * 4, &word, 4);
            }
        // The pixels reach the target as on a real device: written to a transfer buffer, uploaded
        // in a copy pass and submitted. The buffer may be released only after that.
        auto buffer = sdl_gpu::create_transfer_buffer(*device, static_cast<std::uint32_t>(drawn.size()));
        ASSERT_TRUE(buffer);
        ASSERT_TRUE(sdl_gpu::write_transfer_buffer(*device, *buffer, 0, drawn, false));
        const sdl_gpu::CommandId commands = device->acquire_command_buffer();
        const sdl_gpu::CopyPassId pass = sdl_gpu::begin_copy_pass(*device, commands);
        sdl_gpu::upload_to_texture(*device, pass, *buffer, 0, b.screen_colour, screen_width, screen_height);
        device->end_copy_pass(pass);
        ASSERT_TRUE(device->submit(commands));
        device->release(buffer->buffer);
    }
    // The true is passed by hand, so these copies reach the GPU even while frame_in_flight is
    // down, unlike those of copy_view_mirror. The outcome names the road taken: kept on the card,
    // read back from the backend, or copied from the screen.
    Outcome copy(std::uint32_t surface, std::uint32_t video, const store::MirrorScreen& screen) {
        return store::copy_mirror_picture(*scene.frame, surface, video, screen,
                                          race::frame_draw::gpu_mirror_backend(
                                              true, {gfx::screen_pixels_handle, screen_width, screen_height}));
    }
    std::uint32_t texel(std::uint32_t texture, std::uint32_t x, std::uint32_t y) const {
        // The row length comes from the pool's record, so the same helper reads the 16 x 12
        // textures and the smaller ones.
        const gfx::PoolTexture& t = scene.frame->textures.system.textures[texture];
        return scene.system_picture(texture)->words[std::size_t{y} * t.width + x];
    }
    // The reference outlives the with_gpu call that found it. It needs an installed backend and
    // holds until TearDown stops it.
    static gpu::GpuBackend& running() {
        gpu::GpuBackend* found = nullptr;
        EXPECT_TRUE(backend::with_gpu([&](gpu::GpuBackend& b) { found = &b; }));
        return *found;
    }
};

// Texel (x, y) of a 16 x 12 stretch of the 64 x 48 frame samples it at texel centres, nearest:
// source (4x + 2, 4y + 2).
TEST_F(GpuMirrorTest, TheKeptPictureIsTheFrameStretchedOnTheGpuAndTheCardTakesIt) {
    EXPECT_EQ(copy(s, v, plain_screen), Outcome::KeptOnCard);
    EXPECT_TRUE(store::mirror_hold().kept);
    EXPECT_EQ(store::mirror_hold().texture, static_cast<std::int32_t>(v));
    // Keeping the picture writes nothing to memory: the surface texture still has the zeros it was
    // made with.
    EXPECT_EQ(texel(s, 1, 1), 0u) << "nothing copied";
    gpu::GpuBackend& b = running();
    ASSERT_TRUE(b.mirror);
    EXPECT_EQ(std::tuple(b.mirror->width, b.mirror->height, b.mirror->ready), std::tuple(16u, 12u, std::uint8_t{1}));
    const std::vector<std::uint8_t>& kept = device->texture(b.mirror->target.texture).levels[0];
    const auto kept_colour = [&](std::uint32_t x, std::uint32_t y) {
        std::uint32_t word = 0;
        std::memcpy(&word, kept.data() + (std::size_t{y} * 16 + x) * 4, 4);
        // The fourth byte is left out, as drawn_colour has none.
        return word & 0xFFFFFF;
    };
    struct Case {
        std::uint32_t x, y;
    };
    // Three corners, a texel near the first and one on the bottom row. The last, (15, 11), samples
    // (62, 46), just inside the frame.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{15, 0}, Case{7, 11}, Case{15, 11}})
        EXPECT_EQ(kept_colour(c.x, c.y), drawn_colour(4 * c.x + 2, 4 * c.y + 2)) << c.x << ", " << c.y;

    // The mirror's card texture takes the kept picture on the GPU.
    const std::uint32_t card = scene.texture(16, 12, {});
    frame_in_flight().store(true);
    mirror(*scene.frame, "scene::load_texture", v, card);
    // The copied mark picks out the entry that was filled on the GPU from the kept picture.
    const auto copied = std::find_if(b.textures.begin(), b.textures.end(), [](const auto& e) { return e.second.copied; });
    ASSERT_NE(copied, b.textures.end());
    // Compared byte for byte, the fourth byte included.
    EXPECT_EQ(device->texture(copied->second.texture.texture).levels[0], kept);

    // A second frame of the mirror's size reuses the target.
    const sdl_gpu::TextureId target = b.mirror->target.texture;
    frame_in_flight().store(false);
    EXPECT_EQ(copy(s, v, plain_screen), Outcome::KeptOnCard);
    EXPECT_EQ(b.mirror->target.texture, target);
}

TEST_F(GpuMirrorTest, NothingIsKeptOrScaledForAFrameOfAnotherSize) {
    // The targets no longer match the 64 x 48 that the copy is asked for. The sizes are compared
    // before any work is given to the GPU, hence no log line, no wait and no mirror picture.
    ASSERT_TRUE(gpu::make_targets(running(), 32, 24));
    test::ProgramLog log;
    // The counter runs on through the whole process, so only its growth can be tested.
    const std::uint64_t waits = render_stats().hardware_waits.load();
    EXPECT_EQ(copy(s, v, plain_screen), Outcome::CopiedFromScreen);
    EXPECT_FALSE(store::mirror_hold().kept);
    EXPECT_FALSE(running().mirror);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(render_stats().hardware_waits.load(), waits) << "nothing asked of the GPU";
    EXPECT_EQ(texel(s, 1, 1), 0xFF000000u | (test::untouched_pixel & 0xFFFFFF)) << "the screen copied";
}

TEST_F(GpuMirrorTest, TheScaledFrameSamplesTheGpusPictureAndCountsAWait) {
    const std::uint64_t waits = render_stats().hardware_waits.load();
    EXPECT_EQ(copy(s, v, swapped_screen), Outcome::CopiedFromBackend);
    EXPECT_FALSE(store::mirror_hold().kept);
    // Reading the stretched picture back means waiting for the GPU once; the kept picture avoids
    // this.
    EXPECT_EQ(render_stats().hardware_waits.load(), waits + 1);
    struct Case {
        std::uint32_t x, y;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{15, 0}, Case{7, 11}, Case{15, 11}})
        EXPECT_EQ(texel(s, c.x, c.y), 0xFF000000u | drawn_colour(4 * c.x + 2, 4 * c.y + 2)) << c.x << ", " << c.y;

    // Another frame of the size reuses the stretch target and its download buffer.
    const gpu::StretchTarget kept = running().stretch;
    EXPECT_EQ(copy(s, v, swapped_screen), Outcome::CopiedFromBackend);
    EXPECT_EQ(running().stretch.target.texture, kept.target.texture);
    EXPECT_EQ(running().stretch.download.buffer, kept.download.buffer);
    EXPECT_EQ(running().stretch.download.size, 16u * 12 * 4);
}

TEST_F(GpuMirrorTest, AStretchTargetThatCannotBeMadeOrAFailedCopyIsLoggedAndTheScreenCopied) {
    // Done before a failure is set, so that the counts in the cases start from the copy's own
    // calls.
    ASSERT_EQ(copy(s, v, swapped_screen), Outcome::CopiedFromBackend);  // the frame's buffers made
    // Here after is the number of calls of the kind that go through first. In the new sizes the
    // first creation is the stretch target and the second its download buffer, so 0 and 1 pick out
    // one each.
    struct Case {
        const char* name;
        test::RecordingGpu::Fail fail;
        std::uint32_t after;
        std::uint32_t width, height;
        const char* line;
    } cases[] = {
        {"no target of the new size", test::RecordingGpu::Fail::Create, 0, 8, 6,
         "render: the stretched frame did not come back: no stretched picture: the GPU is out of memory"},
        {"no download buffer", test::RecordingGpu::Fail::Create, 1, 4, 3,
         "render: the stretched frame did not come back: no stretched picture: the GPU is out of memory"},
        {"the copy not done (the frame's own submit goes through)", test::RecordingGpu::Fail::Submit, 1, 16, 12,
         "render: the stretched frame did not come back: the GPU is out of memory"},
    };
    for (const Case& c : cases) {
        const std::uint32_t surface = c.width == 16 ? s : scene.system_texture(c.width, c.height);
        // The first copy left the GPU's colours in s. Zeros make sure that what is read below was
        // written by this case.
        scene.system_picture(surface)->words.assign(scene.system_picture(surface)->words.size(), 0);
        test::ProgramLog log;
        const std::uint64_t waits = render_stats().hardware_waits.load();
        device->fail(c.fail, c.after, "the GPU is out of memory");
        EXPECT_EQ(copy(surface, v, swapped_screen), Outcome::CopiedFromScreen) << c.name;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line}) << c.name;
        // A wait is counted although nothing came back.
        EXPECT_EQ(render_stats().hardware_waits.load(), waits + 1) << c.name;
        EXPECT_EQ(texel(surface, 1, 1), 0xFF000000u | (test::untouched_pixel & 0xFFFFFF)) << c.name;
    }
    EXPECT_EQ(running().stretch.width, 16u) << "the failed copy keeps its target";
}

TEST_F(GpuMirrorTest, AMirrorPictureThatCannotBeKeptIsLoggedAndTheFrameStretchedInstead) {
    ASSERT_EQ(copy(s, v, plain_screen), Outcome::KeptOnCard);  // the frame's buffers made
    // A size other than the kept picture's, so a new one has to be made and the failure below is
    // met.
    const std::uint32_t small_s = scene.system_texture(8, 6), small_v = scene.system_texture(8, 6);
    test::ProgramLog log;
    // Used up by the mirror picture, so the stretch that follows can make its own target and
    // succeeds.
    device->fail(test::RecordingGpu::Fail::Create, 0, "the GPU is out of memory");
    EXPECT_EQ(copy(small_s, small_v, plain_screen), Outcome::CopiedFromBackend);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "render: the mirror's picture was not kept: no mirror picture: the GPU is out of memory"});
    EXPECT_FALSE(store::mirror_hold().kept);
    EXPECT_FALSE(running().mirror) << "the old picture released, none made";
    // For texel (1, 1) that is (8 + 4, 8 + 4) = (12, 12).
    EXPECT_EQ(texel(small_s, 1, 1), 0xFF000000u | drawn_colour(12, 12)) << "an 8 x 6 stretch samples (8x + 4, 8y + 4)";
}

TEST_F(GpuMirrorTest, TheViewStepUsesTheGpuHalvesWhenTheGpuBackendDraws) {
    // copy_view_mirror asks the flag itself, so the same call gives two outcomes: kept on the card
    // while a frame is in flight, copied from the screen once it is not.
    frame_in_flight().store(true);
    EXPECT_EQ(race::frame_draw::copy_view_mirror(*scene.frame, {true, 1, s, v, plain_screen}), Outcome::KeptOnCard);
    frame_in_flight().store(false);
    EXPECT_EQ(race::frame_draw::copy_view_mirror(*scene.frame, {true, 1, s, v, plain_screen}),
              Outcome::CopiedFromScreen)
        << "no frame in flight: nothing asked of the GPU";
}

}  // namespace
}  // namespace zelk::render
