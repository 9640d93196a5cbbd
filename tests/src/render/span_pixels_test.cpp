// Every pipeline the software rasteriser shades, drawn through rasterise_tile over random and
// edge-case triangles (NaN and infinite depths and texel places, places far outside the texture,
// zero and negative rhw, slivers of a near-zero area) onto random colour and depth buffers. Each
// row of the table is one texture set-up (none, by shape, format, texel bytes, levels and keying, with
// nearest or bilinear sampling, wrapped or clamped); its cases run through every blend pair,
// compare code, fog, alpha and depth test, depth write and texture blend, and the pipelines the
// game draws most together with their neighbours. The hash of the buffers after every case was
// taken from the pixels as drawn when a NaN depth became one NaN, whichever NaN the arithmetic
// passed on; the same hashes hold in the optimised build, the sanitizers' build and a build
// without optimisation: any changed bit of a colour or a depth shows here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/rasteriser/rasteriser.hpp"
#include "zelk/core/gfx/texture_levels.hpp"

namespace zelk::render {
namespace {

using draw_calls::PipelineKey;

// splitmix64: the same numbers on every machine.
class SpanRandom {
  public:
    explicit SpanRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = state_ += 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }
    std::uint32_t word() { return static_cast<std::uint32_t>(next()); }
    // Uniform in [low, high), in steps of (high - low) / 2^24.
    float in(float low, float high) {
        return low + (high - low) * static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
    }
    bool one_in(std::uint32_t n) { return below(n) == 0; }

