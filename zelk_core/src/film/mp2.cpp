/*
 * Decodes a stream of MPEG audio Layer II frames to interleaved 16-bit samples. decode_mp2 walks
 * the ranges from split_audio_frames; read_frame_bands unpacks a frame into sub-band values, and
 * Mp2Decoder::synthesise turns 32 of them at a time into 32 samples. A sub-band value of 1.0 is
 * held as 2^23 and the window is scaled by 2^16, so round_out shifts by 24 to reach 16-bit range.
 * One Mp2Decoder must serve the whole stream in order, because its rings and rounding carry pass
 * from frame to frame.
 */
#include "zelk/core/film/mp2.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

#include "mp2_tables.hpp"
#include "zelk/core/film/mp2_frames.hpp"

namespace zelk::film {
namespace {

using mp2::AllocationRow;
using mp2::QuantClass;

constexpr std::uint32_t slots_a_frame = 36;
constexpr std::uint32_t samples_a_frame = slots_a_frame * 32;

// Bits most significant first; past the end they read as zero.
class Mp2Bits {
public:
    explicit Mp2Bits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint32_t take(std::uint32_t count) {
        std::uint32_t value = 0;
        for (std::uint32_t i = 0; i < count; ++i, ++position_) {
            const std::size_t byte = position_ >> 3;
            const std::uint32_t bit =
                byte < bytes_.size() ? (bytes_[byte] >> (7 - (position_ & 7))) & 1u : 0u;
            value = value << 1 | bit;
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Multiplies by value / 2^bits: the operand moves up by 32 - bits, so taking the high word cancels
// both scales. The operand needs that many spare top bits, or it wraps. For 1000 and the n = 2
// factor, 2000 x 1518500250 >> 32 = 707.
std::int32_t high_product(std::int32_t operand, const mp2::DctFactor& factor) {
    const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(operand) << (32 - factor.bits));
    return static_cast<std::int32_t>((std::int64_t{shifted} * factor.value) >> 32);
}

// The unscaled DCT-II of n values in place, by Lee's halving: sums into the even outputs,
// differences times 1 / (2 cos) into the odd ones.
void lee_dct(std::int32_t* values, std::uint32_t n) {
    // n must be a power of two up to 32, the size of the scratch arrays; a single value is its own
    // transform.
    if (n == 1) return;
    const std::uint32_t half = n / 2;
    std::array<std::int32_t, 32> sums{}, differences{};
    const mp2::DctFactor* factors = mp2::dct_factors(n);
    for (std::uint32_t i = 0; i < half; ++i) {
        const std::int32_t a = values[i], b = values[n - 1 - i];
        sums[i] = a + b;
        differences[i] = high_product(a - b, factors[i]);
    }
    lee_dct(sums.data(), half);
    lee_dct(differences.data(), half);
    // An odd output adds two neighbouring terms of the half transform; the last has no neighbour
    // and stands alone. With n = 2, {3000, 1000} becomes {4000, 1414}.
    for (std::uint32_t k = 0; k < half; ++k) {
        values[2 * k] = sums[k];
        values[2 * k + 1] = differences[k] + (k + 1 < half ? differences[k + 1] : 0);
    }
}

// The full window D[0..511] from its stored head.
std::array<std::int32_t, 512> synthesis_window() {
    std::array<std::int32_t, 512> window{};
    for (std::uint32_t i = 0; i <= 256; ++i) {
        window[i] = mp2::window_head[i];
        // Index 0 has no mirror, as 512 is past the array. The mirror changes sign except at
        // multiples of 64: head[1] = -1 gives window[511] = 1, but head[64] = 213 gives
        // window[448] = 213.
        if (i != 0) window[512 - i] = i % 64 == 0 ? mp2::window_head[i] : -mp2::window_head[i];
    }
    return window;
}

// One channel's synthesis filter: the ring of the last 16 slots' matrixed values.
struct SynthesisRing {
    // A slot is stored twice, 512 apart, so the 512 values from position can be read in one run
    // without wrapping.
    std::array<std::int32_t, 1024> values{};
    std::uint32_t position = 0;
};

struct Mp2Decoder {
    std::array<std::int32_t, 512> window = synthesis_window();
    std::array<SynthesisRing, 2> rings;
    std::uint32_t carry = 0;  // the low 24 bits the last sample's rounding left

    std::int16_t round_out(std::int64_t sum) {
        // The remainder goes into the next sample, so rounding errors do not build up: a sum of
        // 1.5 x 2^24 gives 1 and the same sum again gives 2. The carry is shared by both channels,
        // so the order of calls affects the output.
        const std::int64_t total = sum + carry;
        carry = static_cast<std::uint32_t>(total & 0xFFFFFF);
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(total >> 24, -32768, 32767));
    }

    // One slot of 32 sub-band values into 32 samples at out[0], out[step], ...
    void synthesise(SynthesisRing& ring, std::array<std::int32_t, 32> bands, std::int16_t* out,
                    std::size_t step) {
        lee_dct(bands.data(), 32);
        std::copy(bands.begin(), bands.end(), ring.values.begin() + ring.position);
        std::copy(bands.begin(), bands.end(), ring.values.begin() + ring.position + 512);
        // X of the slot s back is ring[position + 32 s + m]; V[j] = X[16 + j] up to j = 16,
        // -X[48 - j] from there; V[32 + j] = -X[16 - j] up to j = 16, -X[j - 16] from there.
        const std::int32_t* x = ring.values.data() + ring.position;
        for (std::uint32_t j = 0; j < 32; ++j) {
            std::int64_t sum = 0;
            for (std::uint32_t i = 0; i < 8; ++i) {
                const std::int32_t* even = x + 32 * (2 * i);
                const std::int32_t* odd = x + 32 * (2 * i + 1);
                // At j = 16 the even slot would need X[32], which is zero for this transform and
                // lies outside the slot's 32 values.
                if (j != 16) {
                    const std::int64_t v_even = j < 16 ? even[16 + j] : -std::int64_t{even[48 - j]};
                    sum += std::int64_t{window[64 * i + j]} * v_even;
                }
                const std::int64_t v_odd = j <= 16 ? -std::int64_t{odd[16 - j]} : -std::int64_t{odd[j - 16]};
                sum += std::int64_t{window[64 * i + 32 + j]} * v_odd;
            }
            out[j * step] = round_out(sum);
        }
        // Stepping back by 32 makes the slot just written the next call's first one back, and the
        // new slot then overwrites the oldest of the 16.
        ring.position = (ring.position + 512 - 32) % 512;
    }
};

std::int32_t dequantise(const QuantClass& quant, std::uint32_t code, std::uint32_t scale_index) {
    const std::uint32_t q = scale_index / 3, r = scale_index % 3;
    if (quant.grouped) {
        // Codes are centred on zero: with 3 levels, 0, 1, 2 mean -1, 0, 1. Three steps of scale
        // index halve the value, so q is a shift and r picks the multiplier; q = 0 returns early
        // because a shift by q - 1 would be undefined.
        const std::int32_t v = static_cast<std::int32_t>(code) - static_cast<std::int32_t>((quant.levels - 1) / 2);
        const std::int32_t m = mp2::grouped_multiplier(quant.levels, r);
        if (q == 0) return m * v;
        return static_cast<std::int32_t>((m * v + (std::int32_t{1} << (q - 1))) >> q);
    }
    const std::uint32_t nb = quant.bits;
    const std::int64_t v = std::int64_t{code} - ((std::int64_t{1} << (nb - 1)) - 1);
    // big_r is 2^23 x 2^nb / (2^nb - 1), truncated; the multiplier then applies 2, 2^(2/3) or
    // 2^(1/3) by r. For nb = 3, code 6 and scale index 0: v = 3, big_r = 9586980, multiplier =
    // 19173960, s = 2, result 14380470.
    const std::int64_t big_r = (std::int64_t{1} << (23 + nb)) / ((std::int64_t{1} << nb) - 1);
    const std::int64_t multiplier = r == 0 ? 2 * big_r : r == 1 ? (big_r * 13316085) >> 23 : (big_r * 10568984) >> 23;
    const std::uint32_t s = q + nb - 1;
    return static_cast<std::int32_t>((multiplier * v + (std::int64_t{1} << (s - 1))) >> s);
}

// A frame's sub-band values, [channel][slot][band].
using FrameBands = std::array<std::array<std::array<std::int32_t, 32>, slots_a_frame>, 2>;

void read_frame_bands(const AudioFrameHeader& header, std::span<const std::uint8_t> data, FrameBands& bands) {
    Mp2Bits bits(data);
    if (header.crc_present) (void)bits.take(16);
    const AllocationTable table = allocation_table_of(header);
    const std::uint32_t limit = allocation_sub_bands(table);
    const std::uint32_t channels = header.channels;
    // From bound up, the channels share allocations and codes but keep their own scale factors. A
    // mode_extension of 1 gives 8, or limit if that is lower; outside joint stereo nothing is
    // shared.
    const std::uint32_t bound =
        header.joint_stereo ? std::min(limit, 4 * (header.mode_extension + 1)) : limit;

    std::array<std::array<std::uint32_t, 32>, 2> allocation{};
    for (std::uint32_t band = 0; band < limit; ++band) {
        const AllocationRow& row = mp2::allocation_row(table, band);
        if (band < bound) {
            for (std::uint32_t ch = 0; ch < channels; ++ch) allocation[ch][band] = bits.take(row.bits);
        } else {
            const std::uint32_t shared = bits.take(row.bits);
            for (std::uint32_t ch = 0; ch < channels; ++ch) allocation[ch][band] = shared;
        }
    }
    // The fields follow one another without markers, so a band skipped or read at the wrong width
    // here would shift all that comes after it.
    std::array<std::array<std::uint32_t, 32>, 2> selection{};
    for (std::uint32_t band = 0; band < limit; ++band)
        for (std::uint32_t ch = 0; ch < channels; ++ch)
            if (allocation[ch][band] != 0) selection[ch][band] = bits.take(2);
    std::array<std::array<std::array<std::uint32_t, 3>, 32>, 2> scales{};
    for (std::uint32_t band = 0; band < limit; ++band)
        for (std::uint32_t ch = 0; ch < channels; ++ch) {
            if (allocation[ch][band] == 0) continue;
            auto& s = scales[ch][band];
            // A frame has three parts of 12 slots. Selection 1 shares a scale factor between the
            // first two parts, 2 among all three, 3 between the last two.
            switch (selection[ch][band]) {
            case 0: s[0] = bits.take(6), s[1] = bits.take(6), s[2] = bits.take(6); break;
            case 1: s[0] = s[1] = bits.take(6), s[2] = bits.take(6); break;
            case 2: s[0] = s[1] = s[2] = bits.take(6); break;
            default: s[0] = bits.take(6), s[1] = s[2] = bits.take(6); break;
            }
        }

    // The caller reuses this buffer, so bands without an allocation would otherwise keep the
    // previous frame's values.
    for (auto& channel : bands)
        for (auto& slot : channel) slot.fill(0);
    for (std::uint32_t granule = 0; granule < 12; ++granule) {
        const std::uint32_t part = granule / 4;
        for (std::uint32_t band = 0; band < limit; ++band) {
            const AllocationRow& row = mp2::allocation_row(table, band);
            const std::uint32_t reads = band < bound ? channels : 1;
            for (std::uint32_t read = 0; read < reads; ++read) {
                const std::uint32_t value = allocation[read][band];
                if (value == 0) continue;
                const QuantClass& quant = mp2::quant_classes[row.classes[value - 1]];
                std::array<std::uint32_t, 3> codes{};
                if (quant.grouped) {
                    const std::uint32_t code = bits.take(quant.bits), levels = quant.levels;
                    // Three samples are packed as digits in base levels, the earliest lowest: with
                    // 3 levels, 14 = 2 + 1 x 3 + 1 x 9 gives {2, 1, 1}.
                    codes = {code % levels, code / levels % levels, code / (levels * levels)};
                } else {
                    for (auto& c : codes) c = bits.take(quant.bits);
                }
                const std::uint32_t first_ch = band < bound ? read : 0;
                const std::uint32_t last_ch = band < bound ? read : channels - 1;
                for (std::uint32_t ch = first_ch; ch <= last_ch; ++ch)
                    for (std::uint32_t k = 0; k < 3; ++k)
                        bands[ch][granule * 3 + k][band] = dequantise(quant, codes[k], scales[ch][band][part]);
            }
        }
    }
}

}  // namespace

Result<DecodedSound> decode_mp2(std::span<const std::uint8_t> stream) {
    DecodedSound sound;
    Mp2Decoder decoder;
    auto bands = std::make_unique<FrameBands>();
    bool fixed = false;
    for (const AudioByteRange& range : split_audio_frames(stream)) {
        // A range may open with bytes that preceded its header; leading zeros are stripped so that
        // the header stands at bytes[0].
        std::span<const std::uint8_t> bytes = stream.subspan(range.begin, range.end - range.begin);
        while (!bytes.empty() && bytes.front() == 0) bytes = bytes.subspan(1);
        if (bytes.size() <= 3) continue;  // a sound packet of less than a header
        if (bytes[0] == 'T' && bytes[1] == 'A' && bytes[2] == 'G') continue;
        const std::uint32_t word = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                   std::uint32_t{bytes[2]} << 8 | bytes[3];
        const auto header = parse_audio_frame_header(word);
        if (!header || header->layer != 2) continue;  // no frame header, or a layer not decoded
        // A frame cut short is still decoded, with Mp2Bits supplying zeros for the missing bytes.
        const std::size_t data_length = std::min<std::size_t>(header->frame_length - 4, bytes.size() - 4);
        read_frame_bands(*header, bytes.subspan(4, data_length), *bands);

        const std::size_t start = sound.samples.size();
        const std::uint32_t channels = header->channels;
        sound.samples.resize(start + std::size_t{samples_a_frame} * channels, 0);
        // In stereo, slot 2 of channel 1 begins at start + 129 and steps by 2. A channel's 36
        // slots all run before the next channel's, and the carry follows that order.
        for (std::uint32_t ch = 0; ch < channels; ++ch)
            for (std::uint32_t slot = 0; slot < slots_a_frame; ++slot)
                decoder.synthesise(decoder.rings[ch], (*bands)[ch][slot],
                                   sound.samples.data() + start + std::size_t{slot} * 32 * channels + ch, channels);
        if (!fixed) {
            fixed = true;
            sound.sample_rate = header->sample_rate;
            sound.channels = channels;
        } else if (header->sample_rate != sound.sample_rate || channels != sound.channels) {
            // The first decoded frame fixes the format; samples at another rate or channel count
            // are taken out again, as one sound holds one format.
            sound.samples.resize(start);
        }
        if (sound.samples.size() >
            std::uint64_t{header->sample_rate} * channels * longest_film_sound_seconds)
            return Error::bad_input(fmt::format("a sound longer than {} seconds", longest_film_sound_seconds));
    }
    if (!fixed) return Error::bad_input("no sound frame decoded");
    return sound;
}

}  // namespace zelk::film
