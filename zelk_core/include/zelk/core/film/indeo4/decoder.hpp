// The Indeo Video 4 (IV41) decoder of a film: its state, the picture header and frame kinds,
// the buffer switching, the picture layout and the decoded planes as 8-bit samples (a full-size
// luma plane and two chroma planes a quarter as wide and high).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "zelk/core/film/indeo4/band.hpp"
#include "zelk/core/film/indeo4/bits.hpp"
#include "zelk/core/film/indeo4/code_books.hpp"

namespace zelk::film::indeo4 {

// The luma plane, then the bitstream's plane 2 (blue difference), then its plane 1 (red
// difference), each with rows of exactly its width.
struct Indeo4Picture {
    std::vector<std::uint8_t> luma, blue, red;
    std::uint32_t width = 0, height = 0;
    std::uint32_t chroma_width = 0, chroma_height = 0;
};

struct Indeo4Layout {
    std::uint32_t width = 0, height = 0, tile_width = 0, tile_height = 0;
    friend bool operator==(const Indeo4Layout&, const Indeo4Layout&) = default;
};

inline constexpr std::uint32_t largest_indeo4_side = 2048;

struct Indeo4Decoder {
    std::optional<Indeo4Layout> layout;
    std::array<Indeo4Band, 3> planes;  // 0 luma, 1 and 2 chroma, in bitstream order
    std::uint8_t current = 0, reference = 1, spare = 3;  // buffer 2 is never used
    std::array<bool, 4> damaged_buffers{};
    std::uint32_t frame_kind = 0, previous_kind = 0;
    CodeBookSet macroblock_books, block_books;
    CodeBookChoice macroblock_choice, block_choice;
    bool quant_delta = false;
    std::optional<Indeo4Picture> pending;
};

Indeo4Decoder new_indeo4_decoder();

using Indeo4Sink = std::function<void(const Indeo4Picture&)>;

// One packet (none: the player's last call, which gives nothing): its picture, if it has one,
// goes to the sink; a damaged packet gives none.
void decode_indeo4_packet(Indeo4Decoder& decoder, std::optional<std::span<const std::uint8_t>> packet,
                          const Indeo4Sink& sink);
// The frame in the bytes; at top level an intra frame may carry an inter picture behind it,
// kept back as the pending picture.
Indeo4Result<std::optional<Indeo4Picture>> decode_indeo4_frame(Indeo4Decoder& decoder,
                                                               std::span<const std::uint8_t> bytes, bool top_level);
// A new layout: every plane's buffers, tiles and band parameters dropped.
Indeo4Status plan_indeo4_picture(Indeo4Decoder& decoder, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t tile_width, std::uint32_t tile_height);
// The band's current buffer as 8-bit samples.
Indeo4Result<std::vector<std::uint8_t>> output_indeo4_plane(const Indeo4Band& band, std::uint8_t current);

}  // namespace zelk::film::indeo4
