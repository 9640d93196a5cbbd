/*
 * Decodes one slice from its bits straight into the picture slot being built. A decoder object
 * lives for a single call: it reads the slice header, then alternates between a macroblock and the
 * address increment that leads to the next one, filling gaps with skipped macroblocks. Intra
 * macroblocks are written outright, while others are predicted from the reference pictures and
 * then have their coded residuals added. The quantiser, DC predictors, motion predictors and last
 * directions carry over between macroblocks, so these must be handled in stream order. An error
 * ends the slice at once and leaves the macroblocks already written in place.
 */
#include "mpeg1_slice.hpp"

namespace zelk::film {
namespace {

// The zeros of a start code: the next 32 bits below this have at least 15 leading zeros.
constexpr std::uint32_t slice_start_code_bits = 0x20000;

struct Mpeg1MotionVector {
    int x = 0, y = 0;  // half samples
};

// Holds the state of one slice and references into the decoder, so the decoder must outlive it and
// its slots must stay where they are meanwhile. A negative forward or backward index selects
// grey_slot, which gives both references something to bind to in pictures that lack one.
class Mpeg1SliceDecoder {
  public:
    Mpeg1SliceDecoder(Mpeg1Decoder& decoder, std::span<const std::uint8_t> data)
        : d_(decoder),
          tables_(decoder.tables),
          target_(decoder.slots[static_cast<std::size_t>(decoder.current)]),
          forward_ref_(
              decoder.slots[static_cast<std::size_t>(decoder.forward >= 0 ? decoder.forward : grey_slot)]),
          backward_ref_(
              decoder.slots[static_cast<std::size_t>(decoder.backward >= 0 ? decoder.backward : grey_slot)]),
          bits_(data) {}

    Result<std::uint64_t> run(std::uint32_t row);

  private:
    Status read_header();
    // The next increment, stuffing passed over and escapes adding 33; 0 when the zeros of a start
    // code come first (left unread).
    Result<std::uint32_t> address_increment(const char* damaged);
    Status end_at_start_code() const;
    Status macroblock(std::uint32_t address);
    Status skipped_macroblock(std::uint32_t address);
    Result<MacroblockKind> macroblock_kind();
    Status read_motion(int& predictor, const MotionCode& code);
    Status predict(std::uint32_t address, bool forward, bool backward);
    Status predict_direction(const Mpeg1Picture& reference, std::uint32_t address, Mpeg1MotionVector vector,
                             bool average);
    Status intra_blocks(std::uint32_t address);
    Status coded_blocks(std::uint32_t address, std::uint32_t pattern);
    // Predictors stay in the units the stream codes, because read_motion wraps them in those
    // units. Scaling to half samples happens only here: a full-pel predictor of 3 gives 6 half
    // samples.
    Mpeg1MotionVector forward_vector() const {
        const int scale = d_.forward_code.full_pel ? 2 : 1;
        return {predictors_[0] * scale, predictors_[1] * scale};
    }
    Mpeg1MotionVector backward_vector() const {
        const int scale = d_.backward_code.full_pel ? 2 : 1;
        return {predictors_[2] * scale, predictors_[3] * scale};
    }
    // 128 is the middle of the sample range, so the next intra macroblock codes its first DC
    // values as differences from mid grey.
    void reset_dc() { dc_[0] = dc_[1] = dc_[2] = 128; }

