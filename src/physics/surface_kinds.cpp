/*
 * Answers a request for one 32-bit word of the surface kinds by its index. Two tables of equal
 * length, built at compile time, decide the answer: the first says whether the word comes from the
 * live record and from where, the second holds the constants for the rest. An index past the table
 * is reported to the host and refused.
 */
#include "physics/surface_kinds.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::physics {

namespace {

// Negative, so it can't be mistaken for a live word number, which starts at 0.
constexpr std::int8_t fixed_word = -1;

// For each index: the live record's word it reads, or fixed_word.
constexpr auto live_words = [] {
    std::array<std::int8_t, surface_word_count> live{};
    // The fill is needed because a zero left by the initialiser would mean live word 0.
    live.fill(fixed_word);
    // Pairs of table index and live word. The highest word, 19, ends at byte 80 of the live
    // record.
    const std::pair<std::uint8_t, std::int8_t> reads[] = {
        {105, 0}, {106, 1}, {107, 2}, {108, 3}, {118, 4}, {119, 5}, {120, 6}, {121, 7}, {98, 9}, {109, 10},
        {110, 11}, {112, 12}, {113, 13}, {114, 14}, {115, 15}, {116, 16}, {154, 18}, {155, 19}};
    for (auto [index, word] : reads) live[index] = word;
    return live;
}();

constexpr auto fixed_words = [] {
    // Starts at zero, so an index set in neither table reads 0.
    std::array<std::uint32_t, surface_word_count> words{};
    words[0] = 3;
    words[1] = 5;
    words[2] = 4;
    words[3] = 0;
    words[11] = 0x3F99999A;  // 1.2f
    words[12] = 0x49800000;  // 1048576.0f
    const std::uint32_t runs[] = {0x03020100, 0x07060504, 0x02030001, 0x05040706, 0x01000302, 0x06070405,
                                  0x03020100, 0x07060504, 0x07060504, 0x00010203, 0x03020100, 0x07060504,
                                  0x03020100, 0x07060504, 0x03020100, 0x07060504};
    // Fills indices 41 to 56, one for each of the sixteen runs.
    for (std::size_t k = 0; k < std::size(runs); ++k) words[41 + k] = runs[k];
    const std::pair<std::uint8_t, std::uint32_t> steps[] = {
        {67, 4}, {68, 8}, {69, 12}, {70, 4}, {72, 12}, {73, 8}, {74, 8}, {75, 12}, {77, 4}, {78, 12}, {79, 8},
        {80, 4}, {82, 8}, {84, 12}, {85, 4}, {86, 12}, {87, 4}, {88, 8}, {91, 8}, {92, 4}, {93, 12}, {94, 4},
        {95, 12}, {97, 8}};
    for (auto [index, word] : steps) words[index] = word;
    words[99] = 0x42960000;  // 75.0f
    words[100] = 1;
    words[161] = 192;
    words[162] = 192;
    return words;
}();

}  // namespace

Result<std::uint32_t> surface_kind_word(SurfaceLiveRecord live, std::uint64_t index) {
    if (index >= surface_word_count) {
        host_hooks::report(fmt::format("pointers: the surface kinds (a byte index past the table): dword {}, past the {} dwords listed",
                                       index, surface_word_count));
        return Error::bad_input("a dword past the fields of its record");
    }
    // Index 110 maps to live word 11 and reads byte 44 of the record; index 67 is fixed and gives
    // 4.
    std::int8_t word = live_words[index];
    return word == fixed_word ? fixed_words[index] : live.u32(4 * static_cast<std::size_t>(word));
}

}  // namespace zelk::physics
