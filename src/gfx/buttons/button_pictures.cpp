/*
 * Decodes the button atlases into one coverage picture for each button, scales the pictures and
 * blends them in white onto the locked surface. load_set builds a sheet kind once and keeps the
 * result, scale_button_pictures caches each scaled size, and draw_button_pictures passes the
 * scaled coverage to draw_coverage. A sheet or button without a picture comes back as null or an
 * empty optional, and drawing it succeeds without touching the surface. The rest measures where a
 * picture's ink and a text's first glyph lie vertically.
 */
#include "gfx/buttons/button_pictures.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tuple>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "gfx/buttons/button_artwork.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "render/quads/quads.hpp"
#include "zelk/core/gfx/button_sheet.hpp"
#include "zelk/core/gfx/png.hpp"

namespace zelk::gfx::button_pictures {

namespace {

std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

struct Atlas {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> data;  // the joined IDAT chunks
};

// The header and data of an 8-bit greyscale, non-interlaced PNG; none for anything else.
std::optional<Atlas> atlas_chunks(std::span<const std::uint8_t> png) {
    if (png.size() < png_signature.size() ||
        !std::equal(png_signature.begin(), png_signature.end(), png.begin())) {
        return std::nullopt;
    }
    Atlas atlas;
    bool header = false;
    // Eight bytes are a chunk's length and type. Positions are 64-bit so that a length near 4 GB
    // fails the size test instead of wrapping.
    for (std::uint64_t at = png_signature.size(); at + 8 <= png.size();) {
        const std::uint64_t length = big_endian(png, at);
        const std::uint64_t data = at + 8;
        if (data + length > png.size()) return std::nullopt;
        const auto type = png.subspan(at + 4, 4);
        const auto is = [&](const char* name) { return std::memcmp(type.data(), name, 4) == 0; };
        if (is("IHDR")) {
            if (length < 13) return std::nullopt;
            const auto field = png.subspan(data, 13);
            // Bit depth 8, colour type 0 for grey, then the compression, filter and interlace
            // methods, 0 each.
            if (field[8] != 8 || field[9] != 0 || field[10] != 0 || field[11] != 0 || field[12] != 0) {
                return std::nullopt;
            }
            atlas.width = big_endian(field, 0);
            atlas.height = big_endian(field, 4);
            header = true;
        } else if (is("IDAT")) {
            // The PNG format lets one zlib stream be split over IDAT chunks at any byte, so the
            // pieces are joined before inflating.
            atlas.data.insert(atlas.data.end(), png.begin() + data, png.begin() + data + length);
        } else if (is("IEND")) {
            break;
        }
        at = data + length + 4;  // past the CRC, which is not checked
    }
    if (!header) return std::nullopt;
    return atlas;
}

// Inflates exactly `size` bytes; a stream that ends sooner fails.
bool inflate_exactly(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t size) {
    // zlib's counters are 32-bit here, so longer buffers would be cut short by the casts below.
    if (data.size() > UINT32_MAX || size > UINT32_MAX) return false;
    out.assign(size, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(size);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out != 0) status = inflate(&stream, Z_NO_FLUSH);
    // A stream that holds more than size bytes also passes, because the loop stops at a full
    // output.
    const bool full = stream.avail_out == 0;
    inflateEnd(&stream);
    return full && (status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR);
}

// The float-to-byte step of the filters: the sum + 0.5, clamped and truncated.
std::uint8_t to_byte(float sum) {
    // The clamp must come before the cast: converting a float outside the byte range is undefined.
    return static_cast<std::uint8_t>(std::clamp(sum + 0.5f, 0.0f, 255.0f));
}

// One line of `count` source values boxed into `size` outputs; source i lies at values[i x stride].
void box_line(const float* values, std::size_t stride, std::uint32_t size, float k, float* out) {
    // Output c covers the sources from c * k to (c + 1) * k, each weighted by its overlap. From
    // 128 to 48, k is 2.667: output 0 takes sources 0 and 1 whole and two thirds of source 2, with
    // weights 0.375, 0.375 and 0.25.
    for (std::uint32_t c = 0; c < size; ++c) {
        const float low = static_cast<float>(c) * k;
        const float high = static_cast<float>(c + 1) * k;
        const auto first = static_cast<std::int64_t>(std::floor(low));
        // Rounding can push the last edge past the line's end; the limit keeps the read inside it.
        const auto last = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(high)), picture_side);
        float sum = 0;
        for (std::int64_t l = first; l < last; ++l) {
            const auto lf = static_cast<float>(l);
            const float weight = std::max(0.0f, std::min(high, lf + 1.0f) - std::max(low, lf));
            sum += values[static_cast<std::size_t>(l) * stride] * weight / k;
        }
        out[c] = sum;
    }
}

