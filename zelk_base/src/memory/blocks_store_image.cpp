// The BlocksStore's initial image: the level characters of pointer places 20..403, the car
// places and view marks, the stage codes with their time counts, the small tables and the
// physics patch settings.
#include <array>
#include <cstring>
#include <string_view>

#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::blocks {

namespace {

using namespace race::blocks_store;

constexpr std::string_view row_a = "00000000000011112222333344445566789abcdddddddddd";

// One row of level characters and the row number it belongs at; numbers may be skipped.
struct LevelRow {
    std::size_t row;
    std::string_view characters;
};
// Rows that are not listed, such as 6 and 7, keep the '0' characters that init fills in
// beforehand.
constexpr std::array<LevelRow, 22> level_rows = {{
    {0, row_a},
    {1, "00001111222233334444555566778899aabbbbbbbbbbdddd"},
    {2, "0000000000112222333344445555667789abcddddddddddd"},
    {3, "0000000011112222333344445555667789abcdeeeeeeeeee"},
    {4, "0000000000000011223344556789abcdeeeeeeeeeeeeeeee"},
    {5, row_a},
    {8, "00001111222233334444555566778899aabbcccccccccccc"},
    {9, "000011112222333344445555789a8899aabbbbbbbbbbbbbb"},
    {13, "00001111222233334444555566778899abbbbbbbbbbbbbbb"},
    {14, row_a},
    {16, "0000000011112222333344445566667789abcdeeeeeeeeee"},
    {17, row_a},
    {20, row_a},
    {23, row_a},
    {24, row_a},
    {25, row_a},
    {26, row_a},
    {27, row_a},
    {28, row_a},
    {29, row_a},
    {30, row_a},
    {31, row_a},
}};

// Evaluated by the static_assert below, so a row of the wrong length or with too high a number
// stops the build instead of overwriting its neighbour.
constexpr bool rows_fit() {
    for (const auto& row : level_rows)
        if (row.characters.size() != level_row_bytes || row.row >= level_row_count) return false;
    return true;
}
static_assert(rows_fit());

// Entries 0 to 16 climb from -1 to 1 and entries 17 to 31 fall back to -0.9. The last two, 0 and
// -1, break that pattern, so the table is not a plain repeating wave.
constexpr std::array<float, 34> swing_table = {-1.0f, -0.9f, -0.8f, -0.7f, -0.5f, -0.3f, -0.2f, -0.1f, 0.0f,
                                               0.1f,  0.2f,  0.3f,  0.5f,  0.7f,  0.8f,  0.9f,  1.0f,  0.9f,
                                               0.8f,  0.7f,  0.5f,  0.3f,  0.2f,  0.1f,  0.0f,  -0.1f, -0.2f,
                                               -0.3f, -0.5f, -0.7f, -0.8f, -0.9f, 0.0f,  -1.0f};

// Indexed by the stage's position from 0, in the same order as the codes init computes, not by the
// code itself.
constexpr std::array<std::uint32_t, stage_count> stage_time_counts = {
    9,  11, 12, 8,  12, 13, 11, 8,  9,  10, 14, 14, 11, 11, 13, 14, 13, 12,
    12, 12, 12, 11, 10, 11, 16, 14, 14, 15, 10, 14, 8,  9,  9,  9,  4,  10};

constexpr std::array<std::uint32_t, 13> small_integers = {6, 3, 1, 5, 2, 4, 40, 60, 60, 20, 20, 75, 60};

// Runs of (count, value) that make the three 28-byte tables of words 1136..1156.
struct Run {
    std::uint8_t count;
    std::uint8_t value;
};
// The array has room for 18 runs; the ones not listed are zero-initialised, and a count of 0
// writes nothing. The counts here add up to 28: 11+1+1+2+1+4+3+3+1+1.
constexpr std::array<Run, 18> table_1 = {
    {{11, 250}, {1, 200}, {1, 150}, {2, 100}, {1, 90}, {4, 70}, {3, 60}, {3, 50}, {1, 40}, {1, 30}}};
constexpr std::array<Run, 18> table_2 = {
    {{12, 250}, {1, 100}, {1, 70}, {1, 60}, {6, 50}, {3, 40}, {1, 30}, {3, 20}}};
constexpr std::array<Run, 18> table_3 = {
    {{10, 250}, {1, 110}, {1, 80}, {2, 70}, {1, 60}, {5, 50}, {2, 40}, {3, 30}, {3, 20}}};

// Expands the runs one after another from offset, each starting where the last one ended.
template <std::size_t N>
void put_runs(ImageRef<BlocksStore::size>& image, std::size_t offset, const std::array<Run, N>& runs) {
    std::size_t at = offset;
    for (const Run& run : runs) {
        image.fill(at, run.count, run.value);
        at += run.count;
    }
    // Checked after the writes: a table whose counts do not total 28 bytes faults, as it would
    // leave a gap or run into the next table.
    if (at != offset + 28) image_fault(28, at - offset, 0);
}

}  // namespace

