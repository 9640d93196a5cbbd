// The frame dump file (zelk_frame_dump.bin) read back: a race frame's noted drawing as the dump
// wrote it, and the marks info cell a sprite's texture corners lie in.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// A race frame's noted drawing as the frame dump wrote it: each draw's vertices, its 64 states and
// its texture's place among the frame's textures (-1 none); a clear has none of them.
struct DumpedDraw {
    bool clear = false;
    std::vector<std::array<std::uint32_t, 8>> vertices;  // x, y, z, rhw, diffuse, specular, u, v
    std::array<std::uint32_t, 64> states{};
    std::int32_t texture = -1;
};
struct DumpedFrame {
    std::uint32_t width = 0, height = 0, textures = 0;
    std::vector<DumpedDraw> draws;
    bool whole = false;  // the records end where the file ends
};

// Reads the dump file: "ZELKDUMP", the target, each texture's record with its texels (as many
// bytes as its extent word), then the draws.
inline DumpedFrame read_frame_dump(const std::vector<std::uint8_t>& bytes) {
    DumpedFrame frame;
    if (bytes.size() < 8 || std::string(bytes.begin(), bytes.begin() + 8) != "ZELKDUMP") return frame;
    std::size_t at = 8;
    const auto u32 = [&] {
        if (at + 4 > bytes.size()) throw std::out_of_range("the dump ends inside a record");
        const std::uint32_t v = std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                                std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
        at += 4;
        return v;
    };
    frame.width = u32();
    frame.height = u32();
    (void)u32();  // bits a pixel
    frame.textures = u32();
    for (std::uint32_t t = 0; t < frame.textures; ++t) {
        for (int k = 0; k < 8; ++k) (void)u32();  // size, pitch, bytes a texel and channel masks
        at += u32();                             // the texels
    }
    const std::uint32_t count = u32();
    for (std::uint32_t d = 0; d < count; ++d) {
        DumpedDraw draw;
        if (u32() == 2) {
            draw.clear = true;
            for (int k = 0; k < 4; ++k) (void)u32();
        } else {
            draw.vertices.resize(u32());
            for (auto& vertex : draw.vertices)
                for (std::uint32_t& word : vertex) word = u32();
            for (std::uint32_t& state : draw.states) state = u32();
            draw.texture = static_cast<std::int32_t>(u32());
        }
        frame.draws.push_back(std::move(draw));
    }
    frame.whole = at == bytes.size();
    return frame;
}

// The square of the demo's 16 x 16 grid over the marks texture whose top left corner is (u, v).
inline std::uint32_t marks_square_of(float u, float v) {
    const auto square = [](float t) { return static_cast<std::uint32_t>(std::floor(t * 16.0f + 1e-3f)); };
    return square(u) + 16 * square(v);
}

// The marks info cell (its square of the marks texture at its place in the demo's marks info,
// marks_cell_place) a fan's texture corners lie in: a cell placed off the grid (the lens flare's
// and the sparks') before the grid's square under it; marks_cells when none.
inline std::uint32_t marks_cell_of(const DumpedDraw& draw) {
    float u = 1, v = 1;
    for (const auto& vertex : draw.vertices) {
        u = std::min(u, std::bit_cast<float>(vertex[6]));
        v = std::min(v, std::bit_cast<float>(vertex[7]));
    }
    const auto texel = [](float t) { return static_cast<std::uint32_t>(std::floor(t * 256.0f + 1e-2f)); };
    const std::uint32_t tu = texel(u), tv = texel(v);
    std::uint32_t on_grid = static_cast<std::uint32_t>(marks_cells);
    for (std::uint32_t n = 0; n < marks_cells; ++n) {
        const auto [pu, pv] = marks_cell_place(n);
        if (tu < pu || tv < pv || tu >= pu + 16 || tv >= pv + 16) continue;
        if (pu % 16 != 0 || pv % 16 != 0) return n;
        if (on_grid == marks_cells) on_grid = n;
    }
    return on_grid;
}

}  // namespace zelk::test
