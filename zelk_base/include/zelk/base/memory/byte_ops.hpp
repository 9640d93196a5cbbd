// Operation tables through which code reaches a buffer without knowing its size. Each table
// keeps the slot order of the game's own tables, the unused second slot included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {

// The byte operations of a buffer kind: length, a second operation that answers 0 for every
// kind, read byte, write byte. A position at or past the length stops the thread: callers check
// first (plain_buffer::check_range).
struct ByteOps {
    std::size_t (*len)(const void* object);
    std::size_t (*second)(const void* object);
    std::uint8_t (*read_byte)(void* object, std::size_t position);
    void (*write_byte)(void* object, std::size_t position, std::uint8_t byte);
};
using PlaceOps = ByteOps;

// The text operations of a text buffer kind: read the NUL-ended text, write bytes at an offset.
struct TextBufferOps {
    Result<std::string> (*read_text)(void* object);
    Status (*write_at)(void* object, std::size_t offset, std::string_view bytes, std::string_view what);
};

// The word operations of a table of 32-bit words. An index outside the table stops the thread.
struct WordOps {
    std::size_t (*count)(const void* object);
    std::uint32_t (*read_word)(void* object, std::size_t index);
    void (*write_word)(void* object, std::size_t index, std::uint32_t value);
};

// The tables of one buffer type, made from its members (size, read_byte, write_byte, read_text,
// write_at, count, read_word, write_word), so every kind shares one pattern.
template <typename Buffer>
inline constexpr ByteOps byte_ops_of{
    [](const void*) -> std::size_t { return Buffer::size; },
    [](const void*) -> std::size_t { return 0; },
    [](void* o, std::size_t p) -> std::uint8_t { return static_cast<Buffer*>(o)->read_byte(p); },
    [](void* o, std::size_t p, std::uint8_t b) { static_cast<Buffer*>(o)->write_byte(p, b); },
};

template <typename Buffer>
inline constexpr TextBufferOps text_ops_of{
    [](void* o) { return static_cast<Buffer*>(o)->read_text(); },
    [](void* o, std::size_t offset, std::string_view bytes, std::string_view what) {
        return static_cast<Buffer*>(o)->write_at(offset, bytes, what);
    },
};

template <typename Table>
inline constexpr WordOps word_ops_of{
    [](const void*) -> std::size_t { return Table::count; },
    [](void* o, std::size_t i) -> std::uint32_t { return static_cast<Table*>(o)->read_word(i); },
    [](void* o, std::size_t i, std::uint32_t v) { static_cast<Table*>(o)->write_word(i, v); },
};

}  // namespace zelk
