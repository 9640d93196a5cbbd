// The software rasteriser's pixel pipeline on the pipelines a race draws most (argument 0..2: the
// bilinear, alpha-blended, modulated, fogged and alpha-tested texture depth tested always, less or
// equal, or neither tested nor written nor fogged; 3: the first with an alpha compare of its own,
// which no shader has fixed), four perspective quads of 800 x 600 over each other drawn as one band
// on the calling thread; argument 1: the lane set (0 SSE2's four lanes, 1 AVX2's eight, skipped
// where the processor lacks it). Counters: the nanoseconds a pixel written, and the time against a
// memcpy of the same pixel bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "render/rasteriser/rasteriser.hpp"

namespace zelk::render {
namespace {

constexpr std::uint32_t span_width = 800, span_height = 600, span_overdraw = 4;

draw_calls::PipelineKey race_key(std::int64_t which) {
    draw_calls::PipelineKey k;
    k.blending = 1;
    k.source_blend = 5;
    k.destination_blend = 6;
    k.texture_blend = 4;
    k.fog = which != 2;
    k.fog_colour = static_cast<std::int32_t>(0xFF8090A0u);
    k.alpha_test = 1;
    k.alpha_compare = which == 3 ? 7 : 5;
    k.depth_test = which != 2;
    k.depth_write = which != 2;
    k.depth_compare = which == 1 ? 4 : 8;
    k.linear_filter = 1;
    k.cull = 1;
    return k;
}

struct SpanScene {
    std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(256 * 256 * 4);
    draw_calls::NotedDrawing drawing;
    rasteriser::RasterFrame frame;
    std::vector<std::uint32_t> colour = std::vector<std::uint32_t>(span_width * span_height);
    std::vector<float> depth = std::vector<float>(span_width * span_height, 1.0f);
    rasteriser::RasterBand band;

    explicit SpanScene(std::int64_t which) {
        for (std::size_t i = 0; i < 256 * 256; ++i) {
            const std::uint32_t word = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
            std::memcpy(texels.data() + 4 * i, &word, 4);
        }
        draw_calls::TextureItem item;
        item.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
        item.texture_id = 1;
        item.width = item.height = 256;
        item.row_pitch = 256 * 4;
        item.bytes_per_texel = 4;
        item.byte_size = texels.size();
        frame.textures.push_back({1, 0, texels.data(), texels.size()});
        auto snapshot = std::make_shared<draw_calls::StateSnapshotData>();
        snapshot->key = race_key(which);
        const float w = span_width, h = span_height;
        for (std::uint32_t k = 0; k < span_overdraw; ++k) {
            const float z = 0.9f - 0.1f * static_cast<float>(k);
            const auto v = [&](float x, float y, float rhw, float u, float t, std::uint32_t fog) {
                return draw_calls::ScreenVertex{x, y, z, rhw, 0xFFFFFFFF, fog << 24, u, t};
            };
            const draw_calls::ScreenVertex quad[4] = {v(0, 0, 0.5f, 0, 0, 0x40), v(w, 0, 0.5f, 3, 0, 0x40),
                                                      v(w, h, 2.0f, 3, 2, 0xFF), v(0, h, 2.0f, 0, 2, 0xFF)};
            draw_calls::DrawRecord d;
            d.kind = draw_calls::DrawKind::TexturedFan;
            d.texture = item;
            d.snapshot = snapshot;
            d.first_vertex = static_cast<std::uint32_t>(drawing.vertices.size());
            d.vertex_count = 4;
            d.min_x = d.min_y = 0;
            d.max_x = w;
            d.max_y = h;
            drawing.vertices.insert(drawing.vertices.end(), quad, quad + 4);
            drawing.draws.push_back(d);
        }
        frame.drawing = &drawing;
        band.colour = colour.data();
        band.colour_length = colour.size();
        band.depth = depth.data();
        band.depth_length = depth.size();
        band.colour_pitch = band.depth_pitch = span_width;
        band.frame_height = span_height;
        band.x1 = span_width;
        band.y1 = span_height;
    }
};

void SpanShaderOfTheRace(benchmark::State& state) {
    const auto lanes = static_cast<rasteriser::SpanLanes>(state.range(1));
    if (!rasteriser::span_lanes_available(lanes)) {
        state.SkipWithError("this processor lacks the lane set");
        return;
    }
    rasteriser::use_span_lanes(lanes);
    SpanScene scene(state.range(0));
    std::vector<std::uint32_t> from(span_width * span_height, 1), to(span_width * span_height);
    double shading = 0, copying = 0;
    std::uint64_t pixels = 0;
    for (auto _ : state) {
        std::fill(scene.depth.begin(), scene.depth.end(), 1.0f);
        auto start = std::chrono::steady_clock::now();
        pixels += rasteriser::rasterise_tile(scene.frame, scene.band);
        shading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (std::uint32_t k = 0; k < span_overdraw; ++k) std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        copying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ns_per_pixel"] = pixels == 0 ? 0.0 : shading * 1e9 / static_cast<double>(pixels);
    state.counters["over_memcpy"] = copying == 0 ? 0.0 : shading / copying;
    rasteriser::use_span_lanes(std::nullopt);
}
BENCHMARK(SpanShaderOfTheRace)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::render
