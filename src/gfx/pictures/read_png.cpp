/*
 * Reads a PNG in two passes over the path: the head decides whether the file is taken at all, then
 * the whole file is loaded, its chunks are walked and its pixels decoded into the owner's picture
 * buffer. The samples are first stored there at one or three bytes a pixel, and the expand step
 * runs last. A file that is declined gives NotLoaded, and the owner's fields are filled along the
 * way, so a late error can leave some of them changed.
 */
#include "gfx/pictures/read_png.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/open/open_files.hpp"
#include "gfx/pictures/decode_png.hpp"
#include "gfx/pictures/open_file_size.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/gfx/png.hpp"

namespace zelk::gfx {


namespace {

constexpr std::size_t file_head_size = pcx_header_size;

// Bytes 00 00 03 20 give 800. Widening before the shift keeps a first byte of 0x80 or more out of
// signed arithmetic.
std::uint32_t big_endian_at(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// The first 128 bytes decide whether the reader takes the file at all.
bool taken_by_head(const std::array<std::uint8_t, file_head_size>& head) {
    // The offsets follow the PNG layout: signature at 0, IHDR length (13) at 8, its type at 12,
    // width at 16, height at 20 and the interlace byte at 28. Only upper limits are tested here; a
    // zero size is refused in decode_png_data.
    return std::equal(png_signature.begin(), png_signature.end(), head.begin()) && big_endian_at(&head[8]) == 13 &&
           std::memcmp(&head[12], "IHDR", 4) == 0 && big_endian_at(&head[16]) <= largest_picture_width &&
           big_endian_at(&head[20]) <= largest_picture_height && head[28] == 0;
}

// The file stays charged to the reader's list while it is in memory; on the way out the list
// lets it go unless it holds a block.
class ChargedFile {
public:
    explicit ChargedFile(memory::MemoryList& list) : list_(list) {}
    ~ChargedFile() { (void)memory::release_list(list_); }
    // A second object on the same list would release it twice.
    ChargedFile(const ChargedFile&) = delete;
    ChargedFile& operator=(const ChargedFile&) = delete;

private:
    memory::MemoryList& list_;
};

// Inflates and unfilters the one data chunk inside a copy of the buffer's first bytes.
Status decode_png_data(GfxOwner& owner, const PngChunks& found, std::span<const std::uint8_t> file) {
    // The PNG types with alpha, 4 and 6, do not fit the one or three bytes a pixel counted on
    // below.
    if (found.colour_type != 0 && found.colour_type != 2 && found.colour_type != 3) {
        return Error::bad_input("a PNG colour type the original takes for one byte a pixel");
    }
    if (found.width < 2 || found.height == 0) return Error::bad_input("a PNG picture without width or height");
    const bool rgb = found.colour_type == 2;
    const std::uint64_t per_pixel = rgb ? 3 : 1;
    // Each row starts with one filter byte: 800 x 600 RGB needs (2400 + 1) * 600 = 1440600 bytes.
    const std::uint64_t raw_size = (per_pixel * found.width + 1) * found.height;
    if (raw_size > picture_buffer_usable) return Error::bad_input("a PNG picture too big for the picture buffer");
    owner.png.width = found.width;
    owner.png.height = found.height;
    owner.png.colour_type = found.colour_type;
    owner.png.byte10 = found.byte10;
    // Inflating and unfiltering work on this copy, so an error in either leaves the picture
    // buffer's pixels as they were.
    std::vector<std::uint8_t> rows = ZELK_TRY(read_picture_buffer(owner, owner.picture_buffer, 0, raw_size));
    ZELK_TRY(png_inflate(file.subspan(found.data_offset, found.data_length), rows));
    ZELK_TRY(png_unfilter(rows, per_pixel * found.width, found.height, per_pixel, no_prior_row));
    return write_picture_buffer(owner, owner.picture_buffer, 0, rows);
}

}  // namespace

Result<LoadResult> read_png(std::string_view path, GfxOwner& owner) {
    std::array<std::uint8_t, file_head_size> head{};
    const auto loaded_head = ZELK_TRY(files::load_into(path, head));
    owner.header_copy = head;
    if (!loaded_head.opened || !loaded_head.ok || loaded_head.count < file_head_size || !taken_by_head(head)) {
        return LoadResult::NotLoaded;
    }

    const files::OpenOutcome opened = files::open_for_game(path, files::open_read);
    if (opened.refused) return opened.error;
    if (!opened.opened()) return LoadResult::NotLoaded;
    // The result is tested only after the close, so a file whose size cannot be read is still
    // closed.
    const std::optional<std::uint32_t> size = files::open_file_size(opened.id);
    (void)files::close_for_game(opened.id);
    if (!size) return LoadResult::NotLoaded;

    // Declared before the list grows and before the vector, so each later return releases the
    // list, after the vector has gone.
    ChargedFile charged(owner.png.list);
    ZELK_TRY(memory::grow_list(owner.png.list, *size));
    std::vector<std::uint8_t> file(*size, 0);
    // Only the capacity changes; file.size() stays the real length, which the palette check needs.
    file.reserve(memory::block_capacity(*size));
    const auto loaded = ZELK_TRY(files::load_into(path, file));
    if (!loaded.opened || !loaded.ok || loaded.count < *size) return LoadResult::NotLoaded;

    if (owner.picture_buffer == 0) {
        owner.kind_word = kind_png;
        return Error::bad_input(std::string(no_picture_buffer));
    }
    const std::optional<PngChunks> walked = ZELK_TRY(png_chunks(file));
    if (!walked) return LoadResult::NotLoaded;
    const PngChunks& found = *walked;
    if (found.has_data) ZELK_TRY(decode_png_data(owner, found, file));

    RawPalette palette{};
    if (found.has_palette) {
        // The full palette size is read whatever the chunk's length, so the limit is the file's
        // end.
        if (found.palette_offset + palette.size() > file.size()) {
            return Error::bad_input("a palette chunk that runs past the file");
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(found.palette_offset), palette.size(),
                    palette.begin());
    }
    owner.kind_word = kind_png;
    describe_png_picture(owner, found.width, found.height, palette);
    owner.room_width = found.width;
    owner.room_height = found.height;
    owner.pitch_code = static_cast<std::int32_t>(owner.picture.pitch);
    ZELK_TRY(found.has_palette ? expand_palette_pixels(owner, found.width, found.height)
                               : expand_rgb_pixels(owner, found.width, found.height));
    return LoadResult::Loaded;
}

}  // namespace zelk::gfx
