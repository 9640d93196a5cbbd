/*
 * Works on zip bytes the caller has already read; nothing here opens a file. find_zip_end gives
 * the record count and the directory's offset, read_zip_directory turns that many records into
 * entries, and zip_entry_parts splits an entry's name or refuses it. RawInflater keeps one zlib
 * stream across its feed calls, so the chunks of an entry must come in order and each entry needs
 * a new object.
 */
#include "install/import/zip_reader.hpp"

#include <zlib.h>

#include <sys/stat.h>

namespace zelk::files {

namespace {
constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t directory_signature = 0x02014b50;

}  // namespace

std::string lossy_text(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        const std::size_t more = lead < 0x80             ? 0
                                 : (lead & 0xE0) == 0xC0 ? 1
                                 : (lead & 0xF0) == 0xE0 ? 2
                                 : (lead & 0xF8) == 0xF0 ? 3
                                                         : 4;
        bool good = more < 4 && bytes.size() - i > more;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        std::uint32_t c = more == 0 ? lead : lead & (0x3Fu >> more);
        for (std::size_t k = 1; good && k <= more; ++k) {
            const auto b = static_cast<std::uint8_t>(bytes[i + k]);
            good = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // The least value that needs this length. C0 80 decodes to 0, below 0x80, so the overlong
        // form is refused, as are surrogates and values above 0x10FFFF.
        const std::uint32_t least = more == 0 ? 0 : more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (!good || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += "\xEF\xBF\xBD";
            // Steps over one byte only, so a good character right after a broken lead survives: C3
            // 41 becomes U+FFFD and "A".
            ++i;
            continue;
        }
        out.append(bytes.substr(i, more + 1));
        i += more + 1;
    }
    return out;
}

// Little-endian: 34 12 gives 0x1234. Neither reader checks bounds; the caller must know that the
// bytes are there.
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

Result<ZipEnd> find_zip_end(std::span<const std::uint8_t> tail) {
    if (tail.size() < smallest_zip) return Error::bad_input("this is not a zip file");
    // The first offset tried is size - 22, the last that leaves room for a whole record; a tail of
    // exactly 22 bytes is tried at 0 only. The match nearest the end wins.
    for (std::size_t at = tail.size() - smallest_zip + 1; at-- > 0;) {
        if (le32(tail, at) != end_signature) continue;
        ZipEnd end{le16(tail, at + 10), le32(tail, at + 16)};
        if (end.records == 0xFFFF || end.directory_offset == 0xFFFFFFFF) {
            return Error::bad_input("zips over 4 GB (zip64) are not read; unpack it and pick the folder");
        }
        return end;
    }
    return Error::bad_input("this is not a zip file");
}

Result<std::vector<ZipEntry>> read_zip_directory(std::span<const std::uint8_t> bytes, std::uint16_t records) {
    std::vector<ZipEntry> entries;
    std::size_t at = 0;
    for (std::uint16_t r = 0; r < records; ++r) {
        // The size test comes first because size - 4 would wrap on fewer than 4 bytes. This also
        // catches a previous record whose lengths led past the end.
        if (bytes.size() < 4 || at > bytes.size() - 4 || le32(bytes, at) != directory_signature) {
            return Error::bad_input("the zip's directory is damaged");
        }
        if (bytes.size() - at < 46) return Error::bad_input("the zip's directory is cut short");
        const std::uint16_t flags = le16(bytes, at + 8);
        const std::size_t n = le16(bytes, at + 28), m = le16(bytes, at + 30), k = le16(bytes, at + 32);
        if (bytes.size() - at - 46 < n) return Error::bad_input("the zip's directory is cut short");
        if ((flags & 1) != 0) return Error::bad_input("an encrypted zip is not read");
        ZipEntry entry;
        entry.name = lossy_text(std::string_view(reinterpret_cast<const char*>(bytes.data() + at + 46), n));
        entry.method = le16(bytes, at + 10);
        entry.compressed_size = le32(bytes, at + 20);
        entry.uncompressed_size = le32(bytes, at + 24);
        entry.local_header_offset = le32(bytes, at + 42);
        // The high byte of "version made by" is 3 for Unix; only then do the upper 16 bits of the
        // external attributes hold a file mode. 0xA1FF0000 gives 0xA1FF, whose type bits 0xA000
        // mean a link.
        const std::uint8_t made_on = bytes[at + 5];
        const std::uint32_t mode = le32(bytes, at + 38) >> 16;
        entry.symbolic_link = made_on == 3 && (mode & S_IFMT) == S_IFLNK;
        entries.push_back(std::move(entry));
        // The name, extra field and comment follow the 46 fixed bytes, so a record with a 10-byte
        // name and nothing else is 56 bytes long.
        at += 46 + n + m + k;
    }
    return entries;
}

// "a//b/./c" gives a, b, c, and "a/" gives the same as "a". A ".." refuses the whole name instead
// of being resolved, so "a/../b" gives none.
std::optional<std::vector<std::string>> zip_entry_parts(std::string_view name) {
    if (name.starts_with('/') || name.starts_with('\\')) return std::nullopt;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= name.size();) {
        std::size_t end = name.find_first_of("/\\", at);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(at, end - at);
        if (part == ".." || part.find(':') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") parts.emplace_back(part);
        at = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

struct RawInflater::Stream {
    z_stream z{};
};

RawInflater::RawInflater(std::uint64_t output_limit) : stream_(new Stream), limit_(output_limit) {
    // Negative window bits tell zlib to expect raw DEFLATE without header or checksum, with a 32
    // KiB window.
    inflateInit2(&stream_->z, -15);
}

RawInflater::~RawInflater() {
    inflateEnd(&stream_->z);
    delete stream_;
}

// Output is appended in blocks of up to 64 KiB, so after an error `out` may already hold earlier
// blocks. Once the stream has ended, further input is ignored.
Status RawInflater::feed(std::span<const std::uint8_t> chunk, bool last, std::vector<std::uint8_t>& out) {
    z_stream& z = stream_->z;
    z.next_in = const_cast<Bytef*>(chunk.data());
    z.avail_in = static_cast<uInt>(chunk.size());
    std::uint8_t room[65536];
    // With `last` set the loop goes on without input, to drain what zlib still holds until the
    // stream's end or an error.
    while (!ended_ && (z.avail_in > 0 || last)) {
        z.next_out = room;
        z.avail_out = sizeof room;
        const int result = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = sizeof room - z.avail_out;
        if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && got > 0)) {
            if (result == Z_BUF_ERROR) return Error::bad_input("the deflate data end early");
            return Error::bad_input(z.msg ? z.msg : "the deflate data are damaged");
        }
        produced_ += got;
        // Tested before the append, so the block that crosses the limit never reaches `out`.
        if (produced_ > limit_) return Error::bad_input("the deflate data give more than the entry's size");
        out.insert(out.end(), room, room + got);
        if (result == Z_STREAM_END) ended_ = true;
        if (got == 0 && z.avail_in == 0) {
            if (last && !ended_) return Error::bad_input("the deflate data end early");
            break;
        }
    }
    return ok();
}

}  // namespace zelk::files
