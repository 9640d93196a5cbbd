/*
 * Reads the size fields of a PCX header, fits a picture to the room requested for it, and decodes
 * run-length coded 24-bit data into 4-byte pixels. The decoder writes each row one colour plane at
 * a time and then clears the fourth byte of its pixels. Data that ends early is continued with
 * zeros, while a pixel outside the buffer makes the whole call fail.
 */
#include "zelk/core/gfx/pcx.hpp"

#include <algorithm>

namespace zelk::gfx {

namespace {
std::uint16_t u16_at(const PcxHeader& header, std::size_t at) {
    return static_cast<std::uint16_t>(header[at] | header[at + 1] << 8);
}
}  // namespace

PcxHeaderFields pcx_header_fields(const PcxHeader& header) {
    PcxHeaderFields fields;
    // The header gives the first and last column, both included, so 0 and 639 make 640. The sum is
    // cut to 16 bits: 0 and 65535 make 0.
    fields.width = static_cast<std::uint16_t>(u16_at(header, 8) - u16_at(header, 4) + 1);
    fields.height = static_cast<std::uint16_t>(u16_at(header, 10) - u16_at(header, 6) + 1);
    fields.planes = header[65];
    fields.line_length = u16_at(header, 66);
    return fields;
}

PictureDescription pcx_geometry(const PcxHeaderFields& fields, const PictureRequest& request) {
    PictureDescription description;
    description.width = std::min({fields.width, request.room_width, largest_picture_width});
    description.height = std::min({fields.height, request.room_height, largest_picture_height});
    description.bits = (request.kind_word & kind_8bit) != 0 ? 8 : 32;
    const std::uint32_t bytes = description.bits / 8;
    // Negative codes choose a pitch from the largest width, the room's width or the picture's own
    // width; any other value is itself the pitch in bytes.
    switch (request.pitch_code) {
        case -1: description.pitch = largest_picture_width * bytes; break;
        case -2: description.pitch = request.room_width * bytes; break;
        case -3: description.pitch = description.width * bytes; break;
        default: description.pitch = static_cast<std::uint32_t>(request.pitch_code); break;
    }
    description.buffer = request.buffer;
    // The bytes from the end of one row to the start of the next. A 32-bit picture 100 wide in a
    // room of 128 with code -2 has 512 - 400 = 112.
    description.row_gap = description.pitch - description.width * bytes;
    return description;
}

PaletteColours palette_colours(const RawPalette& raw) {
    PaletteColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = std::uint32_t{raw[3 * i]} << 16 | std::uint32_t{raw[3 * i + 1]} << 8 | raw[3 * i + 2];
    }
    return colours;
}

Result<Pcx24Outcome> pcx(std::span<const std::uint8_t> data, const Pcx24Layout& layout,
                         std::span<std::uint8_t> buffer) {
    if (layout.width == 0 || layout.height == 0) return Pcx24Outcome::Nothing;
    std::size_t read_at = 0;
    // Repeats left of the current run. It lives outside the loops because a run may go on past the
    // end of a plane or a row.
    std::uint32_t counter = 0;
    std::uint8_t value = 0;
    bool dropped = false;
    bool stopped = false;
    // Stores one byte where it lies inside the buffer; offsets are 64-bit, so nothing wraps.
    auto store = [&](std::uint64_t at, std::uint8_t byte) {
        if (at < buffer.size()) {
            buffer[at] = byte;
        } else {
            dropped = true;
        }
    };
    auto next_value = [&]() {
        if (counter == 0) {
            // A store outside the buffer ends the decoding only when the next run is due, so the
            // current run is still finished and its bytes that fit are written.
            if (dropped) {
                stopped = true;
                return;
            }
            if (read_at >= data.size()) {
                value = 0;
                counter = 1;
            } else if (const std::uint8_t byte = data[read_at++]; byte < 0xC0) {
                value = byte;
                counter = 1;
            } else {
                // The low six bits are the count: 0xC5 0x10 gives five bytes of 0x10. A count of 0
                // is taken as 1, which also keeps the subtraction below from wrapping.
                counter = std::max<std::uint32_t>(byte - 0xC0u, 1);
                value = read_at < data.size() ? data[read_at++] : 0;
            }
        }
        counter -= 1;
    };
    for (std::uint32_t row = 0; row < layout.height && !stopped; ++row) {
        const std::uint64_t row_start = std::uint64_t{row} * layout.pitch;
        // Only the value is reset, not the counter: a run that crosses into a new row uses up its
        // remaining count as zeros, while one that crosses planes within a row keeps its value.
        value = 0;
        // Planes come red, green, blue; in the pixel word they sit at bytes 2, 1, 0.
        for (int plane = 0; plane < 3 && !stopped; ++plane) {
            for (std::uint32_t k = 0; k < layout.line_length; ++k) {
                // Bytes past the width are padding, decoded to keep the place in the data but not
                // stored.
                if (k >= layout.width && read_at >= data.size()) {
                    // Past the width with the data gone every later run is one zero, stored
                    // nowhere: count the rest of the plane down at once, so the work after the
                    // end of the data is bounded by the width.
                    const std::uint32_t rest = layout.line_length - k;
                    // These three cases leave the state that single calls of next_value would: the
                    // run covers the rest, or the next run would stop the decoding, or the last
                    // zero has been used up.
                    if (counter >= rest) {
                        counter -= rest;
                    } else if (dropped) {
                        stopped = true;
                    } else {
                        counter = 0;
                        value = 0;
                    }
                    break;
                }
                next_value();
                if (stopped) break;
                if (k < layout.width) store(row_start + 4ull * k + static_cast<unsigned>(2 - plane), value);
            }
        }
        if (stopped) break;
        // The planes fill bytes 0 to 2 only, so the top byte is cleared separately.
        for (std::uint32_t k = 0; k < layout.width; ++k) store(row_start + 4ull * k + 3, 0);
    }
    if (dropped) return Error::bad_input(std::string(pixel_past_buffer));
    return Pcx24Outcome::Decoded;
}

}  // namespace zelk::gfx
