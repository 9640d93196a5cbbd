// Indeo Video 4 code books: a code book built from a row descriptor and read with one 13-bit
// lookup, the eight predefined macroblock and block code books, and the choice of a code book
// by a picture or band header, with its cache of the last custom one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "zelk/core/film/indeo4/bits.hpp"

namespace zelk::film::indeo4 {

// 8192 entries by the next 13 bits: 0 no code, else ((symbol + 1) << 4) | length.
struct Indeo4CodeBook {
    std::array<std::uint16_t, 8192> entries{};
};
using CodeBookRef = std::shared_ptr<const Indeo4CodeBook>;
using CodeBookSet = std::array<CodeBookRef, 8>;

inline constexpr std::size_t code_book_symbols = 256;

// Rows of bit counts (1 to 16 rows, each 0-15); codes longer than 13 bits give "a code book
// with a code too long".
Indeo4Result<CodeBookRef> build_code_book(std::span<const std::uint8_t> rows);
// Eight code books from eight descriptors; a descriptor that fails stops the program.
CodeBookSet build_code_book_set(const std::array<std::span<const std::uint8_t>, 8>& descriptors);

// The two predefined sets.
const std::array<std::span<const std::uint8_t>, 8>& macroblock_row_descriptors();
const std::array<std::span<const std::uint8_t>, 8>& block_row_descriptors();

// A chosen code book (none yet) and the last custom one with its rows.
struct CodeBookChoice {
    CodeBookRef chosen;
    std::vector<std::uint8_t> cached_rows;
    CodeBookRef cached;
};

// With `present` clear the choice becomes predefined book 7; else 3 bits pick 0-6 or a custom
// descriptor (4 bits of row count, then 4 bits a row) that the cache spares rebuilding. An
// error keeps the previous choice.
Indeo4Status read_code_book_choice(Indeo4Bits& bits, bool present, const CodeBookSet& predefined,
                                   CodeBookChoice& choice);

// One symbol by the next 13 bits; none for a slot without a code (the reader then does not move).
struct CodeSymbol {
    std::uint32_t symbol = 0;
    bool found = false;
};
inline CodeSymbol read_symbol(Indeo4Bits& bits, const Indeo4CodeBook& book) {
    const std::uint16_t entry = book.entries[bits.peek(13)];
    if (entry == 0) return {};
    bits.skip(entry & 15u);
    return {static_cast<std::uint32_t>((entry >> 4) - 1), true};
}

// A macroblock code: an empty slot reads as symbol 0 of no length.
inline std::int32_t read_signed_macroblock_symbol(Indeo4Bits& bits, const Indeo4CodeBook& book) {
    return signed_symbol(read_symbol(bits, book).symbol);
}

}  // namespace zelk::film::indeo4
