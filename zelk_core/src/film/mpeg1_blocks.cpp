/*
 * Rebuilds 8 x 8 blocks of MPEG-1 video. decode_block_coefficients reads run and level codes and
 * stores dequantised coefficients, inverse_dct_block transforms them in place and writes or adds
 * the result to a plane, and predict_block fetches a square from a reference plane. Where a block
 * is added to a prediction, predict_block must have filled the target first. The caller supplies a
 * zeroed block, since just the coded positions are written, and for intra blocks sets block[0]
 * itself.
 */
#include "zelk/core/film/mpeg1_blocks.hpp"

#include <algorithm>

namespace zelk::film {
namespace {

// The transform's constants: round(cos(k pi / 16) sqrt(2) 2^14), W4 one below its rounding.
constexpr std::uint32_t idct_w1 = 22725, idct_w2 = 21407, idct_w3 = 19266, idct_w4 = 16383, idct_w5 = 12873,
                        idct_w6 = 8867, idct_w7 = 4520;

// Sums are formed in 32 bits and wrap as the machine's do; the shifts are arithmetic.
std::uint32_t idct_wide(std::int16_t value) {
    // Sign extension comes first, so that products modulo 2^32 still have the right two's
    // complement bits for negative input.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}
std::int32_t idct_shifted(std::uint32_t value, unsigned shift) {
    return static_cast<std::int32_t>(value) >> shift;
}

// One row or column of eight, `step` apart; a0 to a3 begin at `even_start` plus the W4 x0 term.
struct IdctTerms {
    std::uint32_t a[4], b[4];
};

// The even inputs go into a and the odd ones into b; output i is then a[i] + b[i] and output 7 - i
// is a[i] - b[i], so four pairs give eight results.
IdctTerms idct_terms(std::uint32_t x0_term, const std::int16_t* x, std::size_t step) {
    const std::uint32_t x1 = idct_wide(x[step]), x2 = idct_wide(x[2 * step]), x3 = idct_wide(x[3 * step]);
    IdctTerms t;
    t.a[0] = x0_term + idct_w2 * x2;
    t.a[1] = x0_term + idct_w6 * x2;
    t.a[2] = x0_term - idct_w6 * x2;
    t.a[3] = x0_term - idct_w2 * x2;
    t.b[0] = idct_w1 * x1 + idct_w3 * x3;
    t.b[1] = idct_w3 * x1 - idct_w7 * x3;
    t.b[2] = idct_w5 * x1 - idct_w1 * x3;
    t.b[3] = idct_w7 * x1 - idct_w5 * x3;
    const std::int16_t r4 = x[4 * step], r5 = x[5 * step], r6 = x[6 * step], r7 = x[7 * step];
    // High frequencies are often all zero; skipping their terms then saves work without changing
    // the result.
    if ((r4 | r5 | r6 | r7) != 0) {
        const std::uint32_t x4 = idct_wide(r4), x5 = idct_wide(r5), x6 = idct_wide(r6), x7 = idct_wide(r7);
        t.a[0] += idct_w4 * x4 + idct_w6 * x6;
        t.a[1] += -idct_w4 * x4 - idct_w2 * x6;
        t.a[2] += -idct_w4 * x4 + idct_w2 * x6;
        t.a[3] += idct_w4 * x4 - idct_w6 * x6;
        t.b[0] += idct_w5 * x5 + idct_w7 * x7;
        t.b[1] += -idct_w1 * x5 - idct_w5 * x7;
        t.b[2] += idct_w7 * x5 + idct_w3 * x7;
        t.b[3] += idct_w3 * x5 - idct_w1 * x7;
    }
    return t;
}

void idct_rows(Mpeg1Block& block) {
    for (std::size_t r = 0; r < 8; ++r) {
        std::int16_t* x = block.data() + 8 * r;
        bool ac = false;
        for (std::size_t i = 1; i < 8; ++i) ac = ac || x[i] != 0;
        if (!ac) {
            // This is not quite what the full path gives, because W4 is 16383 and not 16384: for
            // x[0] = 2000 it yields 16000, the full path 15999. Removing the shortcut would change
            // decoded pictures.
            const auto dc = static_cast<std::int16_t>(idct_wide(x[0]) * 8);
            std::fill(x, x + 8, dc);
            continue;
        }
        // 1024 is half of 2^11, which rounds the shift below.
        const IdctTerms t = idct_terms(idct_w4 * idct_wide(x[0]) + 1024, x, 1);
        for (std::size_t i = 0; i < 4; ++i) {
            x[i] = static_cast<std::int16_t>(idct_shifted(t.a[i] + t.b[i], 11));
            x[7 - i] = static_cast<std::int16_t>(idct_shifted(t.a[i] - t.b[i], 11));
        }
    }
}

void idct_columns(Mpeg1Block& block) {
    for (std::size_t c = 0; c < 8; ++c) {
        std::int16_t* x = block.data() + c;
        // The 32 is multiplied by W4 and so adds about half of 2^20 for rounding. A lone
        // coefficient of 80 leaves the rows as 640, and 16383 x 672 >> 20 = 10 in all 64 places.
        const IdctTerms t = idct_terms(idct_w4 * (idct_wide(x[0]) + 32), x, 8);
        for (std::size_t i = 0; i < 4; ++i) {
            x[8 * i] = static_cast<std::int16_t>(idct_shifted(t.a[i] + t.b[i], 20));
            x[8 * (7 - i)] = static_cast<std::int16_t>(idct_shifted(t.a[i] - t.b[i], 20));
        }
    }
}

std::uint8_t idct_clamped(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Takes a magnitude; callers put the sign back afterwards. The last step makes an even result odd
// by lowering it: 3 x 8 x 16 >> 4 = 24 becomes 23, while 25 would stay.
int mpeg1_dequantised(int factor, int quantiser_value, int weight, unsigned shift) {
    return static_cast<int>(
        static_cast<std::int16_t>((((factor * quantiser_value * weight) >> shift) - 1) | 1));
}

template <bool HalfX, bool HalfY>
void mpeg1_predict_samples(std::uint8_t* target, const std::uint8_t* source, std::size_t pitch,
                           std::size_t size, bool average) {
    // Half-sample positions read one column or row beyond size, which predict_block has checked.
    // Both roundings go up at a half: 10 and 13 give 12, and averaging that with a target of 9
    // gives 11.
    for (std::size_t y = 0; y < size; ++y) {
        const std::uint8_t* s = source + y * pitch;
        std::uint8_t* t = target + y * pitch;
        for (std::size_t x = 0; x < size; ++x) {
            unsigned p = s[x];
            if constexpr (HalfX && HalfY) {
                p = (p + s[x + 1] + s[x + pitch] + s[x + pitch + 1] + 2) >> 2;
            } else if constexpr (HalfX) {
                p = (p + s[x + 1] + 1) >> 1;
            } else if constexpr (HalfY) {
                p = (p + s[x + pitch] + 1) >> 1;
            }
            t[x] = static_cast<std::uint8_t>(average ? (t[x] + p + 1) >> 1 : p);
        }
    }
}

}  // namespace

Status decode_block_coefficients(MpegBits& bits, const Mpeg1Tables& tables, Mpeg1Block& block,
                                 const QuantiserMatrix& matrix, int quantiser_value, bool intra) {
    constexpr std::uint32_t end_of_block = 0b10;
    // Non-intra factors are 2 x level + 1, twice the intra scale, so they take one more bit of
    // shift.
    const unsigned shift = intra ? 4 : 5;
    int last = -1;
    if (intra) {
        if (bits.peek(2) == end_of_block) {
            bits.skip(2);
            return ok();
        }
        // Position 0 counts as filled, so the first code read here lands at position 1 or later.
        last = 0;
    } else if (bits.peek(1) == 1) {
        // The first coefficient's own short code: run 0, level 1, then its sign.
        const bool negative = (bits.take(2) & 1) != 0;
        const int value = mpeg1_dequantised(3, quantiser_value, matrix[0], shift);
        block[0] = static_cast<std::int16_t>(negative ? -value : value);
        last = 0;
        if (bits.peek(2) == end_of_block) {
            bits.skip(2);
            return ok();
        }
    }
    for (;;) {
        const std::optional<int> code = read_vlc(tables.dct_coefficient, bits);
        if (!code) return Error::bad_input("a damaged coefficient");
        // The two-bit peeks consume a block's end before a code is read, so one met here means
        // damaged data.
        if (*code == dct_end_of_block) return Error::bad_input("a block's end where a coefficient must be");
        int run = 0, level = 0;
        if (*code == dct_escape) {
            run = static_cast<int>(bits.take(6));
            const std::uint32_t first = bits.take(8);
            // Levels beyond eight signed bits use a second byte: 0x80 then 100 means -156, and 0
            // then 150 means 150.
            if (first == 0x80) {
                level = static_cast<int>(bits.take(8)) - 256;
            } else if (first == 0) {
                level = static_cast<int>(bits.take(8));
            } else {
                level = static_cast<std::int8_t>(first);
            }
        } else {
            run = tables.dct_run[*code];
            level = tables.dct_level[*code];
            if (bits.take(1) != 0) level = -level;
        }
        // Positions count in zigzag order: after position 5, a run of 2 lands on 8. The check must
        // precede the table lookup, as an escape can carry a run of 63. On failure, coefficients
        // already stored remain in the block.
        const int position = last + run + 1;
        if (position >= 64) return Error::bad_input("more than 64 coefficients in a block");
        // The same index serves block and matrix, so the matrix must be in raster order, not
        // zigzag.
        const std::uint8_t index = mpeg1_zigzag[position];
        const int magnitude = level < 0 ? -level : level;
        const int value =
            mpeg1_dequantised(intra ? magnitude : 2 * magnitude + 1, quantiser_value, matrix[index], shift);
        block[index] = static_cast<std::int16_t>(level < 0 ? -value : value);
        last = position;
        if (bits.peek(2) == end_of_block) {
            bits.skip(2);
            return ok();
        }
    }
}

Status inverse_dct_block(Mpeg1Block& block, std::span<std::uint8_t> plane, std::size_t offset,
                         std::size_t pitch, bool add) {
    // The last row ends 7 x pitch + 8 bytes after offset. Testing offset first keeps the
    // subtraction from wrapping.
    if (offset > plane.size() || plane.size() - offset < 7 * pitch + 8)
        return Error::bad_input("a block outside the picture");
    idct_rows(block);
    idct_columns(block);
    std::uint8_t* out = plane.data() + offset;
    for (std::size_t y = 0; y < 8; ++y, out += pitch) {
        const std::int16_t* row = block.data() + 8 * y;
        for (std::size_t x = 0; x < 8; ++x) out[x] = idct_clamped(add ? out[x] + row[x] : row[x]);
    }
    return ok();
}

Status predict_block(std::span<std::uint8_t> target, std::size_t target_offset,
                     std::span<const std::uint8_t> reference, std::size_t source_offset, std::size_t pitch,
                     const BlockPrediction& how) {
    // A 16 x 16 prediction with both half steps reads 17 x 17 samples.
    const std::size_t columns = how.size + (how.half_x ? 1 : 0), rows = how.size + (how.half_y ? 1 : 0);
    auto inside = [&](std::size_t plane, std::size_t offset, std::size_t width, std::size_t height) {
        return offset <= plane && plane - offset >= (height - 1) * pitch + width;
    };
    // The size test must come first: with size 0, height - 1 would wrap. Both planes are checked
    // before a sample is written, so a failure leaves the target untouched.
    if (how.size == 0 || !inside(reference.size(), source_offset, columns, rows) ||
        !inside(target.size(), target_offset, how.size, how.size))
        return Error::bad_input("a prediction reaching outside the picture");
    std::uint8_t* t = target.data() + target_offset;
    const std::uint8_t* s = reference.data() + source_offset;
    if (how.half_x && how.half_y) {
        mpeg1_predict_samples<true, true>(t, s, pitch, how.size, how.average);
    } else if (how.half_x) {
        mpeg1_predict_samples<true, false>(t, s, pitch, how.size, how.average);
    } else if (how.half_y) {
        mpeg1_predict_samples<false, true>(t, s, pitch, how.size, how.average);
    } else {
        mpeg1_predict_samples<false, false>(t, s, pitch, how.size, how.average);
    }
    return ok();
}

}  // namespace zelk::film
