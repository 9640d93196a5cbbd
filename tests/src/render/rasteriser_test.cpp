// The software rasteriser through render::draw: coverage by the top-left rule, culling, texel
// sampling at the borders, the compare and blend codes, and equal pixels for one band or many on
// pools of different sizes.
#include <gtest/gtest.h>

#include "draw_calls/fans/note_clear.hpp"
#include "render/draw.hpp"
#include "render/rasteriser/rasteriser.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::render {
namespace {

namespace st = draw_calls::states;
namespace sn = draw_calls::state;
using test::DrawScene;
using test::untouched_pixel;

// The plain states with the given (state, value) pairs set over them.
void plain_states_but(draw_calls::DrawRecorder& r, std::initializer_list<std::pair<std::uint32_t, std::int32_t>> states) {
    test::plain_states(r);
    for (const auto& [state, value] : states) st::set_state(r, value, state);
}

class RasteriserTest : public ::testing::Test {
  protected:
    DrawScene scene{8, 8};
    draw_calls::DrawRecorder& r = scene.recorder();
    void SetUp() override { test::plain_states(r); }
    void set(std::uint32_t state, std::int32_t value) { st::set_state(r, value, state); }
    // A quad over pixels x0..x1 - 1, y0..y1 - 1 in one colour at depth z.
    void quad(float x0, float y0, float x1, float y1, std::uint32_t colour, float z = 0.5f) {
        const std::array<draw_calls::ScreenVertex, 4> vs{DrawScene::vertex(x0, y0, colour, 0, 0, z),
                                                        DrawScene::vertex(x1, y0, colour, 1, 0, z),
                                                        DrawScene::vertex(x1, y1, colour, 1, 1, z),
                                                        DrawScene::vertex(x0, y1, colour, 0, 1, z)};
        st::note_fan(r, vs);
    }
};

TEST_F(RasteriserTest, SquaresCoverTheirTopAndLeftEdgesOnlyAndSharedEdgesOnce) {
    // Additive blending shows a pixel drawn twice as a doubled value.
    quad(0, 0, 8, 8, 0xFF000000);  // black base so that the sums start at 0
    set(sn::blending, 1);
    set(sn::source_blend, 2);
    set(sn::destination_blend, 2);
    scene.fan({{2, 2}, {6, 2}, {6, 6}}, 0xFF101010);
    scene.fan({{2, 2}, {6, 6}, {2, 6}}, 0xFF101010);
    scene.draw();
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(scene.pixel(x, y), inside ? 0x101010u : 0u) << x << ", " << y;
        }
    }
}

TEST_F(RasteriserTest, PixelCentresLieOnIntegerCoordinates) {
    // A sliver between two column centres draws nothing; one over a centre draws that column.
    scene.fan({{1.2f, 0}, {1.8f, 0}, {1.8f, 8}, {1.2f, 8}}, 0xFFFFFFFF);
    scene.draw();
    for (std::uint32_t y = 0; y < 8; ++y) EXPECT_EQ(scene.pixel(1, y), untouched_pixel);
    scene.fan({{2.8f, 0}, {3.2f, 0}, {3.2f, 8}, {2.8f, 8}}, 0xFFFFFFFF);
    scene.draw();
    for (std::uint32_t y = 0; y < 8; ++y) EXPECT_EQ(scene.pixel(3, y), 0xFFFFFFu);
}

TEST_F(RasteriserTest, CullCodesDropOneWindingOrNone) {
    struct Case {
        std::int32_t state;
        bool clockwise_drawn, counter_clockwise_drawn;
    };
    // State 22 unset (0) reads as code 3: counter-clockwise triangles dropped.
    const Case cases[] = {{0, true, false}, {3, true, false}, {2, false, true}, {1, true, true}};
    for (const Case& c : cases) {
        scene.screen(8, 8);
        set(sn::cull, c.state);
        scene.fan({{0, 0}, {4, 0}, {0, 4}});  // clockwise on a y-down screen
        scene.fan({{8, 4}, {4, 8}, {8, 8}});  // counter-clockwise
        scene.draw();
        EXPECT_EQ(scene.pixel(1, 1) != untouched_pixel, c.clockwise_drawn) << c.state;
        EXPECT_EQ(scene.pixel(7, 7) != untouched_pixel, c.counter_clockwise_drawn) << c.state;
    }
}

