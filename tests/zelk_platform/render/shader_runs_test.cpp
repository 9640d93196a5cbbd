// The GPU layer's shader modules run on Mesa's software Vulkan device: each draws into a small
// target that is read back and held to the module's own formula. Skipped where no Vulkan ICD is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "zelk/platform/render/noted_drawing.hpp"
#include "zelk/test/vulkan_harness.hpp"

namespace zelk::render::gpu {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::HarnessDraw;
using test::HarnessTexture;

// Lays the raw bytes of the values end to end, in argument order and without padding. The caller
// picks types whose widths match the shader's block or vertex: a float and an std::int32_t take 4
// bytes each, a double literal would take 8.
template <typename... T>
Bytes bytes_of(const T&... values) {
    Bytes out;
    (
        [&] {
            const auto* p = reinterpret_cast<const std::uint8_t*>(&values);
            out.insert(out.end(), p, p + sizeof(values));
        }(),
        ...);
    return out;
}

// A texture of texels given as words 0xAARRGGBB.
HarnessTexture texture_of(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& words) {
    // Little-endian storage turns 0xAARRGGBB into the bytes blue, green, red, alpha. The words
    // must number width x height, as nothing here compares them.
    HarnessTexture t{width, height, Bytes(words.size() * 4)};
    std::memcpy(t.bytes.data(), words.data(), t.bytes.size());
    return t;
}

std::uint32_t word_at(const Bytes& picture, std::size_t i) {
    // Copies the four bytes instead of casting the pointer, so alignment does not matter. The
    // index counts texels and has to lie inside the picture.
    std::uint32_t w;
    std::memcpy(&w, picture.data() + 4 * i, 4);
    return w;
}

// Opens one Vulkan harness for the whole suite and shares it through a static pointer. Tests build
// a HarnessDraw, call harness->draw and compare the returned bytes with the formula worked out on
// the CPU.
class ShaderRuns : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string why_not;
        // Ownership passes from the smart pointer to the static one, so TearDownTestSuite has to
        // delete it. With no device the pointer is null and the reason is kept for the skip
        // message.
        harness = test::VulkanHarness::open(why_not).release();
        skip_reason = why_not;
    }
    static void TearDownTestSuite() {
        delete harness;
        harness = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which is why the bodies use harness
        // without testing it for null.
        if (!harness) GTEST_SKIP() << "the shader runs need a Vulkan device: " << skip_reason;
    }
    static HarnessDraw fullscreen(Module fragment, std::uint32_t width, std::uint32_t height,
                                  std::vector<HarnessTexture> textures) {
        HarnessDraw d;
        d.fragment = fragment;
        d.width = width;
        d.height = height;
        d.textures = std::move(textures);
        // Four different bytes, so a texel that was never drawn reads back as 0x04030201 and is
        // easy to tell from a drawn one.
        d.clear = {1, 2, 3, 4};
        return d;
    }

    static inline test::VulkanHarness* harness = nullptr;
    static inline std::string skip_reason;
};

// Adding 2 before the shift by 2 rounds halves up. In the left block the blue bytes sum to 2 and
// give 1; in the right block they sum to 1 and give 0, while the alphas sum to 765 and give 191.
TEST_F(ShaderRuns, MirrorReduceIsTheRoundedAverageOfEachTwoByTwo) {
    // Two 2 x 2 blocks whose channel sums fall below, on and above the halves.
    const HarnessTexture source = texture_of(4, 2, {0xFF010200, 0xFF000001, 0x00FF0000, 0xFFFF0000,
                                                    0xFF010000, 0xFF010001, 0xFFFF0000, 0xFFFF0001});
    const Bytes out = harness->draw(fullscreen(Module::MirrorReduceFragment, 2, 1, {source}));
    ASSERT_EQ(out.size(), 8u);
    for (std::uint32_t x = 0; x < 2; ++x) {
        for (std::uint32_t ch = 0; ch < 4; ++ch) {
            std::uint32_t sum = 0;
            for (std::uint32_t y = 0; y < 2; ++y)
                for (std::uint32_t dx = 0; dx < 2; ++dx) sum += source.bytes[(y * 4 + 2 * x + dx) * 4 + ch];
            EXPECT_EQ(out[x * 4 + ch], (sum + 2) >> 2) << "texel " << x << ", channel " << ch;
        }
    }
}

TEST_F(ShaderRuns, ThePictureFragmentLeavesTheUntouchedFillAndDrawsAlphaZeroOpaque) {
    // The first word is the untouched fill, the second has alpha 0 with a colour, and the third a
    // partial alpha.
    const HarnessTexture picture = texture_of(3, 1, {0xA5FF00FF, 0x00123456, 0x80102030});
    const Bytes out = harness->draw(fullscreen(Module::PictureFragment, 3, 1, {picture}));
    EXPECT_EQ(word_at(out, 0), 0x04030201u);  // discarded: the target as it was
    EXPECT_EQ(word_at(out, 1), 0xFF123456u);  // alpha 0 drawn opaque
    EXPECT_EQ(word_at(out, 2), 0x80102030u);  // other alphas as they are
}

