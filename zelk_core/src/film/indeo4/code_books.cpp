/*
 * Builds and selects the variable-length code books used by the Indeo 4 decoder. A book is
 * described by a short list of rows and expanded into a table of 8192 entries, so that 13 stream
 * bits index a symbol and its code length directly. Eight books each for macroblocks and blocks
 * are predefined here, and a stream may also send its own rows. The last custom book is cached
 * beside its rows to avoid building it again.
 */
#include "zelk/core/film/indeo4/code_books.hpp"

#include <algorithm>

namespace zelk::film::indeo4 {
namespace {

// The place of a number in its list is the count of leading one bits in the row's codes, and the
// number itself is how many free bits follow. Reordering a list therefore changes its codes.
constexpr std::uint8_t mb_rows0[] = {0, 4, 5, 4, 4, 4, 6, 6};
constexpr std::uint8_t mb_rows1[] = {0, 2, 2, 3, 3, 3, 3, 5, 3, 2, 2, 2};
constexpr std::uint8_t mb_rows2[] = {0, 2, 3, 4, 3, 3, 3, 3, 4, 3, 2, 2};
constexpr std::uint8_t mb_rows3[] = {0, 3, 4, 4, 3, 3, 3, 3, 3, 2, 2, 2};
constexpr std::uint8_t mb_rows4[] = {0, 4, 4, 3, 3, 3, 3, 2, 3, 3, 2, 1, 1};
constexpr std::uint8_t mb_rows5[] = {0, 4, 4, 4, 4, 3, 3, 3, 2};
constexpr std::uint8_t mb_rows6[] = {0, 4, 4, 4, 4, 3, 3, 2, 2, 2};
constexpr std::uint8_t mb_rows7[] = {0, 4, 4, 4, 3, 3, 2, 3, 2, 2, 2, 2};

constexpr std::uint8_t block_rows0[] = {1, 2, 3, 4, 4, 7, 5, 5, 4, 1};
constexpr std::uint8_t block_rows1[] = {2, 3, 4, 4, 4, 7, 5, 4, 3, 3, 2};
constexpr std::uint8_t block_rows2[] = {2, 4, 5, 5, 5, 5, 6, 4, 4, 3, 1, 1};
constexpr std::uint8_t block_rows3[] = {3, 3, 4, 4, 5, 6, 6, 4, 4, 3, 2, 1, 1};
constexpr std::uint8_t block_rows4[] = {3, 4, 4, 5, 5, 5, 6, 5, 4, 2, 2};
constexpr std::uint8_t block_rows5[] = {3, 4, 5, 5, 5, 5, 6, 4, 3, 3, 2, 1, 1};
constexpr std::uint8_t block_rows6[] = {3, 4, 5, 5, 5, 6, 5, 4, 3, 3, 2, 1, 1};
constexpr std::uint8_t block_rows7[] = {3, 4, 4, 5, 5, 5, 6, 5, 5};

constexpr std::string_view code_too_long = "a code book with a code too long";

// Turns 110 of length 3 into 011. Codes are formed with their first bit highest, while the table
// is indexed with the first bit lowest.
std::uint32_t reversed_bits(std::uint32_t code, unsigned length) {
    std::uint32_t out = 0;
    for (unsigned i = 0; i < length; ++i) out |= ((code >> (length - 1 - i)) & 1u) << i;
    return out;
}

}  // namespace

const std::array<std::span<const std::uint8_t>, 8>& macroblock_row_descriptors() {
    // The spans point at constants of static storage, so the returned reference stays valid for
    // the whole run.
    static const std::array<std::span<const std::uint8_t>, 8> sets{mb_rows0, mb_rows1, mb_rows2, mb_rows3,
                                                                   mb_rows4, mb_rows5, mb_rows6, mb_rows7};
    return sets;
}

const std::array<std::span<const std::uint8_t>, 8>& block_row_descriptors() {
    static const std::array<std::span<const std::uint8_t>, 8> sets{block_rows0, block_rows1, block_rows2,
                                                                   block_rows3, block_rows4, block_rows5,
                                                                   block_rows6, block_rows7};
    return sets;
}

Indeo4Result<CodeBookRef> build_code_book(std::span<const std::uint8_t> rows) {
    auto book = std::make_shared<Indeo4CodeBook>();
    std::uint32_t symbol = 0;
    for (std::size_t i = 0; i < rows.size() && symbol < code_book_symbols; ++i) {
        const unsigned bits = rows[i];
        const bool last = i + 1 == rows.size();
        // Row i is i ones, a closing zero and the free bits; the last row needs no zero. Rows {1,
        // 2} give the 2-bit codes 00 and 01 for symbols 0 and 1, then the 3-bit codes 100 to 111
        // for symbols 2 to 5.
        const unsigned length = static_cast<unsigned>(i) + bits + (last ? 0 : 1);
        // Longer codes would not fit a table of 8192 entries, which is 13 bits of index.
        if (length > 13) return damaged(code_too_long);
        // A single row of 0 free bits has a code of length 0, which is stored as one bit.
        const unsigned stored = std::max(length, 1u);
        const std::uint32_t prefix = ((1u << i) - 1) << (bits + (last ? 0 : 1));
        for (std::uint32_t j = 0; j < (1u << bits) && symbol < code_book_symbols; ++j, ++symbol) {
            const std::uint32_t index = reversed_bits(prefix | j, length);
            // The low four bits hold the length and the rest the symbol plus one: symbol 5 with
            // length 3 is stored as 6 << 4 | 3 = 99.
            const auto entry = static_cast<std::uint16_t>(((symbol + 1) << 4) | stored);
            // Bits beyond the code may be anything, so its entry is repeated for each of their
            // values; a 3-bit code fills 1024 places.
            for (std::uint32_t high = 0; high < (8192u >> stored); ++high) book->entries[index | (high << stored)] = entry;
        }
    }
    return CodeBookRef(std::move(book));
}

CodeBookSet build_code_book_set(const std::array<std::span<const std::uint8_t>, 8>& descriptors) {
    CodeBookSet set;
    for (std::size_t i = 0; i < set.size(); ++i) {
        Indeo4Result<CodeBookRef> built = build_code_book(descriptors[i]);
        // The rows passed for these sets are constants, so a failure is a programming error and
        // not damaged input.
        if (!built) panic("a predefined Indeo 4 code book does not build");
        set[i] = std::move(built.value());
    }
    return set;
}

Indeo4Status read_code_book_choice(Indeo4Bits& bits, bool present, const CodeBookSet& predefined,
                                   CodeBookChoice& choice) {
    // Without a choice in the stream, book 7 is used. A sent 7 means custom rows instead, so that
    // book is reachable only this way.
    if (!present) {
        choice.chosen = predefined[7];
        return {};
    }
    const std::uint32_t number = bits.read(3);
    if (number < 7) {
        choice.chosen = predefined[number];
        return {};
    }
    const std::uint32_t count = bits.read(4);
    if (count == 0) return damaged("an empty custom code book");
    std::vector<std::uint8_t> rows(count);
    for (std::uint8_t& row : rows) row = static_cast<std::uint8_t>(bits.read(4));
    // The same rows always build the same book, so comparing them is enough to reuse it.
    if (choice.cached && choice.cached_rows == rows) {
        choice.chosen = choice.cached;
        return {};
    }
    // Cleared before building, so a failed build cannot leave an old book paired with other rows.
    // The chosen book is not touched by a failure.
    choice.cached.reset();
    choice.cached_rows.clear();
    Indeo4Result<CodeBookRef> built = build_code_book(rows);
    if (!built) return built.error();
    choice.cached = built.value();
    choice.cached_rows = std::move(rows);
    choice.chosen = choice.cached;
    return {};
}

}  // namespace zelk::film::indeo4