  private:
    std::uint64_t state_;
};

constexpr float quiet_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// A value of the kind that breaks arithmetic: NaN of either sign, an infinity, a huge or a tiny one.
float odd_value(SpanRandom& rng) {
    static const float values[] = {quiet_nan, -quiet_nan, infinity, -infinity, 3.0e9f, -3.0e9f, 2147483648.0f,
                                   -2147483904.0f, 1.0e20f, -1.0e20f, 1.0e-30f, -0.0f, 0.0f, 16777217.0f};
    return values[rng.below(sizeof(values) / sizeof(values[0]))];
}

struct SpanTexture {
    const char* name = "";
    std::uint32_t width = 0, height = 0, bytes_per_texel = 4, row_pitch = 0;
    std::array<std::uint32_t, 4> masks{};
    std::size_t cut = 0;  // bytes taken off the end: reads near it are not direct
    bool levels = false;
    bool keyed = false;  // alpha 0 and 255 in squares of 3 x 3 texels: whole clear and opaque reads
};

constexpr std::array<std::uint32_t, 4> with_alpha{0xFF, 0xFF00, 0xFF0000, 0xFF000000};
constexpr std::array<std::uint32_t, 4> without_alpha{0xFF, 0xFF00, 0xFF0000, 0};

const SpanTexture span_textures[] = {
    {"none", 0, 0, 0, 0, {}, 0, false},
    {"8x8 with alpha", 8, 8, 4, 32, with_alpha, 0, false},
    {"8x4 without alpha", 8, 4, 4, 32, without_alpha, 0, false},
    {"5x3 with alpha, padded rows", 5, 3, 4, 32, with_alpha, 0, false},
    {"3x7 without alpha", 3, 7, 4, 12, without_alpha, 0, false},
    {"4x4 of 16 bits by masks", 4, 4, 2, 8, {0xF, 0xF0, 0xF00, 0xF000}, 0, false},
    {"6x3 of 16 bits by masks without alpha", 6, 3, 2, 12, {0x1F, 0x7E0, 0xF800, 0}, 0, false},
    {"4x4 with its last texel cut", 4, 4, 4, 16, with_alpha, 2, false},
    {"16x16 with levels", 16, 16, 4, 64, with_alpha, 0, true},
    {"8x8 keyed in squares", 8, 8, 4, 32, with_alpha, 0, false, true},
    {"8x4 with alpha, padded rows", 8, 4, 4, 48, with_alpha, 0, false},
};

struct SpanRow {
    std::size_t texture;  // into span_textures
    bool linear, clamp;
    std::uint64_t hash;
};

// The pipelines drawn most in a race: a bilinear, alpha-blended, modulated, fogged, alpha-tested
// texture, depth tested always or less-or-equal, or neither tested nor written nor fogged.
PipelineKey common_key(int which) {
    PipelineKey k;
    k.blending = 1;
    k.source_blend = 5;
    k.destination_blend = 6;
    k.texture_blend = 4;
    k.fog = which != 2;
    k.alpha_test = 1;
    k.alpha_compare = 5;
    k.depth_test = which != 2;
    k.depth_write = which != 2;
    k.depth_compare = which == 1 ? 4 : 8;
    return k;
}

// The keys of one row: every blend pair (codes 0..12, past both ends of the codes in use), keys
// without blending, and each common key with every other value of one of its codes; the codes
// not named are random.
std::vector<PipelineKey> span_keys(SpanRandom& rng) {
    const auto random_key = [&rng] {
        PipelineKey k;
        k.fog_colour = static_cast<std::int32_t>(rng.word());
        k.alpha_reference = rng.byte();
        k.depth_compare = static_cast<std::uint8_t>(rng.below(10));
        k.alpha_compare = static_cast<std::uint8_t>(rng.below(10));
        static const std::uint8_t texture_blends[] = {0, 1, 2, 4, 4, 7};
        k.texture_blend = texture_blends[rng.below(6)];
        k.depth_test = rng.below(2);
        k.depth_write = rng.below(2);
        k.alpha_test = rng.below(2);
        k.fog = rng.below(2);
        return k;
    };
    std::vector<PipelineKey> keys;
    for (std::uint8_t s = 0; s <= 12; ++s) {
        for (std::uint8_t d = 0; d <= 12; ++d) {
            PipelineKey k = random_key();
            k.blending = 1;
            k.source_blend = s;
            k.destination_blend = d;
            keys.push_back(k);
        }
    }
    for (int i = 0; i < 24; ++i) keys.push_back(random_key());
    struct Code {
        std::uint8_t PipelineKey::*code;
        std::uint8_t top;
    };
    const Code codes[] = {{&PipelineKey::depth_compare, 9}, {&PipelineKey::alpha_compare, 9},
                          {&PipelineKey::texture_blend, 7}, {&PipelineKey::source_blend, 12},
                          {&PipelineKey::destination_blend, 12}, {&PipelineKey::depth_test, 1},
                          {&PipelineKey::depth_write, 1}, {&PipelineKey::alpha_test, 1},
                          {&PipelineKey::fog, 1}, {&PipelineKey::blending, 1}};
    for (int which = 0; which < 3; ++which) {
        PipelineKey common = common_key(which);
        common.fog_colour = static_cast<std::int32_t>(rng.word());
        common.alpha_reference = rng.byte();
        keys.push_back(common);
        for (const Code& c : codes) {
            for (std::uint8_t value = 0; value <= c.top; ++value) {
                if (value == common.*c.code) continue;
                PipelineKey k = common;
                k.*c.code = value;
                keys.push_back(k);
            }
        }
    }
    return keys;
}

draw_calls::ScreenVertex span_vertex(SpanRandom& rng, float width, float height, float texel_reach) {
    draw_calls::ScreenVertex v;
    v.x = rng.in(-6.0f, width + 6.0f);
    v.y = rng.in(-6.0f, height + 6.0f);
    v.z = rng.one_in(3) ? 0.5f : rng.in(-0.2f, 1.2f);
    v.rhw = rng.one_in(4) ? 1.0f : rng.in(0.05f, 4.0f);
    v.u = rng.in(-texel_reach, texel_reach);
    v.v = rng.in(-texel_reach, texel_reach);
    v.diffuse = rng.word();
    v.specular = rng.word();
    if (rng.one_in(10)) v.z = odd_value(rng);
    if (rng.one_in(10)) v.rhw = rng.one_in(2) ? 0.0f : rng.one_in(2) ? -rng.in(0.1f, 2.0f) : odd_value(rng);
    if (rng.one_in(10)) v.u = odd_value(rng);
    if (rng.one_in(10)) v.v = odd_value(rng);
    if (rng.one_in(6)) v.diffuse |= 0xFF000000u;
    return v;
}

// The triangles of one case as three-vertex fans (and a quad), all of one key and texture.
void note_span_triangles(SpanRandom& rng, draw_calls::NotedDrawing& drawing, const draw_calls::StateSnapshot& snapshot,
                         const draw_calls::TextureItem* texture, float width, float height, float texel_reach) {
    const auto note = [&](std::vector<draw_calls::ScreenVertex> vs) {
        draw_calls::DrawRecord d;
        d.kind = texture ? draw_calls::DrawKind::TexturedFan : draw_calls::DrawKind::Fan;
        if (texture) d.texture = *texture;
        d.snapshot = snapshot;
        d.first_vertex = static_cast<std::uint32_t>(drawing.vertices.size());
        d.vertex_count = static_cast<std::uint32_t>(vs.size());
        d.min_x = d.min_y = -1e30f;
        d.max_x = d.max_y = 1e30f;
        drawing.vertices.insert(drawing.vertices.end(), vs.begin(), vs.end());
        drawing.draws.push_back(d);
    };
    for (int t = 0; t < 6; ++t) {
        std::vector<draw_calls::ScreenVertex> vs;
        for (int i = 0; i < 3; ++i) vs.push_back(span_vertex(rng, width, height, texel_reach));
        if (t == 5) {  // a sliver of a near-zero area: the interpolation steps reach infinities
            vs[1].x = vs[0].x + 30.0f;
            vs[1].y = vs[0].y + 1.0e-6f;
            vs[2].x = vs[0].x + 60.0f;
            vs[2].y = vs[0].y + 3.0e-6f;
        }
        note(vs);
    }
    // A quad over the whole buffer at one depth: long spans, and depths equal to the stored 0.5.
    std::vector<draw_calls::ScreenVertex> quad;
    const float corners[4][2] = {{-1, -1}, {width + 1, -1}, {width + 1, height + 1}, {-1, height + 1}};
    for (const auto& c : corners) {
        draw_calls::ScreenVertex v = span_vertex(rng, width, height, texel_reach);
        v.x = c[0];
        v.y = c[1];
        v.z = 0.5f;
        quad.push_back(v);
    }
    note(quad);
}

std::uint64_t span_fnv(std::uint64_t hash, const void* bytes, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < length; ++i) hash = (hash ^ p[i]) * 0x100000001B3ull;
    return hash;
}