// Once a sheet's flag has run, an empty optional means that the build failed; it is not tried
// again.
struct Sets {
    std::array<std::once_flag, 3> once;
    std::array<std::optional<ButtonPictureSet>, 3> sets;
};

Sets& sets() {
    static Sets all;
    return all;
}

// n is the coverage: 0 keeps c and 255 gives white. With c 100 and n 128 the result is 100 + 155 *
// 128 / 255 = 177.
std::uint8_t channel_toward_white(std::uint32_t c, std::uint32_t n) {
    return static_cast<std::uint8_t>(c + (255 - c) * n / 255);
}

}  // namespace

// One cell of the wrong size or past the atlas rejects the whole set, not just that button.
std::optional<ButtonPictureSet> build_set(std::span<const std::uint8_t> atlas_png,
                                          std::string_view cell_table) {
    const auto atlas = atlas_chunks(atlas_png);
    if (!atlas) return std::nullopt;
    // Each PNG row has a filter byte in front: a 1024 x 512 sheet inflates to 1025 * 512 = 524,800
    // bytes.
    const std::uint64_t needed = (std::uint64_t{atlas->width} + 1) * atlas->height;
    std::vector<std::uint8_t> rows;
    if (needed > SIZE_MAX || !inflate_exactly(atlas->data, rows, static_cast<std::size_t>(needed))) {
        return std::nullopt;
    }
    // From here on rows lie width bytes apart, without the filter byte, as the cell copy below
    // counts on.
    if (!png_unfilter(rows, atlas->width, atlas->height, 1).ok()) return std::nullopt;
    ButtonPictureSet set;
    for (const ButtonSheetEntry& cell : read_button_sheet_layout(cell_table)) {
        if (cell.width != picture_side || cell.height != picture_side) return std::nullopt;
        if (std::uint64_t{cell.x} + picture_side > atlas->width ||
            std::uint64_t{cell.y} + picture_side > atlas->height) {
            return std::nullopt;
        }
        ButtonPicture picture(picture_bytes);
        for (std::uint32_t row = 0; row < picture_side; ++row) {
            const std::size_t from = (std::size_t{cell.y} + row) * atlas->width + cell.x;
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(from), picture_side,
                        picture.begin() + std::ptrdiff_t{row} * picture_side);
        }
        set[cell.button] = std::move(picture);
    }
    return set;
}

// The pointer stays valid while the program runs, since a set is not changed after its call_once.
// Null means that the sheet could not be built.
const ButtonPictureSet* load_set(std::uint8_t kind) {
    const std::uint8_t sheet = sheet_kind(kind);
    Sets& all = sets();
    std::call_once(all.once[sheet],
                   [&] { all.sets[sheet] = build_set(atlas_png(sheet), cell_table(sheet)); });
    return all.sets[sheet] ? &*all.sets[sheet] : nullptr;
}

bool has_picture(std::uint8_t kind, std::uint8_t code) {
    const ButtonPictureSet* set = load_set(kind);
    return set && set->contains(code);
}

// Rows count as inked from a coverage of 64. Ink in rows 16 to 111 gives 16 / 128 = 0.125 and 112
// / 128 = 0.875, as the end is one past the last inked row; blank rows between are included.
std::optional<InkRows> ink_rows(std::span<const std::uint8_t> picture) {
    std::optional<std::uint32_t> first;
    std::uint32_t end = 0;
    for (std::uint32_t row = 0; row < picture_side && (row + 1) * picture_side <= picture.size(); ++row) {
        const auto line = picture.subspan(std::size_t{row} * picture_side, picture_side);
        if (std::none_of(line.begin(), line.end(), [](std::uint8_t v) { return v > 63; })) continue;
        if (!first) first = row;
        end = row + 1;
    }
    if (!first) return std::nullopt;
    const auto side = static_cast<float>(picture_side);
    return InkRows{static_cast<float>(*first) / side, static_cast<float>(end) / side};
}

std::optional<InkRows> picture_start(std::uint8_t kind, std::uint8_t code) {
    const ButtonPictureSet* set = load_set(kind);
    if (!set) return std::nullopt;
    const auto found = set->find(code);
    if (found == set->end()) return std::nullopt;
    return ink_rows(found->second);
}

