/*
 * Checks how the options model is cut into a fixed row of byte pieces and joined again, and how
 * the older binary file wraps them. append_pieces writes the pieces in the order read_old_options
 * expects, so the two must change together with piece_sizes. The file image puts 16 bytes before
 * the pieces and four after them, and judge returns either a model or a refusal.
 */
#include "zelk/core/options/model.hpp"

#include <cstring>
#include <numeric>

#include <gtest/gtest.h>

#include "zelk/core/options/old_options_file.hpp"
#include "zelk/test/option_models.hpp"

namespace zelk::options::model {
namespace {

TEST(OptionsModel, DefaultsAndPieceSizes) {
    const OptionsModel model = default_options();
    EXPECT_EQ(model.pages.switches.size(), 11u);
    EXPECT_EQ(model.pages.audio.size(), 6u);
    EXPECT_EQ(model.cars.first_numbers.size(), 40u);
    EXPECT_EQ(model.cars.second_numbers.size(), 20u);
    EXPECT_EQ(model.sound.film_volume, 64u);
    EXPECT_EQ(model.display, document::Display{});
    EXPECT_EQ(model.records.championship, Image<10'824>{});
    EXPECT_TRUE(model.players[3].profiles.empty());
    EXPECT_FALSE(model.players[0].controller_device.has_value());

    const auto& sizes = piece_sizes();
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), std::size_t{0}), 46'678u);
    // Piece 38 holds the eleven switches as four-byte words, 11 * 4 = 44, and piece 43 the six
    // one-byte arcade levels.
    EXPECT_EQ(sizes[38], 44u);
    EXPECT_EQ(sizes[43], 6u);
    EXPECT_EQ(sizes[46], 10'824u);
    std::vector<std::uint8_t> out;
    append_pieces(model, out);
    EXPECT_EQ(out.size(), 46'678u);
}

TEST(OptionsModel, PiecesLandInTheirFields) {
    // Every piece filled with its own number: each field shows where its bytes came from.
    std::vector<std::vector<std::uint8_t>> bytes;
    for (std::size_t i = 0; i < piece_count; ++i) bytes.emplace_back(piece_sizes()[i], static_cast<std::uint8_t>(i + 1));
    // The slices only point into bytes, which must stay alive and unchanged in size while they are
    // used.
    std::vector<std::span<const std::uint8_t>> slices(bytes.begin(), bytes.end());
    OptionsModel model = default_options();
    ASSERT_TRUE(read_old_options(model, slices));
    EXPECT_EQ(model.kept.runs, 0x01010101u);
    // Piece i is filled with i + 1, so 48 means piece 47. Events are not stored in index order:
    // event 5 comes from piece 47 and event 0 from piece 52, before event 6 from piece 53.
    EXPECT_EQ(model.records.events[5].u8(0), 48);
    EXPECT_EQ(model.records.events[0].u8(0), 53);
    EXPECT_EQ(model.records.events[6].u8(0), 54);
    EXPECT_EQ(model.records.events[11].u8(1147), 59);
    EXPECT_EQ(model.records.rallies[0].u8(0), 60);
    EXPECT_EQ(model.players[3].name.u8(31), 69);
    EXPECT_EQ(model.sound.engine_volume, 0x26262626u);
    EXPECT_EQ(model.pages.arcade_levels_won.u8(5), 44);
    EXPECT_EQ(model.cars.second_numbers[19], 0x2E2E2E2Eu);
    EXPECT_EQ(model.sound.film_volume, 64u);  // no piece

    std::vector<std::uint8_t> out;
    append_pieces(model, out);
    std::vector<std::uint8_t> joined;
    for (const auto& piece : bytes) joined.insert(joined.end(), piece.begin(), piece.end());
    EXPECT_EQ(out, joined);
}

TEST(OptionsModel, ReadOldOptionsRefusals) {
    const auto bytes = test::random_piece_bytes(7);
    const auto slices = test::piece_slices(bytes);

    // The number of pieces must match exactly, and so must their lengths: piece 43 is given 5
    // bytes of its 6.
    auto fewer = slices;
    fewer.pop_back();
    auto more = slices;
    more.push_back(slices.back());
    auto short_piece = slices;
    short_piece[43] = short_piece[43].first(5);
    for (const auto& refused : {fewer, more, short_piece}) {
        OptionsModel model = default_options();
        EXPECT_FALSE(read_old_options(model, refused));
    }

    OptionsModel model = default_options();
    // The vector's size decides how many words are taken: with 8 switches the rest of the 44-byte
    // piece is ignored, and the last word starts at byte 7 * 4 = 28.
    model.pages.switches.resize(8);
    ASSERT_TRUE(read_old_options(model, slices));
    ASSERT_EQ(model.pages.switches.size(), 8u);
    std::uint32_t word;
    std::memcpy(&word, slices[38].data() + 28, 4);
    EXPECT_EQ(model.pages.switches[7], word);
}

TEST(OldOptionsFile, JudgedInOrder) {
    const OptionsModel model = test::random_pieces_model(11);
    const std::vector<std::uint8_t> image = old_file::image_of(model, 0x12345678);
    ASSERT_EQ(image.size(), 46'698u);
    EXPECT_EQ(std::memcmp(image.data(), "Q7CI", 4), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 8, image.begin() + 12),
              (std::vector<std::uint8_t>{0x04, 0x00, 0x05, 0x00}));
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 12, image.begin() + 16),
              (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}));

    const auto refusal = [](std::vector<std::uint8_t> bytes) {
        auto judged = old_file::judge(bytes);
        return std::holds_alternative<old_file::Refused>(judged) ? std::get<old_file::Refused>(judged).reason : "";
    };
    // Losing one byte also spoils the end mark, but the length is judged first, so the file is
    // called cut short. Extra bytes past the end are accepted.
    auto cut = image;
    cut.pop_back();
    auto other_magic = image;
    std::memcpy(other_magic.data(), "Q7HS", 4);
    auto other_version = image;
    other_version[8] = 5;
    auto longer = image;
    longer.resize(image.size() + 100, 0xAB);
    EXPECT_EQ(refusal(cut), "the file is cut short");
    EXPECT_EQ(refusal(other_magic), "the file does not begin as a file of its kind does");
    EXPECT_EQ(refusal(other_version), "the file does not begin as a file of its kind does");
    for (std::size_t i = 0; i < 4; ++i) {
        auto end = image;
        end[46'694 + i] = '$';
        EXPECT_EQ(refusal(end), "the file does not end as it should (out of date?)") << i;
    }
    // The words at 4 and 12 are not looked at.
    auto words = image;
    words[4] = 9;
    for (const auto& valid : {image, longer, words}) {
        auto judged = old_file::judge(valid);
        ASSERT_TRUE(std::holds_alternative<OptionsModel>(judged));
        EXPECT_EQ(std::get<OptionsModel>(judged), model);
    }
}

TEST(OldOptionsFile, PackedTime) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = 10;
    local.tm_min = 59;
    // From the top: the year, then 4 bits of month, 5 of day, 5 of hour and 6 of minute. tm_year
    // counts from 1900 and tm_mon from 0, so 126 and 11 must be packed as 2026 and 12.
    EXPECT_EQ(old_file::packed_time(local), (2026u << 20) + (12u << 16) + (15u << 11) + (10u << 6) + 59u);
}

}  // namespace
}  // namespace zelk::options::model
