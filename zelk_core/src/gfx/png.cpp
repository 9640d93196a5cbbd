/*
 * Reads PNG files held in memory, by two routes. In the general one, png_chunks finds where the
 * header, palette and picture data lie, png_inflate expands the data, and png_unfilter turns the
 * inflated rows into packed pixels. decode_icon_png goes from file to pixels by itself for a
 * picture of one fixed size, sharing png_unfilter and the byte helpers. The general route reports
 * damage as an Error, the icon route as an empty optional.
 */
#include "zelk/core/gfx/png.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace zelk::gfx {

namespace {
std::uint32_t big_endian_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

bool type_is(std::span<const std::uint8_t> file, std::size_t at, const char* type) {
    return std::memcmp(file.data() + at, type, 4) == 0;
}

Error refusal(const char* text) { return Error::bad_input(text); }
}  // namespace

std::optional<std::uint32_t> png_bytes_per_pixel(std::uint32_t colour_type) {
    switch (colour_type) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return std::nullopt;
    }
}

// An empty optional means the signature does not match; an Error means a file too short to hold
// one, or one that breaks a rule further on. Success needs an IEND chunk but not a header or data,
// so callers must check the has_ flags.
Result<std::optional<PngChunks>> png_chunks(std::span<const std::uint8_t> file) {
    if (file.size() < png_signature.size()) return refusal("a PNG file shorter than its signature");
    if (!std::equal(png_signature.begin(), png_signature.end(), file.begin())) {
        return std::optional<PngChunks>{};
    }
    PngChunks found;
    // Offsets are 64 bits wide, so adding a 32-bit chunk length cannot wrap round and slip past
    // the size checks.
    std::uint64_t at = png_signature.size();
    for (;;) {
        // Length and type must be there, and the data must start and end inside the file.
        if (at + 8 > file.size()) return refusal("a PNG chunk past the end of the file");
        const std::uint64_t length = big_endian_u32(file, at);
        const std::uint64_t data = at + 8;
        if (data + length > file.size()) return refusal("a PNG chunk past the end of the file");
        if (type_is(file, at + 4, "IHDR")) {
            if (length < 11 || found.has_data) return refusal("a PNG header out of place");
            if (file[data + 8] != 8) return refusal("a PNG bit depth other than 8");
            found.has_header = true;
            found.width = big_endian_u32(file, data);
            found.height = big_endian_u32(file, data + 4);
            found.colour_type = file[data + 9] & 7u;
            found.byte10 = file[data + 10];
        } else if (type_is(file, at + 4, "PLTE")) {
            found.has_palette = true;
            found.palette_offset = data;
        } else if (type_is(file, at + 4, "IDAT")) {
            // PngChunks holds a single data range, so data split over several IDAT chunks is
            // refused here; decode_icon_png joins such pieces instead.
            if (found.has_data || !found.has_header) {
                return refusal("more than one PNG data chunk, or one before the header");
            }
            found.has_data = true;
            found.data_offset = data;
            found.data_length = length;
        } else if (type_is(file, at + 4, "IEND")) {
            // Tests for 256 entries of 3 bytes, whatever length the PLTE chunk gave, so a lookup
            // by a one-byte index stays inside the file.
            if (found.has_palette && found.palette_offset + 768 > file.size()) {
                return refusal("a PNG palette past the end of the file");
            }
            return std::optional<PngChunks>{found};
        }
        at = data + length + 4;  // past the CRC, which is not checked
    }
}

// Makes one inflate call into a buffer the caller has sized. A stream that ends early succeeds and
// leaves the tail of out unwritten; one with more to give succeeds once out is full. Input that
// runs out before either point is refused.
Status png_inflate(std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return refusal("PNG data that does not inflate cleanly");
    // Pictures whose check value is wrong are taken, as they always were.
    inflateValidate(&stream, 0);
    // zlib counts in 32 bits: feed at most what it can count, which every picture fits.
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), UINT32_MAX));
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size(), UINT32_MAX));
    const int status = inflate(&stream, Z_NO_FLUSH);
    const bool full = stream.avail_out == 0;
    inflateEnd(&stream);
    if (status == Z_STREAM_END) return ok();
    if (full && (status == Z_OK || status == Z_BUF_ERROR)) return ok();
    return refusal("PNG data that does not inflate cleanly");
}

