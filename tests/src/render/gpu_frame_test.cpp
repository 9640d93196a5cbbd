/*
 * Draws noted frames through the GPU backend on a recording device, then checks the passes, draws,
 * textures and uniforms the device wrote down. The fixture owns the backend, the picture in memory
 * and the frame description, and draw_frame ties them together and empties the device's log before
 * it draws. Settings, notes and backend state carry over from one draw to the next within a test,
 * so many tests draw twice to see what is reused, remade or released. The frame end's test relies
 * on this too, since finish_frame works from the state an earlier draw left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "render/gpu/frame_draw.hpp"
#include "render/gpu/frame_end.hpp"
#include "zelk/platform/ffi/sdl_gpu_readback.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/test/noted_frames.hpp"
#include "zelk/test/panic_text.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/recording_gpu.hpp"

namespace zelk::render::gpu {
namespace {

using test::RecordingGpu;

// Unequal sides, so width and height in each other's places would show. At 75 % they give 6 x 4.5,
// which the backend rounds to 6 x 5; at 50 % they give 4 x 3.
constexpr std::uint32_t frame_width = 8, frame_height = 6;

// Each cut sets the bit at its enumerator's value. An empty list gives 0, which means no cuts, and
// a cut named twice changes nothing.
std::uint32_t cut_word(std::initializer_list<GpuCut> cuts) {
    std::uint32_t word = 0;
    for (GpuCut c : cuts) word |= 1u << static_cast<unsigned>(c);
    return word;
}

// A backend on a recording device with screen targets of 8 x 6, a picture buffer of the
// untouched fill and a frame that draws into it.
class GpuFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = std::make_shared<RecordingGpu>();
        auto started = start(device);
        ASSERT_TRUE(started);
        backend = std::move(*started);
        ASSERT_TRUE(make_targets(*backend, frame_width, frame_height));
        // With every word at the untouched fill no row counts as canvas until a test calls
        // write_row.
        picture.resize(std::size_t{frame_width} * frame_height, canvas_rows::untouched_fill);
        // Stands in for the texture store: four bytes a texel, all 0x40, and a count of the calls,
        // by which a test tells an upload from a cache hit.
        frame.pixels = [this](const draw_calls::TextureItem& t) -> std::optional<std::vector<std::uint8_t>> {
            ++fetched;
            return std::vector<std::uint8_t>(t.width * t.height * 4, 0x40);
        };
    }
    void TearDown() override {
        // The backend is still null when SetUp stopped at a failed start, and TearDown runs all
        // the same.
        if (backend) release(*backend);
    }

    Status draw_frame() {
        // The picture's size is given in bytes, four to each word. The draw also writes through
        // this pointer: it refills the canvas rows after a submit.
        frame.picture = {reinterpret_cast<std::uint8_t*>(picture.data()), picture.size() * 4};
        frame.drawing = &noted.drawing();
        // Expectations on the log and the draws then speak of this frame alone, while counts such
        // as samplers_made and pipelines_made run on over the whole test.
        device->clear_log();
        return draw(*backend, frame);
    }
    // The draws of the scene pipelines (stride 32), in order.
    std::vector<RecordingGpu::Draw> scene_draws() const {
        std::vector<RecordingGpu::Draw> out;
        // Both sizes are needed. The sharp scaling draw has a fragment uniform of 32 bytes too,
        // and the 8 byte vertex uniform is what sets a scene draw apart from it.
        for (const auto& d : device->draws())
            if (d.vertex_uniform.size() == 8 && d.fragment_uniform.size() == 32) out.push_back(d);
        return out;
    }
    // The row is not checked and must be below 6. Row 2 starts at word 16.
    void write_row(std::uint32_t row, std::uint32_t colour) {
        std::fill_n(picture.begin() + row * frame_width, frame_width, colour);
    }

    std::shared_ptr<RecordingGpu> device;
    std::unique_ptr<GpuBackend> backend;
    std::vector<std::uint32_t> picture;
    test::NotedFrame noted;
    GpuFrame frame;
    // Not set back between draws, so tests compare running totals.
    int fetched = 0;
};

// The settings ask for samples and scaling, but without a batch the frame takes one pass straight
// into the screen: no blit, no resolve and no slot. The one written row becomes a canvas run with
// a scissor one row high.
TEST_F(GpuFrameTest, WithoutBatchesOnlyTheBackgroundRowsAndQuadsAreDrawn) {
    frame.settings.multisampling = 4;  // no batch: one sample all the same
    frame.settings.render_scale = 75;  // and the screen mode
    write_row(2, 0xFF102030);
    frame.background = std::make_shared<std::vector<std::uint8_t>>(frame_width * frame_height * 4, 0x11);
    QuadRecord quad;
    quad.width = quad.height = 2;
    frame.quads = {quad};
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(device->log(), (std::vector<std::string>{"copy", "pass 8 x 6 clearing depth"}));
    ASSERT_EQ(device->draws().size(), 3u);  // the background, one canvas run, the quads
    EXPECT_EQ(device->draws()[0].samplers[0].texture, backend->background.texture);
    EXPECT_EQ(device->draws()[1].samplers[0].texture, backend->canvas.texture);
    EXPECT_EQ(device->draws()[1].scissor, (sdl_gpu::Rect{0, 2, 8, 1}));
    EXPECT_EQ(device->draws()[2].vertices, 6u);
    EXPECT_EQ(device->draws()[2].scissor, (sdl_gpu::Rect{0, 0, 8, 6})) << "the scissor is reset after the runs";
    EXPECT_FALSE(backend->slots[0].made);
    // The canvas texture holds the row, the background its picture.
    const auto& canvas = device->texture(backend->canvas.texture).levels[0];
    // Row 2 starts at byte 2 * 8 * 4 = 64 of the level. The word read there equals the one
    // written, so the upload changes no byte order.
    std::uint32_t texel = 0;
    std::memcpy(&texel, &canvas[2 * frame_width * 4], 4);
    EXPECT_EQ(texel, 0xFF102030u);
    EXPECT_EQ(device->texture(backend->background.texture).levels[0][0], 0x11);
}

TEST_F(GpuFrameTest, AfterASubmitTheCanvasRowsReadTheUntouchedFillAndAfterAFailedOneTheyStay) {
    write_row(1, 0xFF00FF00);
    write_row(4, 0xFF0000FF);
    // The number is how many calls of the kind go through before one fails: 0 fails the next. The
    // failure is used up by it, so the second draw below succeeds.
    device->fail(RecordingGpu::Fail::Submit, 0, "the device was lost");
    const Status failed = draw_frame();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, "the device was lost");
    // The first pixel of one row and the last of the other still hold their colours. Refilling
    // before the submit is known to have worked would lose rows that no frame has shown.
    EXPECT_EQ(picture[1 * frame_width], 0xFF00FF00u);
    EXPECT_EQ(picture[4 * frame_width + 7], 0xFF0000FFu);
    ASSERT_TRUE(draw_frame());
    EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](std::uint32_t p) { return p == canvas_rows::untouched_fill; }));
}

TEST_F(GpuFrameTest, FailuresAtMakeMapAndAcquireGiveTheDevicesText) {
    noted.square(0, 0, 4);
    // Each failure is met by the draw right after it. The last draw, with none left, shows that
    // the backend can still draw after three frames given up halfway.
    for (auto kind : {RecordingGpu::Fail::Create, RecordingGpu::Fail::Map, RecordingGpu::Fail::Acquire}) {
        backend->pipelines.clear();  // so that a pipeline is made again
        device->fail(kind, 0, "refused on request");
        const Status s = draw_frame();
        ASSERT_FALSE(s) << static_cast<int>(kind);
        EXPECT_EQ(s.error().text, "refused on request");
    }
    EXPECT_TRUE(draw_frame());
}

TEST_F(GpuFrameTest, ScenePassesAndUniforms) {
    auto states = test::solid_states();
    states.fog = 1;
    states.fog_colour = static_cast<std::int32_t>(0xFF336699u);
    // The two squares differ in their states, so they cannot share a batch: the first draws
    // vertices 0 to 5, the second six more from vertex 6.
    noted.square(0, 0, 4, states).square(4, 0, 2, test::blended_states());
    frame.cuts = cut_word({GpuCut::fog});
    // Made before the draw, so that it catches the line the draw logs.
    test::ProgramLog log;
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"render: GPU cuts now on: fog"});
    const auto draws = scene_draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(std::tuple(draws[0].first, draws[0].vertices, draws[1].first, draws[1].vertices), std::tuple(0u, 6u, 6u, 6u));
    EXPECT_NE(draws[0].pipeline, draws[1].pipeline);
    // In the fragment uniform the fog colour is four floats from byte 0 and the flags are an
    // integer at byte 28. Red 0x33 arrives as 51 / 255 = 0.2.
    float fog[4];
    std::int32_t flags = 0;
    std::memcpy(fog, draws[0].fragment_uniform.data(), 16);
    std::memcpy(&flags, draws[0].fragment_uniform.data() + 28, 4);
    EXPECT_NEAR(fog[0], 0x33 / 255.0f, 1e-6);  // red
    EXPECT_EQ(flags, 4 | 0x100);               // fog, and cut "fog" in the high bits
    EXPECT_EQ(draws[0].samplers[0].texture, backend->white.texture);
    // The vertices went into the scene buffer.
    draw_calls::ScreenVertex first;
    // A vertex takes 32 bytes, so this offset is the square's second vertex, at its right edge.
    std::memcpy(&first, device->buffer_bytes(backend->scene_vertices.buffer).data() + 32, sizeof first);
    EXPECT_EQ(first.x, 4.0f);

    frame.cuts = 0;
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(log.lines().back(), "render: GPU cuts now on: none");
    // The total covers both frames. Switching the cut off made no new pipeline, because cuts
    // travel in the uniform.
    EXPECT_EQ(device->pipelines_made(), 4u) << "picture, compose and two scene pipelines: the cache holds them";
}

TEST_F(GpuFrameTest, ARangeEndingAtTheVertexBufferIsDrawnAndOnePastStopsTheProgram) {
    noted.fan({{0, 0}, {4, 0}, {4, 4}});
    batches::BatchPlan plan;
    batches::build_batches(plan, noted.drawing(), frame_width, frame_height);
    // Room for exactly three vertices of 32 bytes. draw_batches is called directly with a plan
    // built by hand, so that the batch's range can be moved against a buffer of known size.
    backend->scene_vertices = *sdl_gpu::create_vertex_buffer(*device, 96);
    const auto pipeline = scene_pipeline(*backend, plan.batches[0].key(), 1);
    ASSERT_TRUE(pipeline);
    const std::vector<sdl_gpu::MadePipeline> pipelines = {*pipeline};
    const sdl_gpu::CommandId c = device->acquire_command_buffer();
    const auto pass = sdl_gpu::begin_target_pass(*device, c, backend->screen_colour.texture, backend->screen_depth.texture, false);
    draw_batches(*backend, c, pass, plan, pipelines, 1, 100, 0);
    // Now the range ends at vertex 4, or byte 128, which is past the 96 bytes. The check stops the
    // program before the device is given such a draw.
    plan.batches[0].first_vertex = 1;
    EXPECT_EQ(test::panic_text([&] { draw_batches(*backend, c, pass, plan, pipelines, 1, 100, 0); }),
              "\na draw of 3 vertices from 1 past the 96 bytes of the vertex buffer");
}

TEST_F(GpuFrameTest, AnisotropyFollowsTheOptionUnderTheDeviceLimit) {
    noted.square(0, 0, 4);
    // The backend has made samplers already, so the test counts from here.
    const std::size_t before = device->samplers_made();
    frame.settings.anisotropy = 12;
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(backend->anisotropy, 8u);
    EXPECT_EQ(device->samplers_made(), before + 8) << "the eight samplers remade";
    // The id is read from the backend after the draw, as the remaking has replaced the earlier
    // ones.
    EXPECT_EQ(device->sampler(backend->samplers[1]).max_anisotropy, 8.0f);
    frame.settings.anisotropy = 0;
    ASSERT_TRUE(draw_frame());
    // An option of 0 is raised to 1, the value without anisotropy.
    EXPECT_EQ(backend->anisotropy, 1u);
    EXPECT_EQ(device->samplers_made(), before + 16);
}

TEST_F(GpuFrameTest, RenderScales) {
    noted.square(0, 0, 4);
    // Below 100 % the scaled target keeps the full 8 x 6 and the scene uses a 6 x 5 viewport
    // inside it. The screen's picture is first blitted down into that part, the scene is drawn
    // over it, and a last pass brings the result back to the screen.
    frame.settings.render_scale = 75;
    frame.settings.sharp_scaling = true;
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(std::tuple(backend->scaled.width, backend->scaled.height), std::tuple(8u, 6u));
    EXPECT_EQ(device->log(), (std::vector<std::string>{"copy", "pass 8 x 6 clearing depth", "blit 8 x 6 -> 6 x 5",
                                                       "pass 8 x 6 clearing depth", "pass 8 x 6"}));
    const auto draws = scene_draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].target, backend->scaled.colour.texture);
    EXPECT_EQ(draws[0].viewport, (sdl_gpu::Rect{0, 0, 6, 5}));
    const auto& sharp = device->draws().back();
    EXPECT_EQ(sharp.target, backend->screen_colour.texture);
    EXPECT_EQ(sharp.fragment_uniform.size(), 32u);
    EXPECT_EQ(sharp.samplers[0].sampler, backend->linear_clamp);

    // Above 100 % the target itself grows to 12 x 9. Without sharp scaling a linear blit takes the
    // place of the last pass.
    frame.settings.render_scale = 150;
    frame.settings.sharp_scaling = false;
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(std::tuple(backend->scaled.width, backend->scaled.height), std::tuple(12u, 9u));
    EXPECT_EQ(device->log().back(), "blit 12 x 9 -> 8 x 6 linear");
}

TEST_F(GpuFrameTest, CutHalfHalvesViewportAndScissorsWithOneSample) {
    frame.settings.multisampling = 4;
    write_row(4, 0xFF000000);
    // The clear is given by its corners: 2, 2 to 6, 6 is a rectangle of 4 x 4, which halves to 2 x
    // 2 at 1, 1.
    noted.clear(2, 2, 6, 6).square(0, 0, 4);
    frame.cuts = cut_word({GpuCut::half});
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(device->log(), (std::vector<std::string>{"copy", "pass 8 x 6 clearing depth"})) << "no resolve";
    const auto draws = scene_draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].viewport, (sdl_gpu::Rect{0, 0, 4, 3}));
    EXPECT_EQ(draws[0].scissor, (sdl_gpu::Rect{1, 1, 2, 2}));  // the clear's rectangle at 50 %
    EXPECT_EQ(draws[1].scissor, (sdl_gpu::Rect{0, 0, 4, 3}));
    // Row 4 alone spans 4 to 5, which halves to 2 to 2, so the run's scissor has no height left.
    EXPECT_EQ(device->draws()[0].scissor, (sdl_gpu::Rect{0, 2, 4, 0})) << "the canvas run halved";
}

TEST_F(GpuFrameTest, MultisamplingDrawsThroughASlotResolvedIntoTheScreen) {
    frame.settings.multisampling = 4;
    noted.square(0, 0, 4);
    ASSERT_TRUE(draw_frame());
    EXPECT_TRUE(backend->slots[0].made);
    EXPECT_EQ(device->log(), (std::vector<std::string>{"copy", "pass 8 x 6 clearing depth", "pass 8 x 6",
                                                       "pass 8 x 6 clearing depth", "resolve"}));
    // The same square is drawn again, so the count going from 4 to 1 is the whole difference
    // between the two frames.
    frame.settings.multisampling = 1;
    ASSERT_TRUE(draw_frame());
    EXPECT_FALSE(backend->slots[0].made) << "a new sample count releases the slots";
}

TEST_F(GpuFrameTest, ChangedTexturesAreUploadedIntoTheirTextureOrANewOne) {
    auto texture = test::noted_texture(5, 1, 4, 4);
    noted.square(0, 0, 4, test::solid_states(), texture);
    ASSERT_TRUE(draw_frame());
    // A copy of the entry, because the draws below may change or drop the one in the cache.
    const TextureCacheEntry first = *texture_cache_find(*backend, {5, 1});
    EXPECT_EQ(fetched, 1);
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(fetched, 1) << "a current texture is not uploaded again";

    // Same key and same size: the pixels are fetched again but go into the texture already there.
    frame.changed = {{5, 1}};
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(fetched, 2);
    EXPECT_EQ(texture_cache_find(*backend, {5, 1})->texture.texture, first.texture.texture);
    EXPECT_EQ(texture_cache_find(*backend, {5, 1})->stale, 0);
    EXPECT_EQ(device->texture(first.texture.texture).levels[0][0], 0x40);

    // With no change reported, the size alone, 8 x 8 in place of 4 x 4, must lead to a new
    // texture.
    frame.changed.clear();
    noted = {};
    noted.square(0, 0, 4, test::solid_states(), test::noted_texture(5, 1, 8, 8));
    ASSERT_TRUE(draw_frame());
    EXPECT_NE(texture_cache_find(*backend, {5, 1})->texture.texture, first.texture.texture);
    EXPECT_FALSE(device->alive(first.texture.texture)) << "the old texture is released";

    frame.removed = {{5, 1}};
    noted = {};
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(texture_cache_find(*backend, {5, 1}), nullptr);
}

TEST_F(GpuFrameTest, ATextureTheStoreNoLongerHoldsStopsTheProgram) {
    noted.square(0, 0, 4, test::solid_states(), test::noted_texture(9, 1));
    // Replaces the fixture's source. The texture is not in the cache yet, so the draw has to ask
    // for its pixels and is told there are none.
    frame.pixels = [](const draw_calls::TextureItem&) { return std::nullopt; };
    EXPECT_EXIT((void)draw_frame(), ::testing::ExitedWithCode(1), "");
}

TEST_F(GpuFrameTest, WithTheLargerThreeDTheSecondFrameComposesTheFirstsKeptPicture) {
    noted.square(0, 0, 4);
    // Twice the screen, 16 x 12. The first frame has no kept picture to compose from, so the
    // screen is blitted up instead.
    frame.settings.larger_percent = 200;
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(std::tuple(backend->larger.width, backend->larger.height), std::tuple(16u, 12u));
    EXPECT_EQ(device->log(),
              (std::vector<std::string>{"copy", "pass 8 x 6 clearing depth", "blit 8 x 6 -> 16 x 12 linear",
                                        "pass 16 x 12 clearing depth", "pass 8 x 6", "blit 8 x 6 -> 8 x 6"}));
    EXPECT_TRUE(backend->kept_present);
    EXPECT_EQ(backend->kept_index, 0u);
    ASSERT_TRUE(draw_frame());
    EXPECT_EQ(device->log()[2], "pass 16 x 12") << "the compose from the kept picture comes first";
    // The untouched picture gives the screen pass nothing to draw, which makes the compose the
    // first draw on record.
    const auto& compose = device->draws().front();
    EXPECT_EQ(compose.target, backend->larger.colours[1].texture);
    ASSERT_EQ(compose.samplers.size(), 3u);
    // The kept picture is read from one texture while the new one is drawn into the other, as a
    // pass cannot sample its own target. kept_index therefore goes from 0 to 1.
    EXPECT_EQ(compose.samplers[2].texture, backend->larger.colours[0].texture);
    EXPECT_EQ(backend->kept_index, 1u);
    EXPECT_EQ(scene_draws().front().target, backend->larger.colours[1].texture);
}

TEST_F(GpuFrameTest, TheFrameEndComposesTheKeptLargerPictureForPresentation) {
    noted.square(0, 0, 4);
    frame.settings.larger_percent = 200;
    ASSERT_TRUE(draw_frame());
    ASSERT_TRUE(backend->kept_present);
    noted = {};  // the frame end draws what came after the last draw: here nothing
    frame.drawing = &noted.drawing();
    // finish_frame is called without draw_frame, so the log is emptied by hand. The frame's
    // picture pointer is still the one the last draw set.
    device->clear_log();
    const FinishedPicture larger = finish_frame(*backend, frame);
    EXPECT_TRUE(larger.present);
    // The picture for presentation goes into a third texture, apart from the two that the frames
    // above draw into.
    EXPECT_EQ(larger.texture.texture, backend->larger.colours[2].texture);
    EXPECT_EQ(std::tuple(larger.width, larger.height), std::tuple(16u, 12u));
    EXPECT_EQ(device->log().back(), "pass 16 x 12");
    EXPECT_EQ(device->draws().back().samplers[2].texture, backend->larger.colours[0].texture);
    EXPECT_FALSE(backend->kept_present) << "the flag is taken by the frame end";

    // Without a kept picture, or when the compose fails, the screen is handed out.
    const FinishedPicture screen = finish_frame(*backend, frame);
    EXPECT_EQ(screen.texture.texture, backend->screen_colour.texture);
    EXPECT_EQ(std::tuple(screen.width, screen.height), std::tuple(8u, 6u));
    // Raised by hand, so that a compose is tried again without drawing another frame.
    backend->kept_present = true;
    test::ProgramLog log;
    device->fail(RecordingGpu::Fail::Acquire, 1, "no command buffer");  // the draw's own goes through
    const FinishedPicture fell_back = finish_frame(*backend, frame);
    EXPECT_EQ(fell_back.texture.texture, backend->screen_colour.texture);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"render: the menu's larger 3D did not finish: no command buffer"});
    EXPECT_EQ(fell_back.generation, backend->generation);
}

}  // namespace
}  // namespace zelk::render::gpu
