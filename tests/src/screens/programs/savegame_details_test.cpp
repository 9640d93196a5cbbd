// The saved-game details panel over a synthetic saved image: the filled rows of the players, the
// empty rows of the rest, the heading and the refused read.
#include <gtest/gtest.h>

#include <cstring>

#include "zelk/base/memory/range_check.hpp"

#include "../menu_items/menu_drawing_rig.hpp"
#include "screens/savegame_details/savegame_details.hpp"

namespace zelk::screens::draw_savegame_details {
namespace savegame_details_test {

// A zeroed byte image in which car k's record starts at first_car_at + car_record_size * k. The
// constructor fills four cars with values that differ from car to car, so a row drawn from the
// wrong record shows up. A test overwrites single words afterwards, before cars() parses the
// bytes.
struct SavedImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(32768, 0);
    // The value is copied bytewise in the host's byte order, so `at` needs no alignment. Nothing
    // checks the range: the caller keeps the word inside the 32768 bytes.
    void word(std::uint32_t car, std::size_t at, std::uint32_t value) {
        std::memcpy(bytes.data() + first_car_at + car_record_size * car + at, &value, 4);
    }
    void name(std::uint32_t car, const std::string& text) {
        // The copy takes the terminator along, so a shorter name ends properly over a longer one.
        // A name may have 31 characters at most: with its NUL it then ends at 324, where value 3
        // begins.
        std::memcpy(bytes.data() + first_car_at + car_record_size * car + 292, text.c_str(), text.size() + 1);
    }
    // Car k: nationality k + 1, kind 23 + k, values 10k + 1 .. 10k + 4, both values shown.
    SavedImage() {
        for (std::uint32_t k = 0; k < 4; ++k) {
            word(k, 4, k + 1);
            word(k, 8, 23 + k);
            word(k, 176, 1);
            word(k, 204, 1);
            word(k, 332, 10 * k + 1);
            word(k, 336, 10 * k + 2);
            word(k, 324, 10 * k + 3);
            word(k, 328, 10 * k + 4);
            name(k, "Driver" + std::to_string(k));
        }
    }
    std::array<SavedCarView, 4> cars() {
        std::array<SavedCarView, 4> out;
        for (std::uint32_t k = 0; k < 4; ++k) out[k] = *read_saved_car(bytes, k);
        return out;
    }
};

std::vector<test::TextRecord> on_row(const std::vector<test::TextRecord>& texts, std::int32_t y) {
    std::vector<test::TextRecord> out;
    // The drawing order is kept, so comparing a whole row also checks the order of its texts.
    for (const test::TextRecord& t : texts)
        if (t.y == y) out.push_back(t);
    return out;
}

std::vector<test::TextRecord> numbers_row(std::int32_t y, std::uint32_t k) {
    // For car 2 this gives 21, 22, 23 and 24: the words at 332 and 336 stand in the first two
    // columns, those at 324 and 328 in the last two.
    auto n = [&](std::uint32_t d, std::int32_t x) { return test::TextRecord{std::to_string(10 * k + d), x, y, 15}; };
    return {n(1, 464), n(2, 533), n(3, 625), n(4, 694)};
}

TEST(SavegameDetails, TwoPlayersFillTheirRowsAndTheRestShowNoDriver) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {18}));
    SavedImage image;
    ASSERT_TRUE(draw_filled(rig.context, {7, 3, false}, 2, image.cars()));
    const std::vector<test::TextRecord> texts = rig.sink.texts();
    EXPECT_EQ(on_row(texts, 353), (std::vector<test::TextRecord>{{"T473 - T7 3/6", 143, 353, 18}}));
    std::vector<test::TextRecord> row1{{"1", 143, 403, 16}, {"Driver0", 214, 403, 15}};
    for (const auto& t : numbers_row(403, 0)) row1.push_back(t);
    EXPECT_EQ(on_row(texts, 403), row1);
    std::vector<test::TextRecord> row3{{"3", 143, 453, 16}, {"T1400", 214, 453, 15}, {"T1402", 184, 453, 15},
                                       {"T1402", 417, 453, 15}};
    // With two players the third row names no driver, yet its numbers still come from car 2 of the
    // image.
    for (const auto& t : numbers_row(453, 2)) row3.push_back(t);
    EXPECT_EQ(on_row(texts, 453), row3);
    // Flags 28 + nationality and badges 68 + kind, kinds 24 and 25 exchanged.
    const std::vector<test::GlyphRecord> sprites = rig.sink.sprites();
    // A filled row draws two sprites and an empty one none, so two players make four. Car 1 has
    // kind 24 and shows 68 + 25 = 93 through the exchange.
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(sprites[0], (test::GlyphRecord{175, 403, 29, test::rig_glyph_table, test::sprite_face}));
    EXPECT_EQ(sprites[1].glyph, 68u + 23);
    EXPECT_EQ((std::array{sprites[2].glyph, sprites[3].glyph}), (std::array{30u, 68u + 25}));
    EXPECT_EQ(sprites[3].y, 428);
}