    Mpeg1Decoder& d_;
    const Mpeg1Tables& tables_;
    Mpeg1Picture& target_;
    const Mpeg1Picture& forward_ref_;
    const Mpeg1Picture& backward_ref_;
    MpegBits bits_;
    // Twice the coded scale, 2 to 62 after the header. It stays in force until a macroblock brings
    // its own.
    int quantiser_value_ = 0;
    // Running DC values for luma, Cb and Cr, kept before multiplication by the matrix.
    int dc_[3] = {128, 128, 128};
    int predictors_[4] = {0, 0, 0, 0};  // forward x, y, backward x, y
    // What the last macroblock read from the stream used. Skipped ones in a B picture repeat these
    // directions, and none may follow an intra macroblock there.
    bool last_forward_ = false, last_backward_ = false, last_intra_ = false;
    Mpeg1Block block_{};
};

Status Mpeg1SliceDecoder::read_header() {
    const std::uint32_t scale = bits_.take(5);
    if (scale == 0) return Error::bad_input("a slice with quantiser 0");
    quantiser_value_ = static_cast<int>(2 * scale);
    // Extra information comes as a 1 bit followed by a byte, repeated until a 0 bit. The check on
    // the remaining bits stops the loop from running on past the data.
    while (bits_.take(1) == 1) {
        bits_.skip(8);
        if (bits_.bits_left() < 0) return Error::bad_input("a slice's extra information past its end");
    }
    return ok();
}

Result<std::uint32_t> Mpeg1SliceDecoder::address_increment(const char* damaged) {
    std::uint32_t total = 0;
    for (;;) {
        // Taken afresh for each code, so that going back returns to just before the zeros and not
        // before stuffing already passed over.
        const std::uint64_t at = bits_.position();
        const std::optional<int> code = read_vlc(tables_.address_increment, bits_);
        // Zeros count as an ending only when no escape came before them. After an escape an
        // increment is still owed, so they are damage.
        if (code && *code == address_zeros && total == 0) {
            bits_.set_position(at);
            return 0u;
        }
        if (!code || *code == address_zeros) return Error::bad_input(damaged);
        if (*code == address_stuffing) continue;
        if (*code == address_escape) {
            total += 33;
            continue;
        }
        // Codes number from 0 and increments from 1: an escape and then \"011\", code 1, gives 33
        // + 1 + 1 = 35. The result is at least 1 here, which leaves 0 free to mean the zeros of a
        // start code.
        return total + static_cast<std::uint32_t>(*code) + 1;
    }
}

// At the zeros of an address: the slice ends at a start code within its data.
Status Mpeg1SliceDecoder::end_at_start_code() const {
    if (bits_.peek_bits32() >= slice_start_code_bits)
        return Error::bad_input("a slice ending inside a macroblock address");
    if (bits_.bits_left() < 0) return Error::bad_input("a slice read past its end");
    return ok();
}

Result<MacroblockKind> Mpeg1SliceDecoder::macroblock_kind() {
    switch (d_.picture_type) {
        case Mpeg1PictureType::intra: {
            const std::uint32_t two = bits_.peek(2);
            if (two >= 2) {
                bits_.skip(1);
                return MacroblockKind{false, false, false, false, true};
            }
            if (two == 1) {
                bits_.skip(2);
                return MacroblockKind{true, false, false, false, true};
            }
            return Error::bad_input("a macroblock type no I picture has");
        }
        case Mpeg1PictureType::predicted: {
            const std::optional<int> code = read_vlc(tables_.p_macroblock_type, bits_);
            if (!code) return Error::bad_input("a macroblock type no P picture has");
            // The code's index is its row in the type table, and p_kinds is filled in the same row
            // order.
            return tables_.p_kinds[static_cast<std::size_t>(*code)];
        }
        default: {
            const std::optional<int> code = read_vlc(tables_.b_macroblock_type, bits_);
            if (!code) return Error::bad_input("a macroblock type no B picture has");
            return tables_.b_kinds[static_cast<std::size_t>(*code)];
        }
    }
}

// Reads one vector component as a difference and adds it to the predictor in place. Called for x
// and then y, in stream order. f_code must be at least 1, as f_code - 1 is the number of residual
// bits.
Status Mpeg1SliceDecoder::read_motion(int& predictor, const MotionCode& code) {
    const std::optional<int> magnitude = read_vlc(tables_.motion_magnitude, bits_);
    if (!magnitude) return Error::bad_input("a damaged motion vector");
    int difference = 0;
    if (*magnitude != 0) {
        const bool negative = bits_.take(1) != 0;
        const unsigned residual_bits = code.f_code - 1;
        const int residual = static_cast<int>(bits_.take(residual_bits));
        // The magnitude picks a group of 2^residual_bits differences and the residual a place
        // within it. With f_code 3, magnitude 2 and residual 3, this gives ((1 << 2) | 3) + 1 = 8.
        difference = (((*magnitude - 1) << residual_bits) | residual) + 1;
        if (negative) difference = -difference;
    }
    // The sum wraps into f_code + 4 bits, two's complement.
    const unsigned spare = 32 - (code.f_code + 4);
    predictor =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(predictor + difference) << spare) >> spare;
    return ok();
}

Status Mpeg1SliceDecoder::predict_direction(const Mpeg1Picture& reference, std::uint32_t address,
                                            Mpeg1MotionVector vector, bool average) {
    const std::int64_t mb_x = address % d_.columns, mb_y = address / d_.columns;
    // The shift rounds down and the low bit adds the half, which also holds for negatives: -3
    // gives -2 and a half, or -1.5 samples.
    const std::int64_t column = 16 * mb_x + (vector.x >> 1), row = 16 * mb_y + (vector.y >> 1);
    const bool half_x = (vector.x & 1) != 0, half_y = (vector.y & 1) != 0;
    // A direction reaching outside the reference is left out, luma and chroma alike.
    if (column < 0 || column + 15 + half_x >= std::int64_t{d_.columns} * 16 || row < 0 ||
        row + 15 + half_y >= std::int64_t{d_.rows} * 16)
        return ok();
    // The target's pitches serve for the reference too, so all slots must share one layout.
    const std::size_t luma_pitch = target_.luma_pitch;
    ZELK_TRY(predict_block(target_.luma, static_cast<std::size_t>(16 * mb_y) * luma_pitch + 16 * mb_x,
                           reference.luma, static_cast<std::size_t>(row) * luma_pitch + column, luma_pitch,
                           {16, half_x, half_y, average}));
    // Division rounds toward zero, unlike the shift above: -3 becomes -1, half a chroma sample
    // back. Chroma needs no bounds check of its own, since a luma block inside the picture puts
    // the halved vector's chroma block inside as well.
    const Mpeg1MotionVector chroma{vector.x / 2, vector.y / 2};
    const std::size_t pitch = target_.chroma_pitch;
    const std::size_t at = static_cast<std::size_t>(8 * mb_y) * pitch + 8 * mb_x;
    const std::size_t from = static_cast<std::size_t>(8 * mb_y + (chroma.y >> 1)) * pitch +
                             static_cast<std::size_t>(8 * mb_x + (chroma.x >> 1));
    const BlockPrediction how{8, (chroma.x & 1) != 0, (chroma.y & 1) != 0, average};
    ZELK_TRY(predict_block(target_.blue, at, reference.blue, from, pitch, how));
    ZELK_TRY(predict_block(target_.red, at, reference.red, from, pitch, how));
    return ok();
}

Status Mpeg1SliceDecoder::predict(std::uint32_t address, bool forward, bool backward) {
    if (forward) ZELK_TRY(predict_direction(forward_ref_, address, forward_vector(), false));
    // Forward must run first: with both directions, the backward prediction is averaged with what
    // forward has just written. Alone, it overwrites.
    if (backward) ZELK_TRY(predict_direction(backward_ref_, address, backward_vector(), forward));
    return ok();
}

// Where block b (Y0 to Y3, Cb, Cr) of the macroblock lies: its plane and offset.
struct Mpeg1BlockPlace {
    std::span<std::uint8_t> plane;
    std::size_t offset, pitch;
};

Mpeg1BlockPlace mpeg1_block_place(Mpeg1Picture& picture, std::uint32_t columns, std::uint32_t address,
                                  int b) {
    const std::size_t mb_x = address % columns, mb_y = address / columns;
    if (b < 4) {
        const std::size_t pitch = picture.luma_pitch;
        // Bit 0 of b moves right by 8 samples and bit 1 moves down by 8 rows, so block 3 starts at
        // 8 + 8 * pitch within the macroblock.
        const std::size_t offset = 16 * mb_y * pitch + 16 * mb_x + (b & 1) * 8 + (b >> 1) * 8 * pitch;
        return {picture.luma, offset, pitch};
    }
    const std::size_t pitch = picture.chroma_pitch;
    return {b == 4 ? std::span<std::uint8_t>(picture.blue) : std::span<std::uint8_t>(picture.red),
            8 * mb_y * pitch + 8 * mb_x, pitch};
}

Status Mpeg1SliceDecoder::intra_blocks(std::uint32_t address) {
    for (int b = 0; b < 6; ++b) {
        const bool luma = b < 4;
        const std::optional<int> size = read_vlc(luma ? tables_.dc_size_luma : tables_.dc_size_chroma, bits_);
        if (!size) return Error::bad_input("a damaged DC coefficient");
        int difference = 0;
        if (*size > 0) {
            const int raw = static_cast<int>(bits_.take(static_cast<unsigned>(*size)));
            // A leading 1 bit means a positive difference, a leading 0 a negative one. With size
            // 3, raw 5 stays 5, while raw 2 becomes 2 - 8 + 1 = -5.
            difference = (raw >> (*size - 1)) != 0 ? raw : raw - (1 << *size) + 1;
        }
        // The four luma blocks share predictor 0, each building on the one before. Cb uses 1 and
        // Cr uses 2.
        int& predictor = dc_[luma ? 0 : b - 3];
        predictor += difference;
        block_.fill(0);
        // DC is scaled by the matrix alone, without the quantiser. With the default matrix's 8, a
        // predictor of 128 gives 1024. It is set before the other coefficients are read into the
        // same block.
        block_[0] = static_cast<std::int16_t>(predictor * d_.intra_matrix[0]);
        ZELK_TRY(decode_block_coefficients(bits_, tables_, block_, d_.intra_matrix, quantiser_value_, true));
        const Mpeg1BlockPlace place = mpeg1_block_place(target_, d_.columns, address, b);
        ZELK_TRY(inverse_dct_block(block_, place.plane, place.offset, place.pitch, false));
    }
    return ok();
}

Status Mpeg1SliceDecoder::coded_blocks(std::uint32_t address, std::uint32_t pattern) {
    for (int b = 0; b < 6; ++b) {
        // Bit 32 stands for Y0 and bit 1 for Cr, so pattern 60 codes the four luma blocks alone.
        // Blocks without a bit keep the plain prediction.
        if ((pattern & (32u >> b)) == 0) continue;
        block_.fill(0);
        ZELK_TRY(
            decode_block_coefficients(bits_, tables_, block_, d_.non_intra_matrix, quantiser_value_, false));
        const Mpeg1BlockPlace place = mpeg1_block_place(target_, d_.columns, address, b);
        ZELK_TRY(inverse_dct_block(block_, place.plane, place.offset, place.pitch, true));
    }
    return ok();
}

// Reads the fields in stream order: type, quantiser, forward vector, backward vector, pattern,
// blocks. Moving any of these reads would put the bit position out of step.
Status Mpeg1SliceDecoder::macroblock(std::uint32_t address) {
    const MacroblockKind kind = ZELK_TRY(macroblock_kind());
    if (kind.quantiser) quantiser_value_ = static_cast<int>(2 * bits_.take(5));
    if (kind.forward) {
        ZELK_TRY(read_motion(predictors_[0], d_.forward_code));
        ZELK_TRY(read_motion(predictors_[1], d_.forward_code));
    }
    if (kind.backward) {
        ZELK_TRY(read_motion(predictors_[2], d_.backward_code));
        ZELK_TRY(read_motion(predictors_[3], d_.backward_code));
    }
    bool forward = kind.forward;
    // A P macroblock with no vector still predicts from the same place in the forward reference,
    // and the next vector is then coded against zero.
    if (d_.picture_type == Mpeg1PictureType::predicted && !kind.intra && !forward) {
        forward = true;  // the zero vector
        predictors_[0] = predictors_[1] = 0;
    }
    d_.intra_map[address] = kind.intra ? 1 : 0;
    last_forward_ = forward;
    last_backward_ = kind.backward;
    last_intra_ = kind.intra;
    if (kind.intra) {
        // Motion prediction restarts after an intra macroblock, just as DC prediction restarts
        // after any other kind.
        predictors_[0] = predictors_[1] = predictors_[2] = predictors_[3] = 0;
        return intra_blocks(address);
    }
    reset_dc();
    // Prediction must be in the target before coded_blocks adds residuals to it.
    ZELK_TRY(predict(address, forward, kind.backward));
    std::uint32_t pattern = 0;
    if (kind.pattern) {
        const std::optional<int> code = read_vlc(tables_.block_pattern, bits_);
        if (!code) return Error::bad_input("a damaged coded block pattern");
        pattern = static_cast<std::uint32_t>(*code);
    }
    return coded_blocks(address, pattern);
}

// Reads no bits. In a P picture it copies the same place from the forward reference; in a B
// picture it repeats the last directions with the predictors unchanged.
Status Mpeg1SliceDecoder::skipped_macroblock(std::uint32_t address) {
    d_.intra_map[address] = 0;
    reset_dc();
    if (d_.picture_type == Mpeg1PictureType::predicted) {
        predictors_[0] = predictors_[1] = 0;
        return predict(address, true, false);
    }
    return predict(address, last_forward_, last_backward_);
}

Result<std::uint64_t> Mpeg1SliceDecoder::run(std::uint32_t row) {
    ZELK_TRY(read_header());
    const std::uint32_t first = ZELK_TRY(address_increment("a damaged first macroblock address"));
    if (first == 0) return Error::bad_input("a damaged first macroblock address");
    // The first increment counts from the left edge of the row, so 1 means column 0. The row
    // itself must lie below d_.rows, as the address is built from it.
    if (first - 1 >= d_.columns) return Error::bad_input("a slice starting past the picture's right edge");
    const std::uint32_t last = d_.columns * d_.rows - 1;
    std::uint32_t address = row * d_.columns + first - 1;
    for (;;) {
        ZELK_TRY(macroblock(address));
        // A short overrun is let through here because both ways of ending the slice reject any
        // overrun; this stops a long one early.
        if (bits_.bits_left() < -64) return Error::bad_input("a slice read far past its end");
        if (address == last) {
            const std::int64_t left = bits_.bits_left();
            // After the picture's last macroblock only zeros may follow. Up to 23 bits are looked
            // at, or fewer when less data is left, and they are not counted in the returned
            // position.
            if (left < 0 || bits_.peek(static_cast<unsigned>(std::min<std::int64_t>(left, 23))) != 0)
                return Error::bad_input("a slice that does not end with the picture");
            return bits_.position();
        }
        const std::uint32_t increment = ZELK_TRY(address_increment("a damaged macroblock address"));
        if (increment == 0) {
            ZELK_TRY(end_at_start_code());
            return bits_.position();
        }
        // The address is below last at this point, so the unsigned subtraction cannot wrap.
        if (increment > last - address) return Error::bad_input("a damaged macroblock address");
        if (increment > 1) {
            if (d_.picture_type == Mpeg1PictureType::intra)
                return Error::bad_input("a macroblock passed over in an I picture");
            if (d_.picture_type == Mpeg1PictureType::bidirectional && last_intra_)
                return Error::bad_input("a macroblock passed over after an intra one");
            // Skipped macroblocks are filled before the next one is read, while the state is still
            // that of the one before the gap. From address 10, an increment of 3 fills 11 and 12
            // and then decodes 13.
            for (std::uint32_t skipped = address + 1; skipped < address + increment; ++skipped)
                ZELK_TRY(skipped_macroblock(skipped));
        }
        address += increment;
    }
}

}  // namespace

Result<std::uint64_t> decode_mpeg1_slice(Mpeg1Decoder& decoder, std::span<const std::uint8_t> data,
                                         std::uint32_t row) {
    Mpeg1SliceDecoder slice(decoder, data);
    return slice.run(row);
}

}  // namespace zelk::film
