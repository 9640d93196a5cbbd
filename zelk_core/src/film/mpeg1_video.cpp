/*
 * Decodes MPEG-1 video one packet at a time and gives pictures back in display order. Each packet
 * is scanned for start codes: headers outside a picture update the decoder, and the first slice
 * after a picture header settles whether that picture is decoded and into which slot. Slots 0 and
 * 1 take turns holding reference pictures, slot 2 takes bidirectional ones, and a grey slot stands
 * in for a missing reference. A new reference makes the one before it due, so output runs one
 * reference behind until an empty packet or a lone end code releases the last.
 */
#include "zelk/core/film/mpeg1_video.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "mpeg1_slice.hpp"

namespace zelk::film {
namespace {

constexpr std::uint8_t mpeg1_picture_start = 0x00, mpeg1_last_slice_start = 0xAF,
                       mpeg1_sequence_header_code = 0xB3, mpeg1_extension_code = 0xB5,
                       mpeg1_sequence_end_code = 0xB7, mpeg1_group_code = 0xB8;

// What the scan of one packet has met so far.
enum class Mpeg1PacketPlace : std::uint8_t { outside, picture, slices };

struct Mpeg1PacketState {
    Mpeg1PacketPlace place = Mpeg1PacketPlace::outside;
    bool passed_over = false;  // the packet's picture was passed over
    bool first_slice = false;  // its first slice came in this packet
};

Mpeg1PictureView mpeg1_view_of(const Mpeg1Picture& picture) {
    return {picture.luma,   picture.blue,       picture.red,         picture.width,
            picture.height, picture.luma_pitch, picture.chroma_pitch};
}

// Parses into locals and changes the decoder only after the last check, so a refused header leaves
// the earlier sequence in force. The slots keep their old size until the next picture header.
Status read_mpeg1_sequence_header(Mpeg1Decoder& d, std::span<const std::uint8_t> data) {
    MpegBits bits(data);
    const std::uint32_t width = bits.take(12), height = bits.take(12);
    if (width == 0 || height == 0) return Error::bad_input("a sequence header with no width or height");
    if (width > mpeg1_largest_side || height > mpeg1_largest_side)
        return Error::bad_input(fmt::format("a sequence header of {} x {} (more than {} a side)", width,
                                            height, mpeg1_largest_side));
    bits.skip(4 + 4 + 18);  // aspect ratio, picture rate, bit rate
    if (bits.take(1) != 1) return Error::bad_input("a sequence header without its marker bit");
    bits.skip(10 + 1);  // buffer size, constrained parameters
    // A header that sends no matrix goes back to these defaults; the matrices of an earlier header
    // are not carried over.
    QuantiserMatrix intra = mpeg1_default_intra_matrix, non_intra;
    non_intra.fill(16);
    bool zero = false;
    for (QuantiserMatrix* matrix : {&intra, &non_intra}) {
        if (bits.take(1) == 0) continue;
        for (std::size_t i = 0; i < 64; ++i) {
            const auto value = static_cast<std::uint16_t>(bits.take(8));
            zero = zero || value == 0;
            (*matrix)[mpeg1_zigzag[i]] = value;
        }
    }
    if (zero) return Error::bad_input("a quantiser matrix with a zero");
    // The first intra entry is 8 whatever was sent. The zero test comes before this, so a zero
    // sent in that place is still refused.
    intra[0] = 8;
    // Running out of data shows up only here, as a negative bit count. The fixed fields and both
    // matrix flags make 64 bits and each matrix 64 bytes, so the header ends on a byte boundary,
    // where the 00 00 01 of the next start code begins with 23 zero bits.
    if (bits.bits_left() < 0 || bits.peek(23) != 0) return Error::bad_input("a damaged sequence header");
    d.sequence_seen = true;
    d.intra_matrix = intra;
    d.non_intra_matrix = non_intra;
    d.width = width;
    d.height = height;
    // Sizes round up to whole macroblocks of 16 pixels: a height of 241 gives (241 + 15) / 16 = 16
    // rows, that is 256 stored lines.
    d.columns = (width + 15) / 16;
    d.rows = (height + 15) / 16;
    d.reference_point = true;
    return ok();
}

// Planes cover whole macroblocks, 16 luma and 8 chroma samples a side, while the slot's width and
// height keep the picture's true size. The grey slot is filled with 128 in all three planes, which
// is mid grey.
void allocate_mpeg1_slots(Mpeg1Decoder& d) {
    const std::size_t luma_pitch = std::size_t{d.columns} * 16, chroma_pitch = std::size_t{d.columns} * 8;
    for (std::size_t i = 0; i < d.slots.size(); ++i) {
        Mpeg1Picture& slot = d.slots[i];
        const std::uint8_t fill = i == grey_slot ? 128 : 0;
        slot.luma.assign(luma_pitch * d.rows * 16, fill);
        slot.blue.assign(chroma_pitch * d.rows * 8, fill);
        slot.red.assign(chroma_pitch * d.rows * 8, fill);
        slot.width = d.width;
        slot.height = d.height;
        slot.luma_pitch = luma_pitch;
        slot.chroma_pitch = chroma_pitch;
    }
    d.intra_map.assign(std::size_t{d.columns} * d.rows, 0);
    d.allocated_width = d.width;
    d.allocated_height = d.height;
    // The planes have just been refilled, so no slot index may go on naming a picture of the old
    // size.
    d.forward = d.backward = d.current = no_slot;
}

void read_mpeg1_picture_header(Mpeg1Decoder& d, std::span<const std::uint8_t> data) {
    // A repeated sequence header of the same size must not drop the references, so slots are
    // rebuilt only when the size differs from the allocated one.
    if (d.width != d.allocated_width || d.height != d.allocated_height) allocate_mpeg1_slots(d);
    MpegBits bits(data);
    bits.skip(10);  // temporal reference
    switch (bits.take(3)) {
        case 1:
            d.picture_type = Mpeg1PictureType::intra;
            break;
        case 2:
            d.picture_type = Mpeg1PictureType::predicted;
            break;
        case 3:
            d.picture_type = Mpeg1PictureType::bidirectional;
            break;
        default:
            d.picture_type = Mpeg1PictureType::none;
            break;
    }
    // The full-pel flag comes before the 3-bit code in the stream. A code of 0 is raised to 1, the
    // lowest value the decoder is given.
    auto motion_code = [&bits] {
        MotionCode code;
        code.full_pel = bits.take(1) != 0;
        code.f_code = std::max(1u, bits.take(3));
        return code;
    };
    if (d.picture_type == Mpeg1PictureType::predicted || d.picture_type == Mpeg1PictureType::bidirectional) {
        bits.skip(16);  // buffer delay
        d.forward_code = motion_code();
        if (d.picture_type == Mpeg1PictureType::bidirectional) d.backward_code = motion_code();
    }
    // Stays set until a slice starts the picture, so the choice of slots is made once for all its
    // slices.
    d.picture_pending = true;
}

// The decisions at a pending picture's first slice: false when the picture is passed over.
Result<bool> start_mpeg1_picture(Mpeg1Decoder& d, std::size_t packet_size) {
    const Mpeg1PictureType type = d.picture_type;
    if (type == Mpeg1PictureType::none) return false;
    // Without a forward reference a bidirectional picture is decoded only in a closed group, with
    // grey in its place.
    if (type == Mpeg1PictureType::bidirectional && d.forward == no_slot && !d.closed_group) return false;
    // A predicted picture with no reference before it needs a sequence header, group header or
    // intra picture to have been met; it then predicts from grey.
    if (type == Mpeg1PictureType::predicted && d.backward == no_slot && !d.reference_point) return false;
    if (type == Mpeg1PictureType::intra) d.reference_point = true;
    const bool previous_held = d.backward != no_slot;
    // One byte is asked for every 48 macroblocks: 22 x 18 = 396 of them give 396 * 11 / 528 = 8
    // bytes. The test precedes the slot changes, so a refused packet leaves the references alone.
    if (packet_size < std::size_t{d.columns} * d.rows * 11 / 528)
        return Error::bad_input("a packet too small for a picture");
    if (type == Mpeg1PictureType::bidirectional) {
        d.current = 2;
        if (d.forward == no_slot) d.forward = grey_slot;
    } else {
        // The new reference takes whichever of slots 0 and 1 the previous one does not hold, as
        // that one becomes its forward reference and is read while this one is written.
        const int slot = previous_held && d.backward == 0 ? 1 : 0;
        d.forward = previous_held ? d.backward : no_slot;
        if (type == Mpeg1PictureType::predicted && !previous_held) d.forward = grey_slot;
        d.backward = slot;
        d.current = slot;
    }
    d.picture_pending = false;
    // The map describes one picture only, so marks from the last one must go.
    std::fill(d.intra_map.begin(), d.intra_map.end(), 0);
    return true;
}

// A slice at `at` (its start code's first byte): gives where the scan goes on.
Result<std::size_t> read_mpeg1_slice(Mpeg1Decoder& d, std::span<const std::uint8_t> packet, std::size_t at,
                                     Mpeg1PacketState& state) {
    const std::span<const std::uint8_t> data = packet.subspan(at + 4);
    if (data.size() < 2) return Error::bad_input("a slice of less than two bytes");
    // Start codes 0x01 to 0xAF number the rows from 1, so code 0x01 is row 0.
    const std::uint32_t row = packet[at + 3] - 1u;
    if (row >= d.rows) return Error::bad_input(fmt::format("a slice below the picture (row {})", row));
    if (d.picture_pending) {
        const bool started = ZELK_TRY(start_mpeg1_picture(d, packet.size()));
        // The picture stays pending when passed over, so its other slices in this packet come
        // through here and are skipped too.
        if (!started) {
            state.passed_over = true;
            return at + 4;
        }
        state.first_slice = true;
    }
    if (d.current == no_slot) return Error::bad_input("a slice without a picture to decode it into");
    state.place = Mpeg1PacketPlace::slices;
    // The result counts bits. After 17 bits the scan goes on at byte (17 - 1) / 8 = 2 of the data,
    // and 0 bits count as 1 to keep the subtraction from wrapping.
    const std::uint64_t read = ZELK_TRY(decode_mpeg1_slice(d, data, row));
    // On from the byte that holds the slice's last bit.
    return at + 4 + static_cast<std::size_t>((std::max<std::uint64_t>(read, 1) - 1) / 8);
}

// The picture now due once the packet is read, in display order.
std::optional<Mpeg1PictureView> mpeg1_picture_due(Mpeg1Decoder& d, const Mpeg1PacketState& state) {
    std::optional<Mpeg1PictureView> due;
    if (!state.passed_over && state.first_slice && d.current != no_slot) {
        // Bidirectional pictures are shown at once, others release the reference before them.
        // Packets in the order I1 P4 B2 B3 P7 give nothing, I1, B2, B3, P4. Grey is never given
        // out.
        if (d.picture_type == Mpeg1PictureType::bidirectional) {
            due = mpeg1_view_of(d.slots[static_cast<std::size_t>(d.current)]);
        } else if (d.forward != no_slot && d.forward != grey_slot) {
            due = mpeg1_view_of(d.slots[static_cast<std::size_t>(d.forward)]);
        }
    }
    d.current = no_slot;
    return due;
}

Result<std::optional<Mpeg1PictureView>> scan_mpeg1_packet(Mpeg1Decoder& d,
                                                          std::span<const std::uint8_t> packet) {
    Mpeg1PacketState state;
    std::size_t at = 0;
    // Four bytes must remain, since the code byte at `at + 3` is read along with the prefix.
    while (at + 3 < packet.size()) {
        if (packet[at] != 0 || packet[at + 1] != 0 || packet[at + 2] != 1) {
            ++at;
            continue;
        }
        const std::uint8_t code = packet[at + 3];
        const std::span<const std::uint8_t> after = packet.subspan(at + 4);
        if (code >= 0x01 && code <= mpeg1_last_slice_start) {
            // Slices ahead of the packet's picture header belong to no known picture and are
            // stepped over.
            if (state.place == Mpeg1PacketPlace::outside) {
                at += 4;
                continue;
            }
            at = ZELK_TRY(read_mpeg1_slice(d, packet, at, state));
            continue;
        }
        if (code == mpeg1_picture_start) {
            // Only the first picture header in a packet counts; after it, everything but slices is
            // ignored.
            if (state.place == Mpeg1PacketPlace::outside) {
                if (!d.sequence_seen) return Error::bad_input("a picture before any sequence header");
                read_mpeg1_picture_header(d, after);
                state.place = Mpeg1PacketPlace::picture;
            }
        } else if (state.place == Mpeg1PacketPlace::outside) {
            if (code == mpeg1_group_code) {
                // The flag follows a 25-bit time code, which puts it in the second-highest bit of
                // the fourth byte.
                d.closed_group = after.size() > 3 && (after[3] & 0x40) != 0;
                d.reference_point = true;
            } else if (code == mpeg1_extension_code) {
                // Extension number 1 is the sequence extension, which MPEG-1 streams do not have.
                if (!after.empty() && after[0] >> 4 == 1)
                    return Error::bad_input("an MPEG-2 sequence, which is not decoded");
            } else if (code == mpeg1_sequence_header_code) {
                ZELK_TRY(read_mpeg1_sequence_header(d, after));
            }
        }
        at += 4;
    }
    return mpeg1_picture_due(d, state);
}

}  // namespace

Mpeg1Decoder new_mpeg1_decoder() {
    Mpeg1Decoder decoder;
    decoder.tables = build_mpeg1_tables();
    decoder.intra_matrix = mpeg1_default_intra_matrix;
    decoder.non_intra_matrix.fill(16);
    return decoder;
}

Result<std::optional<Mpeg1PictureView>> decode_mpeg1_picture(Mpeg1Decoder& decoder,
                                                             std::span<const std::uint8_t> packet) {
    constexpr std::uint8_t end_code[] = {0, 0, 1, mpeg1_sequence_end_code};
    if (packet.empty() ||
        std::equal(packet.begin(), packet.end(), std::begin(end_code), std::end(end_code))) {
        // Giving the held picture out also clears it, so a second flush returns nothing.
        if (decoder.backward == no_slot) return std::optional<Mpeg1PictureView>{};
        const int held = decoder.backward;
        decoder.backward = no_slot;
        return std::optional<Mpeg1PictureView>(mpeg1_view_of(decoder.slots[static_cast<std::size_t>(held)]));
    }
    auto result = scan_mpeg1_packet(decoder, packet);
    decoder.picture_type = Mpeg1PictureType::none;
    // An error leaves the scan before it clears the current slot, so that is done here.
    if (!result) decoder.current = no_slot;
    return result;
}

}  // namespace zelk::film
