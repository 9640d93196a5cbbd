// A small zip writer for tests: stored and DEFLATE entries, with knobs to make broken archives.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {

// One entry for make_zip. A size of -1 means the true one; any value from 0 up goes into both the
// local header and the directory, so the two records tell the same lie.
struct ZipItem {
    std::string name;
    std::string data;
    std::uint16_t method = 0;  // 0 stored, 8 deflated (other values are written as stored bytes)
    bool symbolic_link = false;
    bool encrypted = false;
    std::int64_t uncompressed_size = -1;  // the size field, when it should lie
    std::int64_t compressed_size = -1;
    // Lets a test supply its own method 8 bytes; unless `uncompressed_size` is given, that field
    // then holds the length of `data`.
    bool raw = false;  // data written as given whatever the method
};

// Low byte first, as zip stores numbers; bits above the sixteenth are dropped. Through put32,
// 0x04034b50 becomes the bytes 50 4B 03 04.
inline void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::string raw_deflate(std::string_view data) {
    z_stream z{};
    // Negative window bits give a bare DEFLATE stream without zlib's header and checksum, the form
    // method 8 entries hold.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so that the single call with Z_FINISH can end the stream.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The archive's bytes; `comment` follows the end record.
inline std::string make_zip(const std::vector<ZipItem>& items, std::string_view comment = "",
                            std::int64_t records = -1, std::int64_t directory_offset = -1) {
    std::string out, directory;
    for (const ZipItem& item : items) {
        const std::string stored = item.method == 8 && !item.raw ? raw_deflate(item.data) : item.data;
        const std::uint32_t csize =
            static_cast<std::uint32_t>(item.compressed_size >= 0 ? item.compressed_size : stored.size());
        const std::uint32_t usize = static_cast<std::uint32_t>(
            item.uncompressed_size >= 0 ? item.uncompressed_size : item.data.size());
        // Taken before the local header is appended, since the directory entry must point at that
        // header's first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50);
        put16(out, 20), put16(out, item.encrypted ? 1 : 0), put16(out, item.method);
        put32(out, 0), put32(out, 0), put32(out, csize), put32(out, usize);
        put16(out, static_cast<std::uint32_t>(item.name.size())), put16(out, 0);
        out += item.name;
        out += stored;

        put32(directory, 0x02014b50);
        put16(directory, item.symbolic_link ? (3u << 8) | 20 : 20);  // made on Unix for links
        put16(directory, 20), put16(directory, item.encrypted ? 1 : 0), put16(directory, item.method);
        put32(directory, 0), put32(directory, 0), put32(directory, csize), put32(directory, usize);
        put16(directory, static_cast<std::uint32_t>(item.name.size())), put16(directory, 0),
            put16(directory, 0);
        put16(directory, 0), put16(directory, 0);
        // The upper 16 bits hold the Unix mode: 0120777 is a symbolic link with all permissions,
        // 0xA1FF0000 once shifted. The 3 in the high byte of "made by" tells readers to take it
        // so.
        put32(directory, item.symbolic_link ? 0120777u << 16 : 0);
        put32(directory, offset);
        directory += item.name;
    }
    const std::uint32_t directory_at = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0);
    // A negative `records` means the real count; three items with `records` 5 claim five.
    const std::uint32_t count = static_cast<std::uint32_t>(records >= 0 ? records : items.size());
    put16(out, count), put16(out, count);
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, static_cast<std::uint32_t>(directory_offset >= 0 ? directory_offset : directory_at));
    put16(out, static_cast<std::uint32_t>(comment.size()));
    out += comment;
    return out;
}

}  // namespace zelk::test
