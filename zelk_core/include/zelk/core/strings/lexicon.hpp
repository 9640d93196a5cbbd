// The lexicon compiler: a language source (one message a line) becomes the compiled lexicon —
// an index of 32-bit entries (a position in bits 0-23, a length byte in bits 24-31) and the
// texts after it, equal words and equal word sequences shared. Pure: reading the file, the
// logs and the publication belong to the caller.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::lexicon {

inline constexpr std::uint32_t message_count = 1879;
inline constexpr std::size_t source_limit = 262144;
inline constexpr std::size_t lexicon_limit = 0xFFD0;
inline constexpr std::size_t header_size = 3140;
inline constexpr std::string_view file_prefix = "language file: ";

struct CompileStats {
    bool pad = false;
    std::uint32_t line_count = 1;
    std::uint32_t messages = 0;  // message lines of the source
    std::uint32_t empty_messages = 0;
    std::uint32_t source_text_size = 0;
    std::uint32_t words_encountered = 0;
    std::uint32_t words_stored = 0;
    std::uint32_t phrases_encountered = 0;
    std::uint32_t phrases_stored = 0;
    std::uint32_t phrase_token = 0x8000;  // 0x8000 + the phrases of two or more words
    std::uint32_t index_size = 0;
    std::uint32_t total_size = 0;
};

struct Compiled {
    std::vector<std::uint8_t> bytes;
    CompileStats stats;
};

// Compiles the bytes read from a language file (at most source_limit; a NUL ends the source)
// with an image heap of image_heap_kb KB. A bad source gives BadInput with its cause, led by
// "language file: " where the cause is one of the file's own faults. Any message count is laid
// out: the caller checks for message_count.
Result<Compiled> compile_source(std::span<const std::uint8_t> source, std::uint32_t image_heap_kb);

// The 3,140-byte header record of a compiled lexicon.
std::array<std::uint8_t, header_size> header_image(const CompileStats& stats);

// Reads a special-symbol type at `position` (just after a "\"): a visible byte (above 32); "#"
// takes two more visible bytes and adds 2 to the counter. On failure the position has moved
// past the byte looked at.
Status special_symbol(std::span<const std::uint8_t> text, std::size_t& position, std::uint32_t& counter);

}  // namespace zelk::lexicon
