#include "gfx/pictures/read_pcx_8bit.hpp"

#include <array>
#include <cstring>
#include <mutex>

#include "files/open/file_failure.hpp"
#include "files/open/open_files.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "gfx/pictures/read_pcx_24bit.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {


namespace {

// The program's one buffered stream for picture files; its lock serialises one-plane loads.
struct PictureStream {
    std::mutex lock;
    files::FileId file = 0;
    std::uint32_t position = 0;
    std::uint32_t fill = 0;
    bool ended = false;  // the file gave its end: no more reads
    std::array<std::uint8_t, 8192> buffer{};
};

PictureStream& picture_stream() {
    static PictureStream stream;
    return stream;
}

enum class Refill : std::uint8_t { Got, End, Failed };

// The next byte of the stream, refilling the whole buffer with one read when it runs dry. Once
// the file has ended the stream reads no more, so a load costs reads by the file's size.
Refill next_stream_byte(PictureStream& stream, std::uint8_t& byte) {
    if (stream.position >= stream.fill) {
        if (stream.file == 0) return Refill::Failed;
        if (stream.ended) return Refill::End;
        const auto got = files::read_for_game(stream.file, stream.buffer);
        if (!got.ok()) return Refill::Failed;
        if (*got == 0) {
            stream.ended = true;
            return Refill::End;
        }
        stream.fill = static_cast<std::uint32_t>(*got);
        stream.position = 0;
    }
    byte = stream.buffer[stream.position++];
    return Refill::Got;
}

// Seeks to the last 768 bytes, reads them into the raw palette (a short read keeps what came)
// and seeks back to the start.
bool read_pcx_palette(PictureStream& stream, GfxOwner& owner) {
    if (!files::seek_file(stream.file, -static_cast<std::int32_t>(pcx_palette_size), 2)) return false;
    std::size_t count = 0;
    while (count < pcx_palette_size) {
        const auto got = files::read_for_game(stream.file, std::span(owner.raw_palette).subspan(count));
        if (!got.ok()) return false;
        if (*got == 0) break;
        count += *got;
    }
    return files::seek_file(stream.file, 0, 0);
}

// 128 header bytes through the stream; the end of the file stops early without an error.
bool read_pcx_header(PictureStream& stream, GfxOwner& owner) {
    if (stream.file == 0) return false;
    for (std::size_t i = 0; i < pcx_header_size; ++i) {
        std::uint8_t byte = 0;
        const Refill got = next_stream_byte(stream, byte);
        if (got == Refill::Failed) return false;
        if (got == Refill::End) break;
        owner.header_copy[i] = byte;
    }
    return true;
}

// Closes the stream's file; a failed close, or no file, is logged and gives code 4.
std::optional<PcxOutcome> close_picture_stream(PictureStream& stream, std::string_view path) {
    const files::FileId file = std::exchange(stream.file, 0);
    stream.position = 0;
    stream.fill = 0;
    stream.ended = false;
    if (file == 0) {
        files::log_file_failure("closing the picture", path, {"the stream has no open file", files::FileStep::Closing});
        return PcxOutcome::NotClosed;
    }
    if (const Status closed = files::close_for_game(file); !closed.ok()) {
        files::log_file_failure("closing the picture", path, {closed.error().text, files::FileStep::Closing});
        return PcxOutcome::NotClosed;
    }
    return std::nullopt;
}

enum class Output : std::uint8_t { Colours, Indices };

// The steps shared by both one-plane loaders, from the open file to the decoded rows. Returns
// the first error met; the caller closes the stream. The output is the template's, so that the
// pixel loop does not ask it again at every pixel.
template <Output output>
Result<PcxOutcome> decode_open_pcx(PictureStream& stream, GfxOwner& owner) {
    if (!read_pcx_palette(stream, owner)) return PcxOutcome::NoPalette;
    if (!read_pcx_header(stream, owner)) return PcxOutcome::NoHeader;
    owner.kind_word = output == Output::Colours ? kind_32bit : kind_8bit;
    pcx_geometry(owner);
    const PictureDescription picture = owner.picture;
    if (output == Output::Indices && picture.height == 0) return Error::bad_input(std::string(picture_without_rows));
    HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
    const std::span<std::uint8_t> bytes = held.for_writing();
    if (picture.height == 0) return Error::bad_input(std::string(picture_without_rows));

    // Positions are 64-bit and may go below 0 with a negative row gap; only whole pixels inside
    // the buffer are written.
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    constexpr std::int64_t pixel_size = output == Output::Colours ? 4 : 1;
    std::int64_t at = 0;
    bool dropped = false;
    auto next = [&]() -> int {
        std::uint8_t byte = 0;
        return next_stream_byte(stream, byte) == Refill::Got ? byte : -1;
    };
    // A run's pixels of a row at once: the position kept in a local while they are stored.
    auto put = [&](std::uint8_t value, std::uint32_t count) {
        std::int64_t p = at;
        std::uint8_t* const data = bytes.data();
        if constexpr (output == Output::Colours) {
            const std::uint32_t colour = owner.palette[value];
            if (p >= 0 && p + pixel_size * count <= size) {
                for (std::uint32_t k = 0; k < count; ++k, p += pixel_size) store_colour(data + p, colour);
            } else {
                for (std::uint32_t k = 0; k < count; ++k, p += pixel_size) {
                    if (p >= 0 && p + pixel_size <= size) {
                        store_colour(data + p, colour);
                    } else {
                        dropped = true;
                    }
                }
            }
        } else {
            for (std::uint32_t k = 0; k < count; ++k, p += pixel_size) {
                if (p < 0 || p + pixel_size > size) host_hooks::report_refused("gfx::picture", pixel_past_buffer);
                data[static_cast<std::size_t>(p)] = value;
            }
        }
        at = p;
    };
    auto row_end = [&] { at += static_cast<std::int32_t>(picture.row_gap); };
    decode_pcx_8bit(picture.width, picture.height, owner.line_length, next, put, row_end);
    if (dropped) return Error::bad_input(std::string(pixel_past_buffer));
    return PcxOutcome::Done;
}

Result<PcxOutcome> load_pcx(std::string_view path, GfxOwner& owner, Output output) {
    PcxHeader header{};
    const auto loaded = ZELK_TRY(files::load_into(path, header));
    owner.header_copy = header;
    if (!loaded.opened) return PcxOutcome::NotOpened;
    if (!loaded.ok) return PcxOutcome::NoHeader;
    const std::uint8_t planes = header[65];
    if (planes == 3) return read_pcx_24bit(path, owner);
    if (planes != 1) return PcxOutcome::BadPlanes;

    PictureStream& stream = picture_stream();
    std::lock_guard stream_lock(stream.lock);
    const files::OpenOutcome opened = files::open_for_game(path, files::open_read);
    if (opened.refused) return opened.error;
    if (!opened.opened()) {
        files::log_file_failure("opening the picture", path, {opened.error.text, files::FileStep::OpeningToRead});
        return PcxOutcome::NotOpened;
    }
    stream.file = opened.id;
    stream.position = 0;
    stream.fill = 0;
    stream.ended = false;
    Result<PcxOutcome> outcome = output == Output::Colours ? decode_open_pcx<Output::Colours>(stream, owner)
                                                           : decode_open_pcx<Output::Indices>(stream, owner);
    const std::optional<PcxOutcome> closed = close_picture_stream(stream, path);
    if (closed && outcome.ok() && *outcome == PcxOutcome::Done) return *closed;
    return outcome;
}

}  // namespace

void pcx_geometry(GfxOwner& owner) {
    const PcxHeaderFields fields = pcx_header_fields(owner.header_copy);
    owner.planes = fields.planes;
    owner.line_length = fields.line_length;
    owner.header_width = fields.width;
    owner.header_height = fields.height;
    owner.picture = gfx::pcx_geometry(fields, owner.request());
    owner.palette = palette_colours(owner.raw_palette);
}

Result<PcxOutcome> load_pcx_colours(std::string_view path, GfxOwner& owner) {
    return load_pcx(path, owner, Output::Colours);
}

Result<LoadResult> load_pcx_indices(std::string_view path, GfxOwner& owner) {
    return settle_pcx_result(path, load_pcx(path, owner, Output::Indices));
}

}  // namespace zelk::gfx
