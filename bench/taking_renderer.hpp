// A renderer for the developer window's benchmarks that takes the draw data's calls and draws
// nothing, so that a frame measures the window's own work.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "dev_window/hand_over.hpp"

namespace zelk::dev_window::bench {

class TakingRenderer final : public UiRenderer {
  public:
    sdl::RendererToken token() const override { return 1; }
    bool live(sdl::RendererToken token) const override { return token == 1; }
    std::variant<sdl::UiTexture, std::string_view> make_texture(std::int32_t w, std::int32_t h,
                                                               std::span<const std::uint8_t>, std::int64_t) override {
        return sdl::UiTexture{nullptr, 1, w, h};
    }
    void draw(std::array<std::int32_t, 4>, const sdl::UiTriangles& triangles) override {
        benchmark::DoNotOptimize(triangles.index_count);
    }
    void clip_off() override {}
};

}  // namespace zelk::dev_window::bench