TEST(SavegameDetails, PlayerCountZeroStillFillsTheFirstRow) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {18}));
    SavedImage image;
    ASSERT_TRUE(draw_filled(rig.context, {7, 0, true}, 0, image.cars()));
    EXPECT_EQ(rig.sink.sprites().size(), 2u);
    EXPECT_EQ(on_row(rig.sink.texts(), 403)[1].text, "Driver0");
    EXPECT_EQ(on_row(rig.sink.texts(), 428)[1].text, "T1400");
    EXPECT_EQ(heading_text(rig.context, {7, 0, true}), "T474 - T7 ") << "no stage: the title and a space";
}

TEST(SavegameDetails, ShowSwitchesAndNegativeValues) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {18}));
    SavedImage image;
    // Clearing word 176 puts T1402 in value 3's column instead of leaving it out, so the row still
    // has six texts: number, name and four values.
    image.word(0, 176, 0);
    image.word(0, 332, static_cast<std::uint32_t>(-5));
    ASSERT_TRUE(draw_filled(rig.context, {7, 1, false}, 1, image.cars()));
    const std::vector<test::TextRecord> row = on_row(rig.sink.texts(), 403);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[2], (test::TextRecord{"-", 464, 403, 15}));
    EXPECT_EQ(row[4], (test::TextRecord{"T1402", 625, 403, 15})) << "switch A off hides value 3";
}

TEST(SavegameDetails, TheEmptyPanel) {
    test::MenuDrawingRig rig;
    ASSERT_TRUE(test::make_sink_typefaces(*rig.store, {18}));
    ASSERT_TRUE(draw_empty(rig.context));
    const std::vector<test::TextRecord> texts = rig.sink.texts();
    EXPECT_EQ(on_row(texts, 378).size(), 3u);
    EXPECT_EQ(on_row(texts, 353), (std::vector<test::TextRecord>{{"T1400", 143, 353, 18}}));
    const std::vector<test::TextRecord> row = on_row(texts, 478);
    // An empty row has eight texts against a filled row's six, because T1402 also stands at x 184
    // and 417. The fourth row is at 403 + 3 x 25 = 478.
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(row[1], (test::TextRecord{"T1400", 214, 478, 15}));
    EXPECT_EQ(row[7], (test::TextRecord{"T1402", 694, 478, 15}));
}

TEST(SavegameDetails, AReadPastTheImageIsRefused) {
    SavedImage image;
    // Record 50 would reach past the end of the bytes, and the reader has to return an error
    // instead of touching memory there.
    const Result<SavedCarView> past = read_saved_car(image.bytes, 50);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, plain_buffer::past_the_end);
    EXPECT_TRUE(read_saved_car(image.bytes, 3).ok());
}

}  // namespace savegame_details_test
}  // namespace zelk::screens::draw_savegame_details