// A 2D quad over the whole 2 x 2 target with the mode pair.
HarnessDraw quad_draw(float m0, float m1, std::uint32_t atlas_texel) {
    HarnessDraw d;
    d.vertex = Module::QuadVertex;
    d.fragment = Module::QuadFragment;
    d.width = d.height = 2;
    d.clear = {9, 9, 9, 9};
    d.textures = {texture_of(1, 1, {atlas_texel})};
    // The size of the target, which lets the vertex shader take positions in pixels.
    d.vertex_uniform = bytes_of(2.0f, 2.0f);
    // Six floats: position and atlas place in the first 16 bytes, the mode pair from byte 16.
    d.stride = 24;
    d.attributes = {{0, 0, 1}, {1, 16, 0}};
    // Two triangles in the corner order quad_vertices uses: top-left, top-right, bottom-left, then
    // top-right, bottom-right, bottom-left.
    const float corners[6][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 0}, {2, 2}, {0, 2}};
    for (const auto& c : corners) {
        const Bytes v = bytes_of(c[0], c[1], 0.0f, 0.0f, m0, m1);
        d.vertices.insert(d.vertices.end(), v.begin(), v.end());
    }
    d.vertex_count = 6;
    return d;
}

TEST_F(ShaderRuns, TheQuadFragmentDiscardsSeeThroughTexelsAndDrawsSolidColours) {
    const std::uint32_t alpha_04 = 0x66FFFFFF;  // alpha 102 / 255 = 0.4
    // Mode -1 takes the texel from the atlas. An alpha of 0.4 is discarded, so the clear colour of
    // nines remains.
    const Bytes discarded = harness->draw(quad_draw(-1, 0, alpha_04));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(word_at(discarded, i), 0x09090909u) << i;
    // -2 stands for red and green of 0, as -(0 + 2), and 255 is the blue. The same texel no longer
    // matters: the solid colour is drawn opaque.
    const Bytes solid = harness->draw(quad_draw(-2, 255, alpha_04));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(word_at(solid, i), 0xFF0000FFu) << i;  // blue 1, opaque
}

// A scene triangle over the whole 4 x 4 target with the pass uniforms given.
HarnessDraw scene_draw(float rhw, std::int32_t alpha_compare, std::int32_t texture_mode, std::int32_t flags) {
    HarnessDraw d;
    d.vertex = Module::SceneVertex;
    d.fragment = Module::SceneFragment;
    d.width = d.height = 4;
    d.clear = {9, 9, 9, 9};
    d.textures = {texture_of(1, 1, {0xFFFF0000})};
    d.vertex_uniform = bytes_of(4.0f, 4.0f);
    // Five floats and three 32-bit integers, 32 bytes. The order must follow the shader's block,
    // because only raw bytes are passed.
    d.fragment_uniform = bytes_of(0.0f, 0.0f, 0.0f, 0.0f, 0.5f, alpha_compare, texture_mode, flags);
    d.stride = 32;
    // The offsets follow ScreenVertex: four floats, two packed colours at 16 and 20, and two more
    // floats from 24 to the stride of 32.
    d.attributes = {{0, 0, 1}, {1, 16, 2}, {2, 20, 2}, {3, 24, 0}};
    // The long side runs along x + y = 20, and the far corner of the target is at 8, so one
    // triangle covers every pixel.
    const float corners[3][2] = {{-10, -10}, {30, -10}, {-10, 30}};
    for (const auto& c : corners) {
        draw_calls::ScreenVertex v;
        v.x = c[0];
        v.y = c[1];
        v.z = 0.5f;
        v.rhw = rhw;
        v.diffuse = 0xFF00FF00;  // opaque green
        v.specular = 0xFF000000;
        const Bytes b = bytes_of(v);
        d.vertices.insert(d.vertices.end(), b.begin(), b.end());
    }
    return d;
}