std::optional<FirstGlyph> first_glyph_extent(const Typeface& face, std::span<const std::uint8_t> text,
                                             GfxOwner& owner) {
    // Bytes up to 32 are passed over. The first one above must be in the face's range; the search
    // does not go on to a later glyph.
    const auto visible = std::find_if(text.begin(), text.end(), [](std::uint8_t b) { return b > 32; });
    if (visible == text.end() || *visible < face.first_char || *visible > face.last_char) return std::nullopt;
    const std::uint32_t kind = draw2d::glyph_target(owner.surface.lock).kind;
    auto record =
        glyph_record(owner.glyph_store, kind, face.glyph_table, std::uint32_t{*visible} - face.first_char);
    if (!record) return std::nullopt;
    const auto y_offset = source_byte(record.value(), 1);
    const auto height = source_byte(record.value(), 3);
    if (!y_offset || !height || *height == 0) return std::nullopt;
    return FirstGlyph{std::int32_t{*y_offset} + face.top_offset, std::int32_t{*height}};
}

std::vector<std::uint8_t> box_filter(std::span<const std::uint8_t> picture, std::uint32_t size) {
    if (size == 0 || picture.size() < picture_bytes) return {};
    const float k = static_cast<float>(picture_side) / static_cast<float>(size);
    // The values stay floats through both passes, so rounding to bytes happens once, in to_byte.
    std::vector<float> source(picture.begin(), picture.begin() + picture_bytes);
    // Each source row into size columns, then each output column over the 128 boxed rows.
    std::vector<float> across(std::size_t{picture_side} * size);
    for (std::uint32_t row = 0; row < picture_side; ++row) {
        box_line(source.data() + std::size_t{row} * picture_side, 1, size, k,
                 across.data() + std::size_t{row} * size);
    }
    std::vector<float> down(size);
    std::vector<std::uint8_t> out(std::size_t{size} * size);
    for (std::uint32_t column = 0; column < size; ++column) {
        box_line(across.data() + column, size, size, k, down.data());
        for (std::uint32_t d = 0; d < size; ++d) out[std::size_t{d} * size + column] = to_byte(down[d]);
    }
    return out;
}

std::uint32_t blend_white_32(std::uint32_t pixel, std::uint8_t n) {
    constexpr std::uint32_t white = 0x00FFFFFF;
    const std::uint32_t a = pixel >> 24;
    // A pixel with partial alpha becomes white with more alpha: a = 100 and n = 128 give 128 + 127
    // * 100 / 255 = 177. 0xA5FF00FF counts as having no alpha of its own and takes n. There n must
    // not be 0, or the result would be white with alpha 0, which reads as opaque; draw_coverage
    // skips such pixels.
    if (pixel == 0xA5FF00FF || (a > 0 && a < 255)) {
        const std::uint32_t alpha = pixel == 0xA5FF00FF ? n : n + (255u - n) * a / 255;
        return alpha >= 255 ? white : alpha << 24 | white;
    }
    // Alpha 0 and 255 both count as opaque, and the result has a top byte of 0.
    return std::uint32_t{channel_toward_white(pixel & 0xFF, n)} |
           std::uint32_t{channel_toward_white(pixel >> 8 & 0xFF, n)} << 8 |
           std::uint32_t{channel_toward_white(pixel >> 16 & 0xFF, n)} << 16;
}