TEST_F(RasteriserTest, BilinearSamplingClampsOrWrapsAtTheBorder) {
    // Texels A and B side by side; u = 0 samples half of texel -1 and half of texel 0.
    const std::uint32_t a = 0x00000000, b = 0x00FEFEFE;
    const std::uint32_t n = scene.texture(2, 1, {a | 0xFF000000u, b | 0xFF000000u});
    set(sn::texture_blend, 1);  // decal: the texel unchanged
    set(sn::mag_filter, 2);
    struct Case {
        std::int32_t addressing;
        std::uint32_t want;
    };
    for (const Case& c : {Case{3, a}, Case{1, 0x7F7F7Fu}}) {
        scene.screen(8, 8);
        set(sn::addressing, c.addressing);
        st::set_texture(r, static_cast<std::int32_t>(n));
        const std::array<draw_calls::ScreenVertex, 4> vs{
            DrawScene::vertex(0, 0, 0xFFFFFFFF, 0, 0.5f), DrawScene::vertex(2, 0, 0xFFFFFFFF, 0, 0.5f),
            DrawScene::vertex(2, 2, 0xFFFFFFFF, 0, 0.5f), DrawScene::vertex(0, 2, 0xFFFFFFFF, 0, 0.5f)};
        st::note_fan(r, vs);
        scene.draw();
        EXPECT_EQ(scene.pixel(0, 0), c.want) << "addressing " << c.addressing;
    }
}

