/*
 * Turns dequantised coefficients into samples and predicts blocks from the reference buffer. A
 * transform number selects a kernel and the passes it runs in; the passes work in 32 bits, and the
 * results are stored as 16-bit samples at a given offset and pitch. For an inter block the
 * transform stores the residual first, and motion_compensate_block then adds the prediction to it.
 * The transform functions write without testing the buffer, so their callers must have checked the
 * block's place.
 */
#include "zelk/core/film/indeo4/transforms.hpp"

#include <algorithm>

namespace zelk::film::indeo4 {
namespace {

// Keeps the low 16 bits and does not clamp: 40000 becomes -25536. Clamping is left to
// output_indeo4_plane.
inline std::int16_t wrap16(std::int32_t v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

void round_half(std::int32_t* x, unsigned n) {
    // Halves go up: 5 becomes 3 and -5 becomes -2.
    for (unsigned i = 0; i < n; ++i) x[i] = (x[i] + 1) >> 1;
}

using Kernel = void (*)(std::int32_t*);

// Describes one transform to run_passes, so that the Haar and slant kernels of both sizes share
// the same loops. A null kernel means the coefficients are the samples.
struct TransformForm {
    unsigned size;
    Kernel kernel;
    bool columns, rows;  // which passes run
    bool rounded;        // R after the last pass
    bool doubled;        // the Haar 2D's doubled low inputs of the low columns
};

TransformForm form_of(std::uint32_t number) {
    switch (number) {
        case 0: return {8, haar8, true, true, false, true};
        case 1: return {8, haar8, false, true, false, false};
        case 2: return {8, haar8, true, false, false, false};
        case 4: return {8, slant8, true, true, true, false};
        case 5: return {8, slant8, false, true, true, false};
        case 6: return {8, slant8, true, false, true, false};
        case 10: return {4, haar4, true, true, false, true};
        case 11: return {4, slant4, true, true, true, false};
        case 13: return {4, haar4, false, true, false, false};
        case 14: return {4, haar4, true, false, false, false};
        case 15: return {4, slant4, false, true, true, false};
        case 16: return {4, slant4, true, false, true, false};
        default: return {8, nullptr, false, false, false, false};  // 3: no transform
    }
}

// The passes of a form over the coefficients into `out` (row order, size x size).
void run_passes(const TransformForm& form, const CoefficientBlock& block, std::int32_t* out) {
    const unsigned n = form.size;
    if (form.columns) {
        // Skipped columns are not written below, so they must already be zero.
        std::fill(out, out + n * n, 0);
        const unsigned half = n / 2;
        for (unsigned c = 0; c < n; ++c) {
            if (!(block.columns & (1u << c))) continue;
            std::int32_t x[8];
            for (unsigned r = 0; r < n; ++r) x[r] = block.values[r * n + c];
            // Doubles the top left quarter of the coefficients, 4 by 4 for size 8, before the
            // column pass.
            if (form.doubled && c < half)
                for (unsigned r = 0; r < half; ++r) x[r] *= 2;
            form.kernel(x);
            // Rounding is done once: when a row pass follows, it is left to that pass.
            if (form.rounded && !form.rows) round_half(x, n);
            for (unsigned r = 0; r < n; ++r) out[r * n + c] = x[r];
        }
    } else {
        // Without a column pass the column marks are not consulted.
        std::copy(block.values.begin(), block.values.begin() + n * n, out);
    }
    if (form.rows) {
        for (unsigned r = 0; r < n; ++r) {
            std::int32_t* x = out + r * n;
            // The kernels turn zeros into zeros, so skipping such a row changes nothing.
            if (std::all_of(x, x + n, [](std::int32_t v) { return v == 0; })) continue;
            form.kernel(x);
            if (form.rounded) round_half(x, n);
        }
    }
}

void store_block(const std::int32_t* samples, unsigned n, std::span<std::int16_t> buffer, std::size_t offset,
                 std::size_t pitch) {
    for (unsigned r = 0; r < n; ++r)
        for (unsigned c = 0; c < n; ++c) buffer[offset + r * pitch + c] = wrap16(samples[r * n + c]);
}

}  // namespace

// Works in place and halves at its last two levels: an input of 8 followed by zeros gives eight
// samples of 2.
void haar8(std::int32_t* x) {
    const std::int32_t a = x[0] + x[1], b = x[0] - x[1];
    const std::int32_t p = (a + x[2]) >> 1, q = (a - x[2]) >> 1, r = (b + x[3]) >> 1, s = (b - x[3]) >> 1;
    const std::int32_t x4 = x[4], x5 = x[5], x6 = x[6], x7 = x[7];
    x[0] = (p + x4) >> 1;
    x[1] = (p - x4) >> 1;
    x[2] = (q + x5) >> 1;
    x[3] = (q - x5) >> 1;
    x[4] = (r + x6) >> 1;
    x[5] = (r - x6) >> 1;
    x[6] = (s + x7) >> 1;
    x[7] = (s - x7) >> 1;
}

// Has the same gain as haar8: 8 followed by zeros gives 4 and 4, then four samples of 2.
void haar4(std::int32_t* x) {
    const std::int32_t a = (x[0] + x[1]) >> 1, b = (x[0] - x[1]) >> 1;
    const std::int32_t x2 = x[2], x3 = x[3];
    x[0] = (a + x2) >> 1;
    x[1] = (a - x2) >> 1;
    x[2] = (b + x3) >> 1;
    x[3] = (b - x3) >> 1;
}

// A lone x0 passes to all eight outputs unscaled; the halving comes later, from round_half. The
// outputs are pairs of a sum and a difference, such as m + h and m - h, and are written only after
// all inputs are read.
void slant8(std::int32_t* x) {
    const std::int32_t x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4], x5 = x[5], x6 = x[6], x7 = x[7];
    // With the line below, turns x1 and x3 by weights near 1/2 and 7/8: x1 = 8 and x3 = 0 give a =
    // 4 and b = 7.
    const std::int32_t a = x3 + ((4 * x1 - x3 + 4) >> 3);
    const std::int32_t b = x1 + ((4 - x1 - 4 * x3) >> 3);
    const std::int32_t c = x0 + b, d = x0 - b;
    const std::int32_t e = x4 + x5, f = x4 - x5;
    const std::int32_t g = x2 + a;
    const std::int32_t h = g + ((g + 2 * x7 - 2 * x6 + 2) >> 2);
    const std::int32_t o = ((2 * g + x6 - x7 + 2) >> 2) + x6 - x7;
    const std::int32_t u = a + ((a + 2 * x6 + 2 * x7 - x2 + 2) >> 2) - x2;
    const std::int32_t w = ((2 * (a - x2) - x6 - x7 + 2) >> 2) - x6 - x7;
    const std::int32_t m = c + e, l = c - e, t = d + f, v = d - f;
    x[0] = m + h;
    x[1] = l + o;
    x[2] = l - o;
    x[3] = m - h;
    x[4] = t + u;
    x[5] = v + w;
    x[6] = v - w;
    x[7] = t - u;
}

void slant4(std::int32_t* x) {
    const std::int32_t x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
    // Weights near 5/4 and 1/2, rounded by the + 2: x1 = 4 alone gives a = 5 and b = 2, and so the
    // outputs 5, 2, -2, -5.
    const std::int32_t a = x1 + ((x1 + 2 * x3 + 2) >> 2);
    const std::int32_t b = ((2 * x1 - x3 + 2) >> 2) - x3;
    x[0] = x0 + x2 + a;
    x[1] = x0 - x2 + b;
    x[2] = x0 - x2 - b;
    x[3] = x0 + x2 - a;
}

// Leaves out 7, 8, 9, 12 and everything above 16. form_of and transform_size accept those numbers
// without complaint, so this test belongs before them.
bool is_decoded_transform(std::uint32_t number) {
    return number <= 6 || number == 10 || number == 11 || (number >= 13 && number <= 16);
}

unsigned transform_size(std::uint32_t number) { return number <= 6 ? 8 : 4; }

// For these transforms decode_blocks adds up the DC along the tile; for the others it takes the
// coefficient as read.
bool is_dc_predicted(std::uint32_t number) {
    return number == 0 || (number >= 3 && number <= 6) || number == 10 || number == 11;
}

void inverse_transform(std::uint32_t number, const CoefficientBlock& block, std::span<std::int16_t> buffer,
                       std::size_t offset, std::size_t pitch) {
    const TransformForm form = form_of(number);
    std::int32_t samples[64];
    if (form.kernel == nullptr) {
        std::copy(block.values.begin(), block.values.end(), samples);
    } else {
        run_passes(form, block, samples);
    }
    store_block(samples, form.size, buffer, offset, pitch);
}

void dc_only_transform(std::uint32_t number, std::int32_t dc, std::span<std::int16_t> buffer, std::size_t offset,
                       std::size_t pitch) {
    const unsigned n = transform_size(number);
    const bool haar = number <= 2 || number == 10 || number == 13 || number == 14;
    // Agrees with the full two-pass forms. A Haar DC of 8 is doubled to 16, becomes 4 after the
    // columns and 1 after the rows, which is 8 >> 3. A slant DC of 5 stays 5 through both passes
    // and is rounded to 3.
    const std::int16_t flat = wrap16(haar ? dc >> 3 : (dc + 1) >> 1);
    for (unsigned r = 0; r < n; ++r) {
        for (unsigned c = 0; c < n; ++c) {
            std::int16_t v = flat;
            if (number == 3) v = r == 0 && c == 0 ? wrap16(dc) : 0;
            // A slant along rows alone spreads the DC over the top row, and one along columns
            // alone over the left column; the rest of the block is zero.
            if (number == 5 || number == 15) v = r == 0 ? flat : 0;
            if (number == 6 || number == 16) v = c == 0 ? flat : 0;
            buffer[offset + r * pitch + c] = v;
        }
    }
}

void inverse_slant(const CoefficientBlock& block, std::span<std::int16_t> buffer, std::size_t offset,
                   std::size_t pitch, unsigned size) {
    // Both numbers run a column pass, so the caller must have marked the columns in use. Sizes
    // other than 8 are taken as 4.
    inverse_transform(size == 8 ? 4 : 11, block, buffer, offset, pitch);
}

void inverse_haar8_rows(const std::int32_t* rows, std::span<std::int16_t> buffer, std::size_t offset,
                        std::size_t pitch) {
    CoefficientBlock block;
    std::copy(rows, rows + 64, block.values.begin());
    // Number 1 runs rows alone, so the column marks can stay unset. The input must hold 64 values.
    inverse_transform(1, block, buffer, offset, pitch);
}

Indeo4Status motion_compensate_block(std::span<const std::int16_t> reference, std::span<std::int16_t> current,
                                     const MotionBlock& block) {
    const auto n = static_cast<std::int64_t>(block.size);
    const auto pitch = static_cast<std::int64_t>(block.pitch);
    // The last offset at which the block still fits. With pitch 64, height 48 and size 8 it is 41
    // * 64 - 8 = 2616, which is row 40, column 56.
    const std::int64_t last = (static_cast<std::int64_t>(block.padded_height) - n + 1) * pitch - n;
    const std::int64_t source = block.offset + block.mx + std::int64_t{block.my} * pitch;
    // How much further each kind reads: one sample right, one row down, or both.
    const std::int64_t extra[4] = {0, 1, pitch, pitch + 1};
    const auto whole = static_cast<std::uint64_t>(block.pitch) * block.padded_height;
    // The kind is tested first because it indexes extra. The source test is linear and does not
    // notice a crossed side edge, so tile decoding checks the vector by dimension beforehand.
    if (block.kind > 3 || reference.size() < whole || current.size() < whole || block.offset > last ||
        block.offset < 0 || source < 0 || source > last - extra[block.kind])
        return damaged("a moved block out of the picture");
    const std::int64_t across = (block.kind & 1) ? 1 : 0, down = (block.kind & 2) ? pitch : 0;
    // One, two or four samples are added, so the shift of 0, 1 or 2 gives their mean, rounded
    // down: 3 and 4 give 3.
    const int shift = (across != 0) + (down != 0);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int16_t* r = reference.data() + source + i * pitch;
        std::int16_t* out = current.data() + block.offset + i * pitch;
        for (std::int64_t j = 0; j < n; ++j) {
            std::int32_t p = r[j];
            if (across) p += r[j + 1];
            if (down) p += r[j + down];
            if (across && down) p += r[j + down + 1];
            p >>= shift;
            out[j] = block.add ? wrap16(std::int32_t{out[j]} + wrap16(p)) : wrap16(p);
        }
    }
    return {};
}

}  // namespace zelk::film::indeo4