std::uint16_t blend_white_16(std::uint16_t pixel, std::uint8_t n) {
    const std::uint32_t red5 = pixel >> 11, green6 = pixel >> 5 & 0x3F, blue5 = pixel & 0x1F;
    // Widening repeats the top bits, so 31 becomes 31 * 8 + 7 = 255 and full white stays full; a
    // coverage of 0 gives the pixel back unchanged.
    const std::uint32_t red = channel_toward_white(red5 * 8 + red5 / 4, n);
    const std::uint32_t green = channel_toward_white(green6 * 4 + green6 / 16, n);
    const std::uint32_t blue = channel_toward_white(blue5 * 8 + blue5 / 4, n);
    return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

Status draw_coverage(GfxOwner& owner, std::span<const std::uint8_t> coverage, std::int32_t size,
                     std::int32_t x, std::int32_t y) {
    if (size <= 0 || coverage.size() < std::size_t(size) * std::size_t(size)) return ok();
    const SurfaceLock& lock = owner.surface.lock;
    if (lock.picture_buffer_flag != 0 || (lock.bits != 16 && lock.bits != 32)) return ok();
    const std::uint32_t bytes = lock.bits / 8;
    const ClipRect& clip = owner.surface.clip;
    // The clip's right and bottom edges are inside the area. With x -10, size 48, clip left 0 and
    // room on the right, first is 0, last 37, span 38 and skip 10.
    const std::int64_t first = std::max<std::int64_t>({x, clip.left, 0});
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{x} + size - 1, clip.right);
    if (last < first) return ok();
    const auto span = static_cast<std::size_t>(last - first + 1);
    const auto skip = static_cast<std::size_t>(first - x);
    const SurfaceView view = ZELK_TRY(locked_surface_view(owner));
    // The rows are read before they are written back: quads still pending must be in the pixels
    // first, or the write-back would cover them with what lay there before.
    draw2d::gather_quad_pixels();
    for (std::int32_t i = 0; i < size; ++i) {
        const std::int64_t row = std::int64_t{y} + i;
        if (row < clip.top || row > clip.bottom || row < 0) continue;
        const auto line = coverage.subspan(std::size_t(i) * std::size_t(size) + skip, span);
        if (std::all_of(line.begin(), line.end(), [](std::uint8_t n) { return n == 0; })) continue;
        const auto at = static_cast<std::uint32_t>(first) * bytes;
        std::vector<std::uint8_t> pixels =
            ZELK_TRY(read_surface_row(view, static_cast<std::uint32_t>(row), at, span * bytes, row_field));
        for (std::size_t c = 0; c < span; ++c) {
            if (line[c] == 0) continue;
            std::uint8_t* p = pixels.data() + c * bytes;
            if (bytes == 4) {
                store_colour(p, blend_white_32(load_colour(p), line[c]));
            } else {
                // 16-bit pixels lie low byte first.
                const auto blended = blend_white_16(static_cast<std::uint16_t>(p[0] | p[1] << 8), line[c]);
                p[0] = static_cast<std::uint8_t>(blended);
                p[1] = static_cast<std::uint8_t>(blended >> 8);
            }
        }
        // Only the runs that were blended go back, so uncovered pixels are never rewritten.
        for (std::size_t c = 0; c < span;) {
            if (line[c] == 0) {
                ++c;
                continue;
            }
            // Coverage 0 5 9 0 7 writes back columns 1 to 2 and then column 4.
            std::size_t end = c;
            while (end < span && line[end] != 0) ++end;
            ZELK_TRY(write_surface_row(view, static_cast<std::uint32_t>(row),
                                       at + static_cast<std::uint32_t>(c * bytes),
                                       std::span(pixels).subspan(c * bytes, (end - c) * bytes), row_field));
            c = end;
        }
    }
    return ok();
}

}  // namespace zelk::gfx::button_pictures

namespace zelk::gfx {

ScaledButtonPicture scale_button_pictures(std::uint8_t kind, std::uint8_t code, std::uint32_t size) {
    static std::mutex lock;
    static std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint32_t>, ScaledButtonPicture> cache;
    // The lock is held through loading and filtering, so threads asking for the same size do not
    // filter it twice.
    const std::lock_guard guard(lock);
    // Folding the kind lets kinds that share a sheet share its cached sizes.
    const auto key = std::make_tuple(button_pictures::sheet_kind(kind), code, size);
    if (const auto hit = cache.find(key); hit != cache.end()) return hit->second;
    const button_pictures::ButtonPictureSet* set = button_pictures::load_set(kind);
    if (!set) return nullptr;
    const auto picture = set->find(code);
    if (picture == set->end()) return nullptr;
    // Callers share the cached bytes, which are const, so a hit copies no picture.
    auto scaled =
        std::make_shared<const std::vector<std::uint8_t>>(button_pictures::box_filter(picture->second, size));
    cache.emplace(key, scaled);
    return scaled;
}

Status draw_button_pictures(GfxOwner& owner, std::uint8_t kind, std::uint8_t code, std::int32_t x,
                            std::int32_t y, std::int32_t size) {
    // Must come before the cast, which would turn a negative size into a huge one.
    if (size <= 0) return ok();
    const ScaledButtonPicture picture = scale_button_pictures(kind, code, static_cast<std::uint32_t>(size));
    if (!picture) return ok();
    return button_pictures::draw_coverage(owner, *picture, size, x, y);
}

}  // namespace zelk::gfx