TEST_F(RasteriserTest, TextureBlendTakesAlphaFromTheTexelOnlyWhenTheTextureHasIt) {
    // Alpha-tested at reference 128 with greater: the fan survives only with an opaque alpha.
    set(sn::alpha_test, 1);
    set(sn::alpha_compare, 5);
    set(sn::alpha_reference, 128);
    struct Case {
        std::uint32_t format;
        std::int32_t blend;
        std::uint32_t vertex_alpha;
        bool drawn;
    };
    const Case cases[] = {
        {3, 4, 0xFF, false},  // modulate-alpha: texel alpha 0x40 x vertex alpha
        {3, 0, 0xFF, false},  // modulate with an alpha mask: the texel's 0x40
        {4, 0, 0xFF, true},   // modulate without one: the vertex's 0xFF
        {4, 0, 0x10, false},
        {4, 1, 0x10, true},   // decal: the texel, filled opaque
    };
    for (const Case& c : cases) {
        scene.screen(8, 8);
        draw_calls::texture_store::release_all_textures(*scene.frame);
        const std::uint32_t n = scene.texture(1, 1, {0x40808080}, c.format);
        set(sn::texture_blend, c.blend);
        st::set_texture(r, static_cast<std::int32_t>(n));
        scene.fan({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, c.vertex_alpha << 24 | 0xFFFFFF);
        scene.draw();
        EXPECT_EQ(scene.pixel(1, 1) != untouched_pixel, c.drawn) << c.format << " " << c.blend;
    }
}

TEST_F(RasteriserTest, DepthCompareCodes) {
    struct Case {
        std::int32_t code;
        bool less, equal, greater;
    };
    const Case cases[] = {{1, false, false, false}, {2, true, false, false}, {3, false, true, false},
                          {4, true, true, false},   {5, false, false, true}, {6, true, false, true},
                          {7, false, true, true},   {8, true, true, true}};
    for (const Case& c : cases) {
        scene.screen(8, 8);
        draw_calls::fans::note_clear(r, 0, 0, 8, 8);
        set(sn::depth_test, 0);
        set(sn::depth_write, 1);
        quad(0, 0, 8, 8, 0xFF000000, 0.5f);
        set(sn::depth_test, 1);
        set(sn::depth_write, 0);
        set(sn::depth_compare, c.code);
        quad(0, 0, 2, 8, 0xFFFFFFFF, 0.25f);
        quad(2, 0, 4, 8, 0xFFFFFFFF, 0.5f);
        quad(4, 0, 6, 8, 0xFFFFFFFF, 0.75f);
        scene.draw();
        EXPECT_EQ(scene.pixel(0, 0) == 0xFFFFFFu, c.less) << c.code;
        EXPECT_EQ(scene.pixel(2, 0) == 0xFFFFFFu, c.equal) << c.code;
        EXPECT_EQ(scene.pixel(4, 0) == 0xFFFFFFu, c.greater) << c.code;
        EXPECT_EQ(depth_buffer_copy().values[4], 0.5f) << "depth writes off keep the depth";
    }
}

TEST_F(RasteriserTest, BlendCodesAgainstADestinationOfFullAlpha) {
    // Destination 0x404040 (channel 64/255); source channel 128/255 at alpha 0x80.
    struct Case {
        std::int32_t source, destination;
        std::uint32_t want;  // channel byte
    };
    const float s = 128.0f / 255.0f, d = 64.0f / 255.0f, a = 128.0f / 255.0f;
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const Case cases[] = {
        {2, 1, byte(s)},
        {1, 2, byte(d)},
        {3, 1, byte(s * s)},                 // the source channel squared
        {4, 1, byte((1 - s) * s)},
        {5, 6, byte(d * (1 - a) + a * s)},   // the ordinary alpha blend
        {7, 1, byte(s)},                     // destination alpha counts as 1
        {8, 2, byte(d)},                     // and its inverse as 0
        {2, 9, byte(d * d + s)},
        {2, 10, byte(d * (1 - d) + s)},
        {11, 2, byte(d)},                    // min(source alpha, 0) is 0
        {2, 2, byte(d + s)},
    };
    for (const Case& c : cases) {
        scene.screen(8, 8);
        set(sn::blending, 0);
        quad(0, 0, 4, 4, 0xFF404040);
        set(sn::blending, 1);
        set(sn::source_blend, c.source);
        set(sn::destination_blend, c.destination);
        quad(0, 0, 4, 4, 0x80808080);
        scene.draw();
        EXPECT_EQ(scene.pixel(1, 1), c.want * 0x010101u) << c.source << ", " << c.destination;
    }
}

TEST_F(RasteriserTest, FogMixesTowardsTheFogColourAndLeavesByteThreeZero) {
    set(sn::fog, 1);
    set(sn::fog_colour, static_cast<std::int32_t>(0xFF0000FF));
    std::array<draw_calls::ScreenVertex, 4> vs{};
    const float corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (int i = 0; i < 4; ++i) {
        vs[i] = DrawScene::vertex(corners[i][0], corners[i][1], 0xFFFF0000);
        vs[i].specular = 0;  // fog factor 0: all fog colour
    }
    st::note_fan(r, vs);
    scene.draw();
    EXPECT_EQ(scene.pixel(1, 1), 0x0000FFu);
}

// The same drawing, drawn in bands of 16 rows on pools of one and of three threads, in the bands'
// order or that of their costs, and as one band of the whole frame on the calling thread, gives
// the same pixels.
TEST(RasteriserBands, OneBandOrManyOnAnyPoolGiveEqualPixels) {
    std::vector<std::uint32_t> whole_band;
    const auto draw_scene = [&whole_band](std::size_t threads) {
        pool::set_worker_count(threads);
        DrawScene scene(64, 40);
        draw_calls::DrawRecorder& r = scene.recorder();
        plain_states_but(r, {{sn::blending, 1}, {sn::source_blend, 5}, {sn::destination_blend, 6}});
        for (std::size_t i = 0; i < 20; ++i) {
            const float x = static_cast<float>(i * 3 % 50), y = static_cast<float>(i * 7 % 30);
            const std::uint32_t colour = 0x80000000u | static_cast<std::uint32_t>(i * 0x0B1733);
            scene.fan({{x, y}, {x + 17.5f, y + 3.25f}, {x + 6.5f, y + 11.75f}}, colour);
        }
        const draw_calls::NotedDrawing noted = r.drawing;
        whole_band.assign(64 * 40, untouched_pixel);
        std::vector<float> depth(64 * 40, 1.0f);
        rasteriser::RasterBand band;
        band.colour = whole_band.data();
        band.colour_length = whole_band.size();
        band.depth = depth.data();
        band.depth_length = depth.size();
        band.colour_pitch = band.depth_pitch = 64;
        band.frame_height = 40;
        band.x1 = 64;
        band.y1 = 40;
        rasteriser::RasterFrame frame;
        frame.drawing = &noted;
        rasteriser::rasterise_tile(frame, band);
        // The bands taken in the order of their costs: the last first, the first last.
        std::vector<std::uint32_t> by_costs(64 * 40, untouched_pixel);
        std::vector<float> costed_depth(64 * 40, 1.0f);
        const auto bands = rasteriser::frame_bands(by_costs.data(), 64, costed_depth.data(), 64, 40);
        const std::vector<std::uint64_t> costs{1, 2, 3};
        rasteriser::draw_bands(bands, frame, costs);
        EXPECT_EQ(by_costs, whole_band) << threads << " threads";
        scene.draw();
        return scene.all_pixels();
    };
    const std::vector<std::uint32_t> one_thread = draw_scene(1);
    EXPECT_EQ(whole_band, one_thread);
    EXPECT_EQ(draw_scene(3), one_thread);
    EXPECT_NE(one_thread, std::vector<std::uint32_t>(64 * 40, untouched_pixel));
    pool::set_worker_count(0);
}

TEST(RasteriserBands, BandsOfSixteenRowsTheLastTakingTheRest) {
    std::vector<std::uint32_t> colour(10 * 40);
    std::vector<float> depth(10 * 40);
    const auto rows = [&](std::uint64_t height) {
        std::vector<std::uint64_t> out;
        for (const auto& b : rasteriser::frame_bands(colour.data(), 10, depth.data(), 10, height)) out.push_back(b.y1 - b.y0);
        return out;
    };
    EXPECT_EQ(rows(40), (std::vector<std::uint64_t>{16, 16, 8}));
    EXPECT_EQ(rows(16), (std::vector<std::uint64_t>{16}));
    EXPECT_EQ(rows(5), (std::vector<std::uint64_t>{5}));
    EXPECT_TRUE(rows(0).empty());
    const auto last = rasteriser::frame_bands(colour.data(), 10, depth.data(), 10, 40).back();
    EXPECT_EQ(last.colour_length, 7u * 10 + 10);
    EXPECT_EQ(last.depth_length, 80u);
}

// A clear of whole bands sets their flags in place of filling them; a clear of part of a band fills
// that part at once. Either way the depth a band stands for (the far depth where its flag is set)
// and the pixels of a fan tested and written less-or-equal over it are those of bands without
// flags, which fill every clear.
TEST(RasteriserBands, AClearOfWholeBandsStandsAsTheirFlagsWithTheSamePixelsAndDepths) {
    struct Case {
        const char* name;
        std::int32_t left, top, right, bottom;
        std::vector<std::uint8_t> flags;  // after the drawing: the fan reaches band 0 only
    };
    const Case cases[] = {
        {"the whole frame", 0, 0, 8, 40, {0, 1, 1}},
        {"past the frame", 0, 0, 100, 100, {0, 1, 1}},
        {"the left half", 0, 0, 4, 40, {0, 0, 0}},
        {"the second band and half the third", 0, 16, 8, 36, {0, 1, 0}},
        {"the last two bands", 0, 16, 8, 40, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        DrawScene scene(8, 40);
        draw_calls::DrawRecorder& r = scene.recorder();
        plain_states_but(r, {{sn::depth_test, 1}, {sn::depth_compare, 4}, {sn::depth_write, 1}});
        draw_calls::fans::note_clear(r, c.left, c.top, c.right, c.bottom);
        scene.fan({{0, 0}, {8, 0}, {8, 6}, {0, 6}});
        const draw_calls::NotedDrawing noted = r.drawing;
        rasteriser::RasterFrame frame;
        frame.drawing = &noted;
        struct Drawn {
            std::vector<std::uint32_t> colour = std::vector<std::uint32_t>(8 * 40, untouched_pixel);
            std::vector<float> depth = std::vector<float>(8 * 40, 0.25f);
            std::vector<std::uint8_t> flags = std::vector<std::uint8_t>(3, 0);
        };
        Drawn flagged, filled;
        rasteriser::draw_bands(rasteriser::frame_bands(flagged.colour.data(), 8, flagged.depth.data(), 8, 40,
                                                       flagged.flags.data()),
                               frame);
        rasteriser::draw_bands(rasteriser::frame_bands(filled.colour.data(), 8, filled.depth.data(), 8, 40), frame);
        EXPECT_EQ(flagged.flags, c.flags) << c.name;
        for (std::size_t i = 0; i < flagged.depth.size(); ++i)
            if (flagged.flags[i / (16 * 8)] != 0) flagged.depth[i] = 1.0f;
        EXPECT_EQ(flagged.depth, filled.depth) << c.name;
        EXPECT_EQ(flagged.colour, filled.colour) << c.name;
        // Over band 0's old depths (0.25) the fan at 0.5 fails; over its cleared depths it shows.
        EXPECT_EQ(filled.colour != Drawn().colour, c.top == 0) << c.name;
    }
}

// A band's fatal failure reaches the thread that drew the bands, after the others finished.
TEST(RasteriserBands, AFailureInABandIsRaisedOnTheCallingThread) {
    pool::set_worker_count(2);
    draw_calls::NotedDrawing drawing;
    drawing.vertices.resize(3);
    for (int i = 0; i < 48; ++i) {
        draw_calls::DrawRecord d;
        d.kind = draw_calls::DrawKind::TexturedFan;  // its texture is in no frame table
        d.vertex_count = 3;
        d.min_x = d.min_y = -1e30f;
        d.max_x = d.max_y = 1e30f;
        drawing.draws.push_back(d);
    }
    std::vector<std::uint32_t> colour(4 * 40);
    std::vector<float> depth(4 * 40);
    rasteriser::RasterFrame frame;
    frame.drawing = &drawing;
    const auto bands = rasteriser::frame_bands(colour.data(), 4, depth.data(), 4, 40);
    EXPECT_THROW(rasteriser::draw_bands(bands, frame), Panic);
    pool::set_worker_count(0);
}

}  // namespace
}  // namespace zelk::render