// Draws every key of a row over fresh buffers; the hash of all the buffers after each.
std::uint64_t span_row_hash(const SpanRow& row) {
    constexpr std::uint64_t width = 23, height = 11, colour_pitch = 25;
    const SpanTexture& tex = span_textures[row.texture];
    SpanRandom rng(0x5EED0000u + row.texture * 4 + row.linear * 2 + row.clamp);

    draw_calls::TextureItem item;
    rasteriser::RasterFrame frame;
    std::vector<std::uint8_t> texels;
    const bool textured = tex.width != 0;
    if (textured) {
        texels.resize(std::size_t{tex.row_pitch} * tex.height);
        for (std::uint8_t& b : texels) b = rng.byte();
        for (std::size_t i = 3; i < texels.size(); i += 16) texels[i] = rng.one_in(2) ? 0 : 255;  // some clear or opaque
        if (tex.keyed)
            for (std::uint32_t y = 0; y < tex.height; ++y)
                for (std::uint32_t x = 0; x < tex.width; ++x)
                    texels[y * tex.row_pitch + x * 4 + 3] = (x / 3 + y / 3) % 2 == 0 ? 0 : 255;
        item.masks = tex.masks;
        item.texture_id = 7;
        item.generation = 3;
        item.width = tex.width;
        item.height = tex.height;
        item.row_pitch = tex.row_pitch;
        item.bytes_per_texel = tex.bytes_per_texel;
        item.byte_size = texels.size() - tex.cut;
        frame.textures.push_back({7, 3, texels.data(), texels.size() - tex.cut});
        if (tex.levels) {
            auto levels = std::make_shared<rasteriser::LevelList>(gfx::texture_levels(texels, tex.width, tex.height));
            frame.mips.push_back({7, 3, levels});
        }
    }
    const float texel_reach = tex.levels ? 24.0f : 3.0f;

    std::vector<std::uint32_t> colour(colour_pitch * height);
    std::vector<float> depth(width * height);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (PipelineKey key : span_keys(rng)) {
        key.linear_filter = row.linear;
        key.mip_linear = row.linear && tex.levels;
        key.clamp = row.clamp;
        key.cull = 1;
        for (std::uint32_t& c : colour) c = rng.word();
        for (float& d : depth) d = rng.one_in(4) ? 0.5f : rng.one_in(12) ? odd_value(rng) : rng.in(0.0f, 1.0f);
        auto snapshot = std::make_shared<draw_calls::StateSnapshotData>();
        snapshot->key = key;
        draw_calls::NotedDrawing drawing;
        note_span_triangles(rng, drawing, snapshot, textured ? &item : nullptr, static_cast<float>(width),
                            static_cast<float>(height), texel_reach);
        frame.drawing = &drawing;
        rasteriser::RasterBand band;
        band.colour = colour.data();
        band.colour_length = colour.size();
        band.depth = depth.data();
        band.depth_length = depth.size();
        band.colour_pitch = colour_pitch;
        band.depth_pitch = width;
        band.frame_height = height;
        band.x1 = width;
        band.y1 = height;
        const std::uint64_t written = rasteriser::rasterise_tile(frame, band);
        hash = span_fnv(hash, &written, sizeof written);
        hash = span_fnv(hash, colour.data(), colour.size() * 4);
        hash = span_fnv(hash, depth.data(), depth.size() * 4);
    }
    return hash;
}

