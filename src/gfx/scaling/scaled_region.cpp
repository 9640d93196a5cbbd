/*
 * Resamples one rectangle of the locked screen onto another in three passes: source rows are
 * widened to float colours in a scratch buffer, destination pixels are blended into a byte buffer,
 * and that buffer is written back in row order. Column samples are worked out once and shared by
 * the rows. A parallel task works out its own row sample and fills its own slice of the output, so
 * the tasks share nothing they write. Surface reads and writes stay outside the parallel part.
 */
#include "gfx/scaling/scaled_region.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::gfx {
namespace {

using Rgb = std::array<float, 3>;  // red, green, blue

// Two neighbouring source indices and the share of the second one: weight 0 gives first alone,
// 0.25 gives three quarters first and one quarter second.
struct ScaleSample {
    std::size_t first = 0, second = 0;
    float weight = 0.0f;
};

// Position of destination index i of size over a source of source_size, in this order: add 0.5,
// multiply by the source size, divide by the destination size, add -0.5.
ScaleSample sample_at(std::int32_t i, std::int32_t size, std::int32_t source_size) {
    float p = static_cast<float>(i) + 0.5f;
    p = p * static_cast<float>(source_size);
    p = p / static_cast<float>(size);
    p = p + -0.5f;
    // Stretching 2 pixels to 4 gives -0.25, 0.25, 0.75 and 1.25; the clamp makes the ends 0 and 1,
    // so edge pixels repeat instead of being read from outside. With p not negative, the cast
    // below is a floor.
    p = std::clamp(p, 0.0f, static_cast<float>(source_size - 1));
    const float whole = static_cast<float>(static_cast<std::int64_t>(p));
    const auto first = static_cast<std::size_t>(whole);
    // On the last source pixel second is held back to first, so the blend stays inside the scratch
    // buffer.
    return {first, std::min(first + 1, static_cast<std::size_t>(source_size - 1)), p - whole};
}

Rgb widen(const std::uint8_t* at, std::size_t bytes_per_pixel) {
    if (bytes_per_pixel == 2) {
        const unsigned word = at[0] | unsigned{at[1]} << 8;
        const unsigned r = word >> 11, g = (word >> 5) & 0x3F, b = word & 0x1F;
        // The top bits are repeated in the low ones so that full scale stays full: 31 becomes 248
        // | 7 = 255, and 0 stays 0.
        return {static_cast<float>((r << 3) | (r >> 2)), static_cast<float>((g << 2) | (g >> 4)),
                static_cast<float>((b << 3) | (b >> 2))};
    }
    return {static_cast<float>(at[2]), static_cast<float>(at[1]), static_cast<float>(at[0])};
}

unsigned channel_byte(float value) {
    // The added half makes the cast round to nearest: 127.6 becomes 128.1 and then 128. The clamp
    // brings 255.5 back to 255.
    return static_cast<unsigned>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

void scaled_region(const SurfaceLock& lock, const ClipRect& clip, const Region& source, const Region& destination) {
    if (lock.picture_buffer_flag != 0 || (lock.bits != 16 && lock.bits != 32)) return;
    const std::size_t bpp = lock.bits / 8;
    if (source.x < 0 || source.y < 0 || destination.x < 0 || destination.y < 0) return;
    if (destination.width <= 0 || destination.height <= 0 || source.width <= 0 || source.height <= 0) return;
    // The clip edges are inclusive, hence the - 1: x 10 with width 5 ends on column 14. The sum is
    // taken in 64 bits so that a large corner cannot overflow before the comparison.
    if (std::int64_t{destination.x} + destination.width - 1 > clip.right ||
        std::int64_t{destination.y} + destination.height - 1 > clip.bottom) {
        return;
    }
    const SurfaceView view = surface_view_of(lock);

    const auto sw = static_cast<std::size_t>(source.width), sh = static_cast<std::size_t>(source.height);
    std::vector<Rgb> scratch;
    scratch.reserve(sw * sh);
    for (std::size_t r = 0; r < sh; ++r) {
        const auto row = read_surface_row(view, static_cast<std::uint32_t>(source.y) + static_cast<std::uint32_t>(r),
                                          static_cast<std::uint32_t>(std::uint64_t{static_cast<std::uint32_t>(source.x)} * bpp),
                                          sw * bpp, "a region");
        if (!row) return;
        for (std::size_t k = 0; k < sw; ++k) scratch.push_back(widen(row->data() + k * bpp, bpp));
    }

    const auto width = static_cast<std::size_t>(destination.width);
    std::vector<ScaleSample> columns(width);
    for (std::size_t i = 0; i < width; ++i) {
        columns[i] = sample_at(static_cast<std::int32_t>(i), destination.width, source.width);
    }
    const std::size_t row_bytes = width * bpp;
    std::vector<std::uint8_t> out(row_bytes * static_cast<std::size_t>(destination.height), 0);
    pool::parallel_for(static_cast<std::size_t>(destination.height), [&](std::size_t j) {
        const ScaleSample sy = sample_at(static_cast<std::int32_t>(j), destination.height, source.height);
        std::uint8_t* at = out.data() + j * row_bytes;
        for (std::size_t i = 0; i < width; ++i, at += bpp) {
            const ScaleSample& sx = columns[i];
            const Rgb& a = scratch[sy.first * sw + sx.first];
            const Rgb& b = scratch[sy.first * sw + sx.second];
            const Rgb& c = scratch[sy.second * sw + sx.first];
            const Rgb& d = scratch[sy.second * sw + sx.second];
            std::array<unsigned, 3> v{};
            for (std::size_t k = 0; k < 3; ++k) {
                const float top = (b[k] - a[k]) * sx.weight + a[k];
                const float bottom = (d[k] - c[k]) * sx.weight + c[k];
                v[k] = channel_byte((bottom - top) * sy.weight + top);
            }
            if (bpp == 2) {
                // Dropping the low bits undoes widen for an unblended pixel: 31 was widened to
                // 255, and 255 >> 3 is 31 again.
                const unsigned word = (v[2] >> 3) | ((v[1] >> 2) << 5) | ((v[0] >> 3) << 11);
                at[0] = static_cast<std::uint8_t>(word);
                at[1] = static_cast<std::uint8_t>(word >> 8);
            } else {
                at[0] = static_cast<std::uint8_t>(v[2]);
                at[1] = static_cast<std::uint8_t>(v[1]);
                at[2] = static_cast<std::uint8_t>(v[0]);
                // widen does not carry the fourth byte, so it is written as 0 whatever the source
                // held.
                at[3] = 0;
            }
        }
    });
    for (std::size_t j = 0; j < static_cast<std::size_t>(destination.height); ++j) {
        const auto written = write_surface_row(
            view, static_cast<std::uint32_t>(destination.y) + static_cast<std::uint32_t>(j),
            static_cast<std::uint32_t>(std::uint64_t{static_cast<std::uint32_t>(destination.x)} * bpp),
            std::span<const std::uint8_t>(out).subspan(j * row_bytes, row_bytes), "a region");
        if (!written) return;
    }
}

}  // namespace zelk::gfx
