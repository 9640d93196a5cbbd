// The replay file's fixed marks and sizes: a 1,072-byte header led by "REPL" or "ZELR" with its
// version, the notes of a chunked replay after it, and the index at the file's end led by "ZEIB".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelk::replay_format {

inline constexpr std::string_view header_magic = "REPL";
inline constexpr std::string_view header_magic_zelk = "ZELR";
inline constexpr std::string_view index_magic = "ZEIB";
inline constexpr std::string_view file_extension = ".zelr";

inline constexpr std::size_t header_size = 1072;
inline constexpr std::size_t header_version_at = 8;
inline constexpr std::size_t header_settings_at = 48;
inline constexpr std::size_t settings_size = 1024;
inline constexpr std::size_t header_notes_size_at = 432;

// Block-format versions and the chunked one.
inline constexpr std::uint32_t version_blocks = 0x50400;
inline constexpr std::uint32_t version_blocks_newer = 0x50401;
inline constexpr std::uint32_t version_chunked = 0x20000;

inline constexpr std::uint32_t notes_limit = 65536;  // the most notes bytes a chunked replay has
inline constexpr std::size_t notes_size = 736;       // the notes record read from them

// The index: a head of four u32 (the magic, _, the entry count, _) and 8-byte entries.
inline constexpr std::size_t index_head_size = 16;
inline constexpr std::size_t index_entry_size = 8;
inline constexpr std::uint32_t index_room = 5400;  // entries the session has room for
inline constexpr std::uint32_t chunked_index_entries = 5400;
inline constexpr std::uint32_t block_index_entries = 1800;
inline constexpr std::uint32_t chunked_index_size =
    index_head_size + chunked_index_entries * index_entry_size;
inline constexpr std::uint32_t block_index_size = index_head_size + block_index_entries * index_entry_size;
static_assert(chunked_index_size == 43216 && block_index_size == 14416);

}  // namespace zelk::replay_format
