// The small zip reader under the game-data import: the end record, the central directory and
// the local headers; stored and DEFLATE entries only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::files {

struct ZipEntry {
    std::string name;  // UTF-8, malformed sequences as U+FFFD
    std::uint64_t compressed_size = 0;
    std::uint64_t uncompressed_size = 0;
    std::uint64_t local_header_offset = 0;
    std::uint16_t method = 0;
    bool symbolic_link = false;  // made on Unix with the link file type
};

struct ZipEnd {
    std::uint16_t records = 0;
    std::uint32_t directory_offset = 0;
};

inline constexpr std::size_t zip_tail_size = 70000;
inline constexpr std::size_t smallest_zip = 22;
inline constexpr std::uint64_t largest_entry = 0x40000000;  // 1 GiB

// Searches the tail of the file backwards for the end record. Errors: "this is not a zip file",
// the zip64 message.
Result<ZipEnd> find_zip_end(std::span<const std::uint8_t> tail);
// Exactly `records` directory records from the bytes.
Result<std::vector<ZipEntry>> read_zip_directory(std::span<const std::uint8_t> bytes, std::uint16_t records);
// The name's parts (split at "/" and "\", without empty and "." parts), or none for a refused
// name: a ".." part, a part with ":" or NUL, a leading separator, or no parts at all.
std::optional<std::vector<std::string>> zip_entry_parts(std::string_view name);

// Streams raw DEFLATE data: feed compressed chunks, take out what they decode to. More output
// than the limit is an error.
class RawInflater {
  public:
    explicit RawInflater(std::uint64_t output_limit);
    ~RawInflater();
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;
    // Decodes one chunk; appends the output. `last` says no more input follows.
    Status feed(std::span<const std::uint8_t> chunk, bool last, std::vector<std::uint8_t>& out);

  private:
    struct Stream;
    Stream* stream_;
    std::uint64_t limit_;
    std::uint64_t produced_ = 0;
    bool ended_ = false;
};

// Bytes shown as UTF-8 text: each byte that does not start a good sequence becomes U+FFFD.
std::string lossy_text(std::string_view bytes);

std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace zelk::files