// The vertices are green and the texture red, so the colour read back tells which one was used,
// and nines mean that the pixel was discarded. A rhw of 0 has no finite reciprocal, hence the case
// that it still draws.
TEST_F(ShaderRuns, TheSceneShadersDrawAtRhwZeroCutTheTextureAndTestAlpha) {
    struct Case {
        const char* what;
        float rhw;
        std::int32_t compare, mode, flags;
        std::uint32_t expected;  // every texel, 0 when a channel may be off by one (checked below)
    } cases[] = {
        {"rhw 0 keeps w at 1", 0, 0, 0, 0, 0xFF00FF00},
        {"rhw 0.25", 0.25f, 0, 0, 0, 0xFF00FF00},
        {"alpha compare 1 discards all", 1, 1, 0, 0, 0x09090909},
        {"alpha compare 8 discards none", 1, 8, 0, 0, 0xFF00FF00},
        {"textured, replaced by the texture", 1, 0, 1, 1, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        const Bytes out = harness->draw(scene_draw(c.rhw, c.compare, c.mode, c.flags));
        for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(word_at(out, i), c.expected) << c.what << ", texel " << i;
    }
    // Cut "tex": the grey texel 0.5 in place of the texture.
    const Bytes grey = harness->draw(scene_draw(1, 0, 1, 1 | 0x400));
    // 0.5 x 255 is 127.5, which may be stored as 127 or 128, so a difference of one is allowed.
    for (std::size_t i = 0; i < grey.size(); ++i) EXPECT_NEAR(grey[i], 128, 1) << i;
}

TEST_F(ShaderRuns, LumaAndChromaOfWhiteAndBlack) {
    // Video range: white has a luma of 235 and black 16, not 255 and 0. Both are without colour,
    // so both chroma channels sit at the middle value 128.
    for (const auto& [colour, y] : {std::pair{0xFFFFFFFFu, 235}, std::pair{0xFF000000u, 16}}) {
        const HarnessTexture frame = texture_of(2, 2, {colour, colour, colour, colour});
        HarnessDraw luma = fullscreen(Module::LumaFragment, 2, 2, {frame});
        luma.target = sdl_gpu::PixelKind::R8;
        for (std::uint8_t b : harness->draw(luma)) EXPECT_NEAR(b, y, 1) << std::hex << colour;
        // One output texel stands for the whole 2 x 2 frame, as chroma has half the size each way.
        HarnessDraw chroma = fullscreen(Module::ChromaFragment, 1, 1, {frame});
        chroma.target = sdl_gpu::PixelKind::Rg8;
        for (std::uint8_t b : harness->draw(chroma)) EXPECT_NEAR(b, 128, 1) << std::hex << colour;
    }
}

TEST_F(ShaderRuns, ComposeShowsTheLargerPictureWhereTheScreenKeptItsCopy) {
    // The two small pictures differ only in texel 1. There the screen has changed since the copy
    // was kept, so its present texel must show; the other three let the larger picture through.
    const HarnessTexture now = texture_of(2, 2, {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444});
    const HarnessTexture kept = texture_of(2, 2, {0xFF111111, 0xFF999999, 0xFF333333, 0xFF444444});
    std::vector<std::uint32_t> larger_words(16);
    // Each texel has its own grey, number 5 being 0x454545, so a shifted lookup is noticed. Alpha
    // is 0 to show that the output is made opaque.
    for (std::uint32_t i = 0; i < 16; ++i) larger_words[i] = 0x00000000u | (i * 0x010101u + 0x404040u);
    const HarnessTexture larger = texture_of(4, 4, larger_words);
    const Bytes out = harness->draw(fullscreen(Module::ComposeFragment, 4, 4, {now, kept, larger}));
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            // The small texel under an output pixel: (2, 1) gives 0 x 2 + 1 = 1, the changed one.
            const std::uint32_t q = (y / 2) * 2 + x / 2;
            const std::uint32_t expected =
                q == 1 ? 0xFF222222u : (0xFF000000u | (larger_words[y * 4 + x] & 0xFFFFFF));
            EXPECT_EQ(word_at(out, y * 4 + x), expected) << x << ", " << y;
        }
    }
}

TEST_F(ShaderRuns, RescaleTakesTheSourceTexelOfEachOutputPixel) {
    const HarnessTexture source = texture_of(3, 2, {0x80010101, 0x80020202, 0x80030303, 0x80040404, 0x80050505, 0x80060606});
    HarnessDraw d = fullscreen(Module::RescaleFragment, 2, 4, {source});
    // The output size as two integers, matching the 2 x 4 target.
    d.fragment_uniform = bytes_of(std::int32_t{2}, std::int32_t{4});
    const Bytes out = harness->draw(d);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 2; ++x) {
            // Whole-number division rounds down: pixel (1, 3) reads column 1 and row 1, texel
            // 0x80050505, and is expected as 0xFF050505. Column 2 of the source is not read at
            // this size.
            const std::uint32_t sx = x * 3 / 2, sy = y * 2 / 4;
            EXPECT_EQ(word_at(out, y * 2 + x), 0xFF000000u | (word_at(source.bytes, sy * 3 + sx) & 0xFFFFFF)) << x << ", " << y;
        }
}

TEST_F(ShaderRuns, SharpScalingByAWholeStepKeepsEveryTexelSharp) {
    HarnessTexture source = texture_of(2, 2, {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF102030});
    source.linear = true;  // the edges blend only across a fractional step
    HarnessDraw d = fullscreen(Module::SharpFragment, 6, 6, {source});
    // Output size, then source size, then four zeros that fill the block to its 32 bytes.
    d.fragment_uniform = bytes_of(6.0f, 6.0f, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    const Bytes out = harness->draw(d);
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 0; x < 6; ++x) {
            // Each source texel covers 3 x 3 pixels, so pixel (4, 2) must be texel 1, white. Plain
            // linear filtering would mix neighbours here; the tolerance of 1 allows only for
            // rounding.
            const std::uint32_t expected = word_at(source.bytes, (y / 3) * 2 + x / 3);
            const std::uint32_t got = word_at(out, y * 6 + x);
            for (int ch = 0; ch < 4; ++ch)
                EXPECT_NEAR(int((got >> (8 * ch)) & 255), int((expected >> (8 * ch)) & 255), 1) << x << ", " << y;
        }
}

}  // namespace
}  // namespace zelk::render::gpu