// Clears the payload and then writes each group at its word position; word_at turns a word number
// into the offset that the image setters take.
void BlocksStore::init(std::span<std::uint8_t> payload) {
    if (payload.size() != size) image_fault(size, 0, payload.size());
    ImageRef<size> image(payload.data());
    image.clear();

    // The fill has to come before the listed rows, which overwrite their own parts of it.
    image.fill(word_at(level_rows_word), level_row_count * level_row_bytes, '0');
    for (const auto& row : level_rows)
        image.put_text(word_at(level_rows_word) + row.row * level_row_bytes, row.characters);

    for (std::size_t k = 0; k < swing_table.size(); ++k) image.set_f32(word_at(512 + k), swing_table[k]);
    for (std::size_t word : {548, 554, 560, 565, 570, 929}) image.set_f32(word_at(word), 1.0f);

    for (std::uint32_t car = 0; car < blocks::car_count; ++car) {
        // Each car's place gets the handle of the car with the same number, so the places start
        // out in car order.
        image.set_u32(word_at(car_places_word + car), car_handle(car));
        image.set_u32(word_at(view_marks_word + car), view_mark(car));
    }

    for (std::size_t k = 0; k < stage_count; ++k) {
        // Codes run in groups of six, and each group starts ten higher. Stages 0 to 5 get 21 to
        // 26, stage 6 gets 31, and stage 35 gets 21 + 50 + 5 = 76.
        image.set_u32(word_at(stage_codes_word + k), static_cast<std::uint32_t>(21 + 10 * (k / 6) + k % 6));
        image.set_u32(word_at(stage_counts_word + k), stage_time_counts[k]);
    }

    for (std::size_t word = 1102; word <= 1111; ++word) image.set_f32(word_at(word), 1.0f);
    for (std::size_t k = 0; k < small_integers.size(); ++k)
        image.set_u32(word_at(1118 + k), small_integers[k]);
    image.set_u32(word_at(1132), 0x387BA882u);  // 0.00006
    put_runs(image, word_at(1136), table_1);
    // The tables are packed 28 bytes apart, so the three take 84 bytes, or 21 words, and end just
    // before word 1157.
    put_runs(image, word_at(1136) + 28, table_2);
    put_runs(image, word_at(1136) + 56, table_3);
    image.set_f32(word_at(1157), 0.2f);
    image.set_u32(word_at(1158), 1);
    // Numbers the words from 1: word 1228 holds 1 and word 1249 holds 22.
    for (std::uint32_t k = 0; k < 22; ++k) image.set_u32(word_at(1228 + k), k + 1);

    image.set_u32(word_at(1251), 12);
    for (std::size_t word = 1253; word <= 1262; ++word) image.set_u32(word_at(word), 100);
}

}  // namespace zelk::blocks