// Each lane set the processor has draws the table's pixels: the shader's four SSE2 lanes and its
// eight AVX2 lanes must agree bit for bit with the table (and so with each other).
class RasteriserSpanPixels : public ::testing::TestWithParam<rasteriser::SpanLanes> {
  protected:
    void SetUp() override {
        if (!rasteriser::span_lanes_available(GetParam())) GTEST_SKIP() << "this processor lacks the lane set";
        rasteriser::use_span_lanes(GetParam());
    }
    void TearDown() override { rasteriser::use_span_lanes(std::nullopt); }
};

TEST_P(RasteriserSpanPixels, EveryPipelineDrawsTheSamePixelsAsWhenTheTableWasTaken) {
    ASSERT_EQ(rasteriser::span_lanes(), GetParam());
    const SpanRow rows[] = {
        {0, false, false, 0xb7f130c8d244348},
        {1, false, false, 0x424aa4ef26706a36},
        {1, false, true, 0x2888c544817c35b6},
        {1, true, false, 0x999250425d9796ee},
        {1, true, true, 0xe82e14500d7e3745},
        {2, false, false, 0xdd86fc0b399906a0},
        {2, false, true, 0xe4049282f71e7864},
        {2, true, false, 0xeeebe51bde490a53},
        {2, true, true, 0xe0147b8df7693b74},
        {3, false, false, 0x7a3ec37e5e82cf9f},
        {3, false, true, 0xfd07156fc3e6316},
        {3, true, false, 0xfa72991a2109c21a},
        {3, true, true, 0x8be125be484099b9},
        {4, false, false, 0xc7c16b34720f6b36},
        {4, false, true, 0xd7c5eb02a7eae728},
        {4, true, false, 0x3511a853d8db7d7d},
        {4, true, true, 0x3808c48620aa6ae1},
        {5, false, false, 0xff234ead499e44e},
        {5, false, true, 0x5408b493276eff7d},
        {5, true, false, 0x5fde4df6367142fd},
        {5, true, true, 0x1a890a4e9ac094c7},
        {6, false, false, 0x55bae28c9f46fec1},
        {6, false, true, 0xcb29d3e12b7769ce},
        {6, true, false, 0x8c87635f829e4f98},
        {6, true, true, 0xb5fd0cceb3ed7062},
        {7, false, false, 0xb9106b9580267191},
        {7, false, true, 0x6aa8ca72ea78f7e5},
        {7, true, false, 0x5497a80c1c328985},
        {7, true, true, 0xb2b26306954bd117},
        {8, false, false, 0xdb30dd2617f101c5},
        {8, false, true, 0x144db2a0ce443dac},
        {8, true, false, 0x894954742edafb73},
        {8, true, true, 0x579b2a9b9322e47b},
        {9, false, false, 0x60b1f2e9022e1bd3},
        {9, true, false, 0x8200e52c827419b2},
        {9, true, true, 0xa5b62f2916d13c3e},
        {10, false, false, 0x55fe4c62ec3dd428},
        {10, true, false, 0xf290c41bc5868e86},
    };
    for (const SpanRow& row : rows) {
        EXPECT_EQ(span_row_hash(row), row.hash)
            << span_textures[row.texture].name << (row.linear ? ", bilinear" : ", nearest")
            << (row.clamp ? ", clamped" : ", wrapped") << std::hex << " 0x" << span_row_hash(row);
    }
}

INSTANTIATE_TEST_SUITE_P(LaneSets, RasteriserSpanPixels,
                         ::testing::Values(rasteriser::SpanLanes::Sse2, rasteriser::SpanLanes::Avx2),
                         [](const ::testing::TestParamInfo<rasteriser::SpanLanes>& info) {
                             return std::string(info.param == rasteriser::SpanLanes::Sse2 ? "Sse2" : "Avx2");
                         });

}  // namespace
}  // namespace zelk::render
