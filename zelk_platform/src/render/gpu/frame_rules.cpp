// The pure rules of a GPU frame, shared with the OpenGL backend: the levels the options give,
// the sizes the targets are made at, the step list of a target mode and the quads' vertices.
#include "zelk/platform/render/gpu_backend.hpp"

#include <algorithm>

namespace zelk::render::gpu {

// Takes the smaller of the two and rounds it down to 16, 8, 4, 2 or 1. An option of 16 with a
// limit of 10 gives 8, and 0 gives 1.
std::uint32_t anisotropy_level(std::uint32_t option, std::uint32_t limit) {
    const std::uint32_t a = std::min(option, limit);
    return a > 15 ? 16 : a > 7 ? 8 : a > 3 ? 4 : a >= 2 ? 2 : 1;
}

// Rounds down as anisotropy_level does but stops at 8: an option of 6 with a limit of 8 gives 4.
std::uint32_t sample_level(std::uint32_t option, std::uint32_t limit) {
    const std::uint32_t m = std::min(option, limit);
    return m > 7 ? 8 : m > 3 ? 4 : m >= 2 ? 2 : 1;
}

// Rounds up, so a size above zero never shrinks to zero at a percentage above zero. 1080 at 67
// percent is 723.6 and gives 724. The product is taken in 64 bits because it can pass 32.
std::uint32_t scaled_size(std::uint32_t size, std::uint32_t percent) {
    return static_cast<std::uint32_t>((std::uint64_t{size} * percent + 99) / 100);
}

// The first number of each entry names the target, and frame_steps uses the same numbers: 0 for
// the screen, 1 for the scaled target and 2 for the larger one.
std::vector<TargetSize> target_sizes(TargetMode mode, std::uint32_t width, std::uint32_t height, std::uint32_t scale,
                                     std::uint32_t larger_width, std::uint32_t larger_height) {
    switch (mode) {
        case TargetMode::Screen: return {{0, width, height}};
        case TargetMode::Scaled:
        case TargetMode::Sharp:
            // The target is never smaller than the screen: a width of 1920 stays 1920 at 50
            // percent and becomes 2880 at 150.
            return {{1, std::max(width, scaled_size(width, scale)), std::max(height, scaled_size(height, scale))}};
        case TargetMode::Larger: return {{2, larger_width, larger_height}, {0, width, height}};
    }
    return {};
}

std::vector<FrameStep> frame_steps(TargetMode mode, std::uint32_t scale, std::uint32_t larger_percent,
                                   std::optional<std::uint32_t> kept) {
    using K = StepKind;
    using F = StepFilter;
    switch (mode) {
        case TargetMode::Screen: return {};
        case TargetMode::Scaled:
        case TargetMode::Sharp: {
            // Sharp mode keeps its own filter at every scale. Otherwise a scale of 100 or less
            // copies out with Nearest, since target_sizes has then made the target the screen's
            // own size.
            const F out = mode == TargetMode::Sharp ? F::Sharp : scale > 100 ? F::Linear : F::Nearest;
            return {{K::CopyIn, F::Nearest, 0, 1, 0}, {K::Scene, F::Nearest, scale, 1, 0}, {K::CopyOut, out, 0, 1, 0}};
        }
        case TargetMode::Larger:
            if (!kept) {
                // With no kept picture the larger target starts from a copy of the screen,
                // filtered because the two sizes may differ.
                return {{K::CopyIn, F::Linear, 0, 2, 0},
                        {K::Scene, F::Nearest, larger_percent, 2, 0},
                        {K::Scene, F::Nearest, 100, 0, 0},
                        {K::Keep, F::Nearest, 0, 0, 0}};
            } else {
                // Two pictures take turns. With 0 kept, the steps read picture 0, then draw and
                // keep picture 1; a following frame given 1 does the reverse. The mask holds the
                // index to 0 or 1.
                const std::uint32_t k = *kept & 1;
                return {{K::KeptPicture, F::Nearest, 0, 2, k},
                        {K::Scene, F::Nearest, larger_percent, 2, 1 - k},
                        {K::Scene, F::Nearest, 100, 0, 0},
                        {K::Keep, F::Nearest, 0, 0, 1 - k}};
            }
    }
    return {};
}

std::vector<QuadVertex> quad_vertices(std::span<const QuadRecord> quads) {
    std::vector<QuadVertex> out;
    out.reserve(quads.size() * 6);
    for (const QuadRecord& q : quads) {
        // The two marks tell the shader what a quad is. Both at -1 mean a plain atlas quad, a
        // first mark of -2 or less is a solid fill, and zero or more is a palette column. The
        // added 2 keeps a fill whose red and green are 0 apart from -1.
        float m0 = -1, m1 = -1;
        if (q.solid & 1) {
            m0 = -(static_cast<float>(q.fill_red_green) + 2);
            m1 = q.fill_blue;
        } else if (q.flags & 1) {
            m0 = static_cast<float>(q.palette_column);
            m1 = static_cast<float>(q.palette_row);
        }
        const auto x0 = static_cast<float>(q.x), y0 = static_cast<float>(q.y);
        const auto x1 = static_cast<float>(q.x + q.width), y1 = static_cast<float>(q.y + q.height);
        const auto u0 = static_cast<float>(q.atlas_x), v0 = static_cast<float>(q.atlas_y);
        // Atlas places are counted in texels, one to each pixel of the quad, not from 0 to 1.
        const float u1 = u0 + static_cast<float>(q.width), v1 = v0 + static_cast<float>(q.height);
        const QuadVertex tl{x0, y0, u0, v0, m0, m1}, tr{x1, y0, u1, v0, m0, m1};
        const QuadVertex bl{x0, y1, u0, v1, m0, m1}, br{x1, y1, u1, v1, m0, m1};
        // Two triangles share the edge from top right to bottom left, and both run clockwise when
        // y points down.
        out.insert(out.end(), {tl, tr, bl, tr, br, bl});
    }
    return out;
}

QuadRecord quad_record(const WrittenQuad& quad) {
    const auto& p = quad.place;
    QuadRecord q;
    q.x = static_cast<std::int32_t>(p[0]);
    q.y = static_cast<std::int32_t>(p[1]);
    q.width = static_cast<std::int32_t>(p[2]);
    q.height = static_cast<std::int32_t>(p[3]);
    q.atlas_x = p[4];
    q.atlas_y = p[5];
    // The fill is packed with blue in the low byte: 0x112233 gives blue 0x33 and red with green
    // 0x1122. Bits above the low 24 are cut off by the casts.
    if (quad.kind == 0) {
        q.solid = 1;
        q.fill_blue = static_cast<std::uint8_t>(p[6]);
        q.fill_red_green = static_cast<std::uint16_t>(p[6] >> 8);
    } else if (quad.kind == 2) {
        // One word holds both palette numbers, the column in the low half: 0x00030005 is column 5,
        // row 3.
        q.flags = 1;
        q.palette_column = p[9] & 0xFFFF;
        q.palette_row = p[9] >> 16;
    }
    return q;
}

// Goes through quad_record so that both overloads share one set of rules for corners and marks.
std::vector<QuadVertex> quad_vertices(std::span<const WrittenQuad> quads) {
    std::vector<QuadRecord> records;
    records.reserve(quads.size());
    for (const WrittenQuad& q : quads) records.push_back(quad_record(q));
    return quad_vertices(std::span<const QuadRecord>(records));
}

}  // namespace zelk::render::gpu
