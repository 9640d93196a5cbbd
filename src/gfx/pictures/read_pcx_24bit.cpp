/*
 * Reads a whole PCX file into memory, closes it, then decodes it into the owner's picture buffer.
 * A failed read or close does not stop the work at once: it is remembered and weighed later, so a
 * decoding error takes precedence over NotClosed.
 */
#include "gfx/pictures/read_pcx_24bit.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/open/open_files.hpp"
#include "gfx/pictures/open_file_size.hpp"
#include "gfx/pictures/read_pcx_8bit.hpp"

namespace zelk::gfx {


Result<PcxOutcome> read_pcx_24bit(std::string_view path, GfxOwner& owner) {
    const files::OpenOutcome opened = files::open_file(path, files::open_read);
    if (opened.refused) return opened.error;
    if (!opened.opened()) return PcxOutcome::NotOpened;

    // The first read asks for one byte more than the size, so that a file that grew still ends
    // with a short read; later reads take 8,192 bytes at a time.
    const std::optional<std::uint32_t> size = files::open_file_size(opened.id);
    // For a size of 1,000 the request is 1,001; getting 1,000 ends the loop after one read.
    std::size_t ask = size && *size != 0xFFFFFFFFu ? std::size_t{*size} + 1 : 8192;
    std::vector<std::uint8_t> data;
    bool last_failed = false;
    for (;;) {
        const std::size_t at = data.size();
        data.resize(at + ask);
        const auto got = files::read_file(opened.id, std::span(data).subspan(at, ask));
        if (!got.ok()) {
            // Drops the room added for the failed read and keeps the earlier bytes, which are
            // still decoded if they hold a full header.
            data.resize(at);
            last_failed = true;
            break;
        }
        data.resize(at + *got);
        if (*got < ask) break;
        ask = 8192;
    }
    const bool close_failed = !files::close_file(opened.id).ok();

    // A shorter file overwrites just the start of the header copy; the rest keeps its earlier
    // bytes.
    const std::size_t header_bytes = std::min(pcx_header_size, data.size());
    std::memcpy(owner.header_copy.data(), data.data(), header_bytes);
    if (data.size() < pcx_header_size && last_failed) return PcxOutcome::NoHeader;

    owner.kind_word = kind_32bit;
    // Must follow the header copy, which it reads, and precede the layout, which needs the line
    // length and description it fills in.
    pcx_geometry(owner);
    const PictureDescription& picture = owner.picture;
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
    const Pcx24Layout layout{owner.line_length, picture.width, picture.height, picture.pitch};
    const auto decoded = pcx(std::span(data).subspan(header_bytes), layout, held.for_writing());
    if (!decoded.ok()) return decoded.error();
    if (*decoded == Pcx24Outcome::Nothing) return Error::bad_input("a PCX picture without rows or columns");
    if (close_failed) return PcxOutcome::NotClosed;
    return PcxOutcome::Done;
}

}  // namespace zelk::gfx