namespace {
std::uint8_t paeth(int left, int above, int upper_left) {
    const int guess = left + above - upper_left;
    const int to_left = std::abs(guess - left);
    const int to_above = std::abs(guess - above);
    const int to_upper_left = std::abs(guess - upper_left);
    // Ties go to left, then above, so the order of these tests matters. Left 10, above 20 and
    // upper left 12 give a guess of 18 and distances 8, 2 and 6, so above is returned.
    if (to_left <= to_above && to_left <= to_upper_left) return static_cast<std::uint8_t>(left);
    if (to_above <= to_upper_left) return static_cast<std::uint8_t>(above);
    return static_cast<std::uint8_t>(upper_left);
}
}  // namespace

// Undoes the filters in place and squeezes out the filter bytes, leaving the pixels in the first
// row_bytes x row_count bytes. prior_row is the unfiltered row above the first one, for a picture
// handled in strips; where it is empty or short, zeros stand in.
Status png_unfilter(std::span<std::uint8_t> rows, std::size_t row_bytes, std::size_t row_count,
                    std::size_t bytes_per_pixel, std::span<const std::uint8_t> prior_row) {
    std::size_t needed = 0;
    if (__builtin_mul_overflow(row_bytes + 1, row_count, &needed) || rows.size() < needed) {
        return refusal("PNG rows past their buffer");
    }
    const std::size_t p = bytes_per_pixel;
    for (std::size_t i = 0; i < row_count; ++i) {
        // Writing trails reading by i + 1 bytes, so no unread byte is overwritten. With row_bytes
        // 4, row 2 has its filter at 10, reads from 11 and writes from 8.
        const std::size_t source = i * (row_bytes + 1);
        const std::uint8_t filter = rows[source];
        if (filter > 4) return refusal("a PNG row filter above 4");
        // Row i lands at i x row_bytes; the row above already lies packed just before it.
        std::uint8_t* out = rows.data() + i * row_bytes;
        const std::uint8_t* in = rows.data() + source + 1;
        const std::uint8_t* above = i > 0 ? rows.data() + (i - 1) * row_bytes : nullptr;
        for (std::size_t x = 0; x < row_bytes; ++x) {
            const int up = above ? above[x] : (x < prior_row.size() ? prior_row[x] : 0);
            const int left = x >= p ? out[x - p] : 0;
            const int upper_left = x >= p ? (above ? above[x - p] : (x - p < prior_row.size() ? prior_row[x - p] : 0)) : 0;
            int add = 0;
            switch (filter) {
                case 1: add = left; break;
                case 2: add = up; break;
                case 3: add = (left + up) >> 1; break;
                case 4: add = paeth(left, up, upper_left); break;
                default: break;
            }
            // The sum wraps modulo 256, as PNG filters require: 250 + 10 is stored as 4. Later
            // pixels read this result as their left.
            out[x] = static_cast<std::uint8_t>(in[x] + add);
        }
    }
    return ok();
}

// Does not look at IHDR: the picture is taken to be icon_size square with 3 bytes a pixel.
std::optional<std::vector<std::uint8_t>> decode_icon_png(std::span<const std::uint8_t> png) {
    if (png.size() < png_signature.size() || !std::equal(png_signature.begin(), png_signature.end(), png.begin())) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    for (std::uint64_t at = png_signature.size();;) {
        if (at + 8 > png.size()) return std::nullopt;
        const std::uint64_t length = big_endian_u32(png, at);
        if (at + 8 + length > png.size()) return std::nullopt;
        if (type_is(png, at + 4, "IEND")) break;
        if (type_is(png, at + 4, "IDAT")) data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    constexpr std::size_t row_bytes = icon_size * 3;
    constexpr std::size_t raw_size = icon_size * (1 + row_bytes);
    std::vector<std::uint8_t> rows;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = data.data();
    stream.avail_in = static_cast<uInt>(data.size());
    std::uint8_t chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        rows.insert(rows.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Input used up with room left in chunk means no more output can come. A full chunk goes
        // round again, since zlib may still hold output.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
    }
    inflateEnd(&stream);
    if (rows.size() < raw_size) return std::nullopt;
    if (!png_unfilter(rows, row_bytes, icon_size, 3).ok()) return std::nullopt;
    rows.resize(icon_size * row_bytes);
    return rows;
}

}  // namespace zelk::gfx
