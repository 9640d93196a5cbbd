// The PCX picture format as the game reads it: header fields, the picture geometry worked out
// from them and the caller's room, the palette, and the two run-length decoders (one plane of
// palette indices, three planes of red, green and blue).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::size_t pcx_header_size = 128;
inline constexpr std::size_t pcx_palette_size = 768;
// The largest picture any buffer holds; pictures are cut to it.
inline constexpr std::uint32_t largest_picture_width = 800;
inline constexpr std::uint32_t largest_picture_height = 600;

// Kind-word depth codes (bits 8-11) of decoded pictures.
inline constexpr std::uint32_t kind_8bit = 0x100;
inline constexpr std::uint32_t kind_32bit = 0x800;

using PcxHeader = std::array<std::uint8_t, pcx_header_size>;
using RawPalette = std::array<std::uint8_t, pcx_palette_size>;
using PaletteColours = std::array<std::uint32_t, 256>;

// The fields of a PCX header that the loaders use. Sizes wrap in 16 bits.
struct PcxHeaderFields {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t planes = 0;       // byte 65
    std::uint32_t line_length = 0;  // bytes of one plane of one row
};

PcxHeaderFields pcx_header_fields(const PcxHeader& header);

// What drawing code reads after a load. The row gap is pitch - width x bytes a pixel, wrapping
// in 32 bits; read it as signed.
struct PictureDescription {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t pitch = 0;
    std::uint32_t buffer = 0;
    std::uint32_t row_gap = 0;
    friend bool operator==(const PictureDescription&, const PictureDescription&) = default;
};

// The caller's wishes for a load: kind word, room (largest wanted picture), pitch code, buffer.
struct PictureRequest {
    std::uint32_t kind_word = kind_32bit;
    std::uint32_t room_width = largest_picture_width;
    std::uint32_t room_height = largest_picture_height;
    std::int32_t pitch_code = -1;
    std::uint32_t buffer = 1;
};

// The picture's size is cut to the room and the largest picture, never scaled. Pitch codes:
// -1 a full row of the largest picture, -2 the room's width, -3 the picture's width, any other
// value that many bytes.
PictureDescription pcx_geometry(const PcxHeaderFields& fields, const PictureRequest& request);

// 0x00RRGGBB words from 768 bytes of red, green, blue.
PaletteColours palette_colours(const RawPalette& raw);

// One-plane run-length decoding. next() gives the next input byte, or -1 when none is left;
// once it has given -1 it is not called again. put(value) takes each decoded value whose column
// lies below the width; row_end() runs after each row. The run counter is tested for zero only,
// so a count byte of exactly 0xC0 leaves a run that never ends: its value fills every later pixel.
// Once the input has ended, the columns past the width only count the run down, so the work
// after the end is bounded by the width rather than the bytes a line claims. A put that also takes
// a count, put(value, n), is given a run's pixels of a row at once, as n calls of put(value).
template <typename Next, typename Put, typename RowEnd>
void decode_pcx_8bit(std::uint32_t width, std::uint32_t height, std::uint32_t line_length, Next&& next,
                     Put&& put, RowEnd&& row_end) {
    std::uint32_t counter = 0;
    std::uint8_t value = 0;
    bool ended = false;
    const std::uint32_t columns = line_length == 0 ? 1 : line_length;
    const auto next_byte = [&]() -> int {
        if (ended) return -1;
        const int byte = next();
        ended = byte < 0;
        return byte;
    };
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < columns; ++column) {
            if (ended && column >= width) {
                // Every later run is one zero: skip to the row's end as the decoding would.
                const std::uint32_t rest = columns - column;
                if (counter < rest) value = 0;
                counter = counter > rest ? counter - rest : 0;
                break;
            }
            if (counter == 0) {
                const int byte = next_byte();
                if (byte < 0) {
                    value = 0;
                    counter = 1;
                } else if (byte < 0xC0) {
                    value = static_cast<std::uint8_t>(byte);
                    counter = 1;
                } else {
                    const int repeated = next_byte();
                    value = repeated < 0 ? 0 : static_cast<std::uint8_t>(repeated);
                    counter = static_cast<std::uint32_t>(byte - 0xC0);
                }
            }
            // The columns the run covers before the next byte is read (a count of 0 goes on past
            // every row), as far as the row's end, and once the input has ended only as far as
            // the width, where the skip above takes over.
            std::uint64_t covered = counter == 0 ? std::uint64_t{1} << 32 : counter;
            covered = std::min<std::uint64_t>(covered, columns - column);
            if (ended) covered = column < width ? std::min<std::uint64_t>(covered, width - column) : 1;
            const auto run = static_cast<std::uint32_t>(covered);
            if (column < width) {
                const std::uint32_t shown = std::min(run, width - column);
                if constexpr (std::is_invocable_v<Put&, std::uint8_t, std::uint32_t>) {
                    put(value, shown);
                } else {
                    for (std::uint32_t k = 0; k < shown; ++k) put(value);
                }
            }
            counter -= run;
            column += run - 1;
        }
        row_end();
    }
}

// Layout of a three-plane picture for the 24-bit decoder.
struct Pcx24Layout {
    std::uint32_t line_length = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pitch = 0;
};

enum class Pcx24Outcome : std::uint8_t { Decoded, Nothing };

inline constexpr std::string_view pixel_past_buffer = "a decoded pixel past the picture buffer";

// Decodes three-plane run-length data into 32-bit pixels (blue, green, red, 0) at row r x pitch.
// A count byte of 0xC0 counts as one; the value resets to 0 at each row's start. A byte that
// would land past the buffer is dropped, decoding stops at the next input byte, and the result
// is "a decoded pixel past the picture buffer".
Result<Pcx24Outcome> pcx(std::span<const std::uint8_t> data, const Pcx24Layout& layout,
                         std::span<std::uint8_t> buffer);

}  // namespace zelk::gfx
