/*
 * Encodes glyph pictures as run-length records and joins records into a table. Cells below zero
 * are gaps and the others are pixels; runs_of splits a row into runs, which short_glyph writes in
 * single bytes and long_glyph in 32-bit words. Numbers wider than a byte go low byte first.
 */
#include "zelk/demo/files/glyph_records.hpp"

#include <cstddef>
#include <utility>

namespace zelk::test {

namespace {

void put_word(GlyphBytes& bytes, std::uint32_t word) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
}

// Runs of a row: (skip, first cell, count), gaps between them skipped.
template <typename Cell>
std::vector<std::pair<std::size_t, std::pair<std::size_t, std::size_t>>> runs_of(
    const std::vector<Cell>& row) {
    // A run holds at least one cell, which leaves a count of 0 free to mark the end of a row. A
    // gap at the row's end yields no run: {-1, -1, 5, 6, -1} gives one run with skip 2, first cell
    // 2 and count 2.
    std::vector<std::pair<std::size_t, std::pair<std::size_t, std::size_t>>> runs;
    std::size_t at = 0;
    while (at < row.size()) {
        std::size_t gap = 0;
        while (at < row.size() && row[at] < 0) ++gap, ++at;
        if (at == row.size()) break;
        const std::size_t first = at;
        while (at < row.size() && row[at] >= 0) ++at;
        runs.push_back({gap, {first, at - first}});
    }
    return runs;
}

}  // namespace

// The width is taken from the first row. Sizes, counts and cells must fit in a byte. The row {5,
// -1, 7} becomes 1 0 5, 1 1 7, 0.
GlyphBytes short_glyph(std::uint8_t xo, std::uint8_t yo, const std::vector<std::vector<int>>& rows) {
    GlyphBytes bytes{xo, yo, static_cast<std::uint8_t>(rows.empty() ? 0 : rows[0].size()),
                static_cast<std::uint8_t>(rows.size())};
    for (const auto& row : rows) {
        for (const auto& [skip, run] : runs_of(row)) {
            bytes.push_back(static_cast<std::uint8_t>(run.second));
            bytes.push_back(static_cast<std::uint8_t>(skip));
            for (std::size_t i = 0; i < run.second; ++i)
                bytes.push_back(static_cast<std::uint8_t>(row[run.first + i]));
        }
        bytes.push_back(0);
    }
    return bytes;
}

GlyphBytes long_glyph(std::uint16_t xo, std::uint16_t yo, const std::vector<std::vector<std::int64_t>>& rows) {
    GlyphBytes bytes;
    // This leading word sets the long form apart, and the four 16-bit sizes follow it.
    put_word(bytes, 0xFFFFFFFF);
    const auto w = static_cast<std::uint16_t>(rows.empty() ? 0 : rows[0].size());
    const auto h = static_cast<std::uint16_t>(rows.size());
    for (std::uint16_t v : {xo, yo, w, h}) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    for (const auto& row : rows) {
        for (const auto& [skip, run] : runs_of(row)) {
            put_word(bytes, static_cast<std::uint32_t>(run.second));
            put_word(bytes, static_cast<std::uint32_t>(skip));
            for (std::size_t i = 0; i < run.second; ++i)
                put_word(bytes, static_cast<std::uint32_t>(row[run.first + i]));
        }
        put_word(bytes, 0);
    }
    return bytes;
}

GlyphBytes glyph_table(const std::vector<GlyphBytes>& records) {
    GlyphBytes bytes;
    // Offsets count from the start of the table, so the first record lies just past the offsets
    // themselves. Two records of 10 and 12 bytes get offsets 8 and 18, with no padding between
    // them.
    std::uint32_t at = static_cast<std::uint32_t>(records.size() * 4);
    for (const GlyphBytes& r : records) {
        put_word(bytes, at);
        at += static_cast<std::uint32_t>(r.size());
    }
    for (const GlyphBytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

}  // namespace zelk::test
