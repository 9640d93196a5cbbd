// MPEG-1 video (ISO/IEC 11172-2) one packet at a time: each packet normally one picture with
// its headers, at most one picture back a call in display order, the last I or P picture given
// at the final empty packet. I, P and B pictures, half-sample motion, loaded quantiser
// matrices and skipped macroblocks; MPEG-2 sequences are refused and D pictures passed over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/core/film/mpeg1_blocks.hpp"
#include "zelk/core/film/mpeg1_tables.hpp"

namespace zelk::film {

inline constexpr std::uint32_t mpeg1_largest_side = 2048;

// Planes that cover whole macroblocks; the picture proper is their top-left width x height.
struct Mpeg1Picture {
    std::vector<std::uint8_t> luma, blue, red;
    std::uint32_t width = 0, height = 0;
    std::size_t luma_pitch = 0, chroma_pitch = 0;
};

// A decoded picture as a view of the decoder's slot, valid until its next call.
struct Mpeg1PictureView {
    std::span<const std::uint8_t> luma, blue, red;
    std::uint32_t width = 0, height = 0;
    std::size_t luma_pitch = 0, chroma_pitch = 0;
};

enum class Mpeg1PictureType : std::uint8_t { none, intra, predicted, bidirectional };

// Where a motion direction comes from in a picture header.
struct MotionCode {
    bool full_pel = false;
    unsigned f_code = 1;  // 1 to 7; 0 in the stream is taken as 1
};

// The slot of the mid-grey picture that stands in for a missing reference.
inline constexpr int grey_slot = 3;
inline constexpr int no_slot = -1;

struct Mpeg1Decoder {
    Mpeg1Tables tables;
    bool sequence_seen = false;
    QuantiserMatrix intra_matrix{}, non_intra_matrix{};
    std::uint32_t width = 0, height = 0;
    std::uint32_t columns = 0, rows = 0;  // macroblocks
    // 0 and 1 the I and P pictures in turn, 2 the B pictures, 3 mid-grey.
    std::array<Mpeg1Picture, 4> slots;
    std::uint32_t allocated_width = 0, allocated_height = 0;
    int forward = no_slot, backward = no_slot, current = no_slot;
    std::vector<std::uint8_t> intra_map;  // one a macroblock: 1 where it was intra
    Mpeg1PictureType picture_type = Mpeg1PictureType::none;
    MotionCode forward_code, backward_code;
    bool picture_pending = false;  // a header read, its first slice not yet come
    bool reference_point = false;  // a sequence header, a group or an I picture seen
    bool closed_group = false;
};

// The code tables built and nothing decoded yet; no slots until the first picture.
Mpeg1Decoder new_mpeg1_decoder();

// Decodes one packet (empty, or exactly a sequence end code: the end of the film). Gives the
// picture now due in display order, none, or the message that passed the packet over.
Result<std::optional<Mpeg1PictureView>> decode_mpeg1_picture(Mpeg1Decoder& decoder,
                                                             std::span<const std::uint8_t> packet);

}  // namespace zelk::film
