/*
 * Copies bytes into and out of a lent block of 32-bit words that others may be using at the same
 * time. read_bytes and write_bytes check the range first, then go through it with atomic accesses,
 * whole words where they can and parts of words at the ends; a part is written through
 * merge_into_word. Each access to a word is atomic but a copy as a whole isn't, so a reader can
 * get some words new and others old. check_lent_field only tests a range, and returns an error
 * where the copies would panic.
 */
#include "zelk/base/memory/lent_block.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::shared_memory {

namespace {

std::uint8_t byte_of(std::uint32_t word, std::size_t k) {
    return static_cast<std::uint8_t>(word >> (8 * k));
}

// Four bytes as the word that holds them (byte k in bits 8k..8k+7), and back.
std::uint32_t word_of(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, 4);
    } else {
        for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
    }
    return value;
}
void put_word(std::uint32_t word, std::uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &word, 4);
    } else {
        for (std::size_t k = 0; k < 4; ++k) bytes[k] = byte_of(word, k);
    }
}

// The end of the run of whole words from byte p (a word's first byte) that lie inside both the
// count's end and the block's whole words.
std::size_t whole_words_end(std::size_t end, std::size_t whole) {
    // For end 10 and whole 8 this is 8; for end 7 it is 4, as the word at 4 isn't fully asked for.
    return std::min(end, whole) & ~std::size_t{3};
}

void require_inside(std::span<std::uint32_t> words, std::size_t byte_length, std::size_t start,
                    std::size_t count) {
    // The first test keeps byte_length within the words given; the copy loops rely on it, since
    // they index words with no check of their own.
    if (byte_length > words.size() * 4 || !plain_buffer::fits(byte_length, start, count)) {
        panic(fmt::format("lent memory: {} bytes at {} of a block of {}", count, start, byte_length));
    }
}

// Replaces count bytes from byte k of a word, keeping the others, retried until no other writer
// came in between.
void merge_into_word(std::uint32_t& word, std::size_t k, const std::uint8_t* source, std::size_t count) {
    std::atomic_ref<std::uint32_t> shared(word);
    std::uint32_t seen = shared.load(std::memory_order_relaxed);
    std::uint32_t mask = 0, bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // With k = 1 and source bytes AA BB the mask becomes 0x00FFFF00 and the bits 0x00BBAA00. k
        // + count must not pass 4, or the shift would leave the word.
        mask |= 0xFFu << (8 * (k + i));
        bits |= std::uint32_t{source[i]} << (8 * (k + i));
    }
    // A failed exchange reloads seen, so each try merges into the newest word and bytes another
    // writer put beside these aren't lost.
    while (!shared.compare_exchange_weak(seen, (seen & ~mask) | bits, std::memory_order_acq_rel,
                                         std::memory_order_relaxed)) {
    }
}

}  // namespace

void read_bytes(std::span<std::uint32_t> words, std::size_t byte_length, std::size_t start,
                std::uint8_t* destination, std::size_t count) {
    require_inside(words, byte_length, start, count);
    const std::size_t whole = byte_length & ~std::size_t{3};
    const std::size_t end = start + count;
    // For a block of 10 bytes, start 2 and count 8: bytes 2 and 3 come from word 0, word 1 goes
    // whole, then bytes 8 and 9 go singly, as they lie past the last whole word.
    for (std::size_t p = start; p < end;) {
        if (p % 4 == 0 && p + 4 <= whole_words_end(end, whole)) {
            for (const std::size_t stop = whole_words_end(end, whole); p < stop; p += 4, destination += 4)
                put_word(std::atomic_ref<std::uint32_t>(words[p / 4]).load(std::memory_order_relaxed), destination);
            continue;
        }
        const std::uint32_t word =
            std::atomic_ref<std::uint32_t>(words[p / 4]).load(std::memory_order_relaxed);
        if (p >= whole) {
            *destination++ = byte_of(word, p % 4);
            ++p;
            continue;
        }
        const std::size_t stop = std::min(end, (p / 4 + 1) * 4);
        for (; p < stop; ++p) *destination++ = byte_of(word, p % 4);
    }
}

void write_bytes(std::span<std::uint32_t> words, std::size_t byte_length, std::size_t start,
                 const std::uint8_t* source, std::size_t count) {
    require_inside(words, byte_length, start, count);
    const std::size_t whole = byte_length & ~std::size_t{3};
    const std::size_t end = start + count;
    for (std::size_t p = start; p < end;) {
        // Only a word that the range covers completely is stored outright; storing a partly
        // covered one that way would overwrite its other bytes.
        if (p % 4 == 0 && p + 4 <= whole_words_end(end, whole)) {
            for (const std::size_t stop = whole_words_end(end, whole); p < stop; p += 4, source += 4)
                std::atomic_ref<std::uint32_t>(words[p / 4]).store(word_of(source), std::memory_order_relaxed);
            continue;
        }
        std::uint32_t& word = words[p / 4];
        std::size_t n = 1;
        // Past the last whole word n stays 1, so the trailing bytes are merged one by one and
        // nothing beyond byte_length is changed.
        if (p < whole) n = std::min(end, (p / 4 + 1) * 4) - p;
        merge_into_word(word, p % 4, source, n);  // part of a word: the run above takes the whole ones
        source += n;
        p += n;
    }
}

}  // namespace zelk::shared_memory

namespace zelk::pool {

Status check_lent_field(std::size_t field_length, std::uint32_t offset, std::size_t count,
                        std::string_view what) {
    if (plain_buffer::fits(field_length, offset, count)) return ok();
    // The refusal is logged here with its numbers, because the error returned below carries only a
    // fixed text.
    program_log::write_line(fmt::format("pointers: {}: {} bytes at offset {}, past the {} bytes", what, count,
                                        hex(offset), hex(field_length)));
    return Error::bad_input(std::string(past_the_field));
}

}  // namespace zelk::pool
