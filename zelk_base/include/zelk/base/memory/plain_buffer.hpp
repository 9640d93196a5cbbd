// Plain buffers: the game's fixed-size byte arrays (texts, names, small tables), each a byte
// image behind a borrow flag. Every write is range-checked before a byte is touched; a refused write reports
// the broken limit, returns "past the end of a buffer" and leaves the buffer and its flag as
// they were. A text in a buffer ends with a NUL that is one of its bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/byte_ops.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::plain_buffer {

inline constexpr std::string_view text_with_no_end = "a text with no end in its buffer";

// A byte position that reached a buffer's own operations unchecked: a fault of the caller.
[[noreturn]] void position_past_end(std::size_t position, std::size_t size);

// Copies checked bytes into a buffer (kept out of line: the check before it is out of line too).
void copy_in(std::uint8_t* destination, std::string_view bytes);

// The first NUL among the bytes, or the error "a text with no end in its buffer".
Result<std::string> text_before_nul(const std::uint8_t* bytes, std::size_t size);

// The check of a buffer known only through its length operation. On failure reports
// "place: {length} bytes at {offset} of a buffer of {len}, from {file}:{line}:{col}" (all
// decimal, the caller's location) and returns "past the end of a buffer".
Status check_range(const void* object, std::size_t (*len)(const void*), std::size_t offset,
                   std::size_t length, std::source_location where = std::source_location::current());

inline Status check_64(std::size_t offset, std::size_t length, std::string_view what) {
    return check_range(64, offset, length, what);
}

}  // namespace zelk::plain_buffer

namespace zelk {

template <std::size_t N>
class PlainBuffer : public InlineSection<Image<N>> {
  public:
    static constexpr std::size_t size = N;

    std::uint8_t read_byte(std::size_t position) {
        if (position >= N) plain_buffer::position_past_end(position, N);
        return this->read()->data()[position];
    }
    void write_byte(std::size_t position, std::uint8_t byte) {
        if (position >= N) plain_buffer::position_past_end(position, N);
        this->write()->data()[position] = byte;
    }

    // The bytes before the first NUL; "a text with no end in its buffer" when none is NUL.
    Result<std::string> read_text() { return plain_buffer::text_before_nul(this->read()->data(), N); }

    // Check, then borrow, then copy. No NUL is added: a whole text includes its own.
    Status write_at(std::size_t offset, std::string_view bytes, std::string_view what) {
        ZELK_TRY(plain_buffer::check_range(N, offset, bytes.size(), what));
        plain_buffer::copy_in(this->write()->data() + offset, bytes);
        return ok();
    }
};

// A 32-bit word seen as 4 bytes, least significant first. It has no borrow flag.
struct WordBytes {
    static constexpr std::size_t size = 4;
    std::uint32_t word = 0;

    std::uint8_t read_byte(std::size_t k) const {
        if (k >= size) plain_buffer::position_past_end(k, size);
        return static_cast<std::uint8_t>(word >> (8 * k));
    }
    void write_byte(std::size_t k, std::uint8_t byte) {
        if (k >= size) plain_buffer::position_past_end(k, size);
        word = (word & ~(0xFFu << (8 * k))) | (std::uint32_t{byte} << (8 * k));
    }
};

// Tables of 32-bit words, plain or behind a borrow flag. An index outside stops the thread.
template <std::size_t Count>
class PlainWords {
  public:
    static constexpr std::size_t count = Count;

    std::uint32_t read_word(std::size_t index) const { return words_[checked(index)]; }
    void write_word(std::size_t index, std::uint32_t value) { words_[checked(index)] = value; }

    static std::size_t checked(std::size_t index) {
        if (index >= Count) plain_buffer::position_past_end(index * 4, Count * 4);
        return index;
    }

  private:
    std::array<std::uint32_t, Count> words_{};
};

template <std::size_t Count>
class FlaggedWords : public InlineSection<std::array<std::uint32_t, Count>> {
  public:
    static constexpr std::size_t count = Count;

    std::uint32_t read_word(std::size_t index) { return (*this->read())[PlainWords<Count>::checked(index)]; }
    void write_word(std::size_t index, std::uint32_t value) {
        (*this->write())[PlainWords<Count>::checked(index)] = value;
    }
};

// The two word tables of the screen-mode lists and screen drawing: two words behind a flag, and
// 256 plain words read as 64 entries of four (word i is word i mod 4 of entry i div 4).
using WordPair = FlaggedWords<2>;
using WordEntries64 = PlainWords<256>;

// The options state's two texts, and the object file buffer of object loading.
using OptionsText16 = PlainBuffer<16>;
using OptionsText64 = PlainBuffer<64>;
using ObjectFileBuffer = PlainBuffer<0x40000>;

}  // namespace zelk

namespace zelk::plain_buffer {

// Bytes into a shared text buffer: the 256-byte one (checked as check_256) or the 1,024-byte
// one (the same check and line with size 0x400).
template <std::size_t N>
requires(N == 256 || N == 1024) Status
    append_text(PlainBuffer<N>& buffer, std::size_t offset, std::string_view bytes, std::string_view what) {
    return buffer.write_at(offset, bytes, what);
}

// At most 16 bytes to offset 0 of an options text (no NUL added), checked as "an options text".
Status write_16(OptionsText16& buffer, std::string_view bytes);

// A copy of all the bytes of an options text, its NULs included.
// Used by: nothing (the options state's text getters are "reached through the options state's
// field table"; the options state keeps its texts as strings and has no such table).
template <std::size_t N>
std::array<std::uint8_t, N> get_options_text(PlainBuffer<N>& buffer) {
    std::array<std::uint8_t, N> copy;
    std::memcpy(copy.data(), buffer.read()->data(), N);
    return copy;
}

// The options state's setters: a text longer than its buffer cannot be stored, and the
// refusal ends the program ("saves::options_state refused: past the end of a buffer").
void set_options_text(OptionsText16& buffer, std::string_view bytes);
void set_options_text(OptionsText64& buffer, std::string_view bytes);

// The first text, the second, then a NUL, when all of it fits the capacity; none otherwise.
std::optional<std::string> join_c_text(std::string_view first, std::string_view second, std::size_t capacity);

// The little-endian word at an offset of the object file buffer ("a word of an object's file").
Result<std::uint32_t> read_object_word(ObjectFileBuffer& buffer, std::size_t offset);

}  // namespace zelk::plain_buffer
