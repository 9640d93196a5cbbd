/*
 * Checks how a replay viewer finds and changes the camera of a car at a given block of the
 * recording. A camera is either a byte of the table, eight bytes to a block, or a live car word
 * outside it, and a CameraSlot says which of the two. A button goes from the block's layout byte
 * through the layout kind to a car, and from the car to its slot. Positions and cars that have no
 * place give an error with a set text. The last test covers the first contents and the bounds of
 * the viewer's screen record.
 */
#include "race/viewer/camera_table.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "race/viewer/viewer_screen.hpp"

namespace zelk::race::viewer {
namespace {

using replay_v2::CarsList;

// The table holds 5400 blocks of 8 bytes, so 43199 is its last position. Position -1 is not an
// error: it names the live byte kept beside the table.
TEST(CameraTable, BytesAreAddressedByBlockAndPlaceAndNeverWrap) {
    CameraRecord record;
    record.table[43199] = 9;
    record.live_byte = 4;
    EXPECT_EQ(*read_camera_byte(record, 43199), 9);
    EXPECT_EQ(*read_camera_byte(record, -1), 4);
    // Position 2^40 has zero in its low 32 bits, so cutting it to 32 bits would turn it into the
    // valid position 0. It has to be refused in full width.
    for (std::int64_t past : {std::int64_t{43200}, std::int64_t{-2}, std::int64_t{1} << 40}) {
        const Result<std::uint8_t> refused = read_camera_byte(record, past);
        ASSERT_FALSE(refused.ok()) << past;
        EXPECT_EQ(refused.error().text, camera_byte_text);
    }
    EXPECT_EQ(edit_camera::read_block_camera_byte(record, 43200).error().text, edit_camera::block_camera_byte_text);

    // A write keeps the other bytes of its word.
    std::fill(record.table.begin(), record.table.begin() + 8, std::uint8_t{0xAA});
    // Position 5 is the second byte of the word at 4, so in little-endian order 0x11 lands in bits
    // 8 to 15 and the three 0xAA bytes around it stay.
    ASSERT_TRUE(edit_camera::write_camera_byte(record, 5, 0x11, "the caller's text").ok());
    std::uint32_t word;
    std::memcpy(&word, record.table.data() + 4, 4);
    EXPECT_EQ(word, 0xAAAA11AAu);
    ASSERT_TRUE(edit_camera::write_camera_byte(record, -1, 7, "the caller's text").ok());
    EXPECT_EQ(record.live_byte, 7);
    // A refused write reports the text its caller passed in, unlike the reads above, which have
    // texts of their own.
    const Status past = edit_camera::write_camera_byte(record, 43200, 1, "the caller's text");
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "the caller's text");
}

TEST(CameraTable, LiveCarWordsAreCamerasBelowAByte) {
    CameraRecord record;
    // A live car word is wider than a camera number. 255 still fits a byte, while 256 is refused,
    // since narrowing it would give camera 0.
    record.live_car_words = {3, 255, 256, 0};
    EXPECT_EQ(*read_camera_slot(record, {true, 1}), 255);
    EXPECT_EQ(read_camera_slot(record, {true, 2}).error().text, live_camera_past_byte);
    record.table[17] = 6;
    EXPECT_EQ(*read_camera_slot(record, {false, 17}), 6);
}

// For kinds 2 and 3 the second number is the first car and the third is how many follow: {3, 1, 4}
// gives cars 1, 2, 3, 4 and {2, 1, 0} gives no button. Kind 1 gives a pair, {1, 2, 0} being cars 2
// and 3.
TEST(CameraButtons, EachLayoutKindOffersItsButtons) {
    struct Case {
        LayoutKind kind;
        std::array<int, 4> players;  // -1 absent
    };
    const Case cases[] = {
        {{255, 0, 0}, {0, 1, -1, -1}}, {{0, 1, 0}, {0, 1, -1, -1}}, {{0, 3, 0}, {3, 3, -1, -1}},
        {{1, 2, 0}, {2, 3, -1, -1}},   {{2, 1, 0}, {-1, -1, -1, -1}}, {{2, 1, 1}, {1, -1, -1, -1}},
        {{2, 0, 2}, {0, 1, -1, -1}},   {{2, 0, 3}, {0, 1, 2, -1}},    {{3, 1, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const CameraButtons buttons = *camera_buttons(c.kind, {});
        for (std::size_t n = 0; n < 4; ++n) {
            EXPECT_EQ(buttons[n].present, c.players[n] >= 0) << int{c.kind.kind} << " " << n;
            if (c.players[n] >= 0) {
                EXPECT_EQ(buttons[n].car, static_cast<std::uint32_t>(c.players[n]));
            }
        }
    }
}

// With the state area a button's player number is looked up in the cars list. The only local
// player sits at index 2, so player 0 becomes car 2. A pair tolerates the absent player 1, but a
// group of three over the same list is refused.
TEST(CameraButtons, AReplayWithTheStateAreaFindsItsPlayersCars) {
    const CarsList cars = {{"C", 0, replay_v2::computer_car}, {"C", 0, replay_v2::computer_car},
                           {"A", 0, replay_v2::first_local_player}};
    const ButtonReplay replay{true, &cars, true};
    const CameraButtons pair = *camera_buttons({1, 0, 0}, replay);
    EXPECT_EQ(pair[0].car, 2u);  // the one player's car
    EXPECT_EQ(pair[1].car, 1u);  // player 1 keeps its own number
    const Result<CameraButtons> third = camera_buttons({2, 0, 3}, replay);
    ASSERT_FALSE(third.ok());
    EXPECT_EQ(third.error().text, button_player_missing);
}

TEST(CameraButtons, AButtonsSlotIsItsCarsPlace) {
    CameraRecord record;
    const auto kind_of = [](std::uint8_t code) {
        if (code == 20) return LayoutKind{2, 4, 3};  // a group of cars 4, 5 and 6
        if (code == 21) return LayoutKind{2, 6, 3};
        if (code == 4) return LayoutKind{};
        return LayoutKind{2, 0, 4};
    };
    const ButtonReplay replay{false, nullptr, true};
    // Byte 5 of a block's eight is its layout code, here block 3's at position 29. Cars 0 and 1
    // therefore use bytes 0 and 1 of the entry and cars 2 and 3 use bytes 6 and 7, which gives
    // positions 24, 25, 30 and 31.
    record.table[8 * 3 + 5] = 10;
    const std::pair<std::uint32_t, CameraSlot> table[] = {
        {0, {false, 24}}, {1, {false, 25}}, {2, {false, 30}}, {3, {false, 31}}};
    for (const auto& [button, slot] : table)
        EXPECT_EQ(*button_camera_slot(record, replay, 3, button, kind_of), slot) << button;
    record.table[8 * 3 + 5] = 20;
    // Cars from 4 on have no byte in the entry; their slot is the live word numbered car minus 4,
    // so car 5 takes word 1.
    EXPECT_EQ(*button_camera_slot(record, replay, 3, 1, kind_of), (CameraSlot{true, 1}));  // car 5
    EXPECT_EQ(button_camera_slot(record, replay, 3, 3, kind_of).error().text, button_without_part);
    // Code 21 is the group of cars 6, 7 and 8. The four live words reach only to car 7, so the
    // third button is refused.
    record.table[8 * 3 + 5] = 21;
    EXPECT_EQ(button_camera_slot(record, replay, 3, 2, kind_of).error().text, car_past_eighth);  // car 8
    record.table[8 * 3 + 5] = 4;
    EXPECT_EQ(button_camera_slot(record, replay, 3, 0, kind_of).error().text, layout_player_missing);
    EXPECT_EQ(button_camera_slot(record, replay, 5400, 0, kind_of).error().text, camera_byte_text);
    // Without the extension a button is its byte of the block's entry.
    EXPECT_EQ(*button_camera_slot(record, {}, 5, 3, kind_of), (CameraSlot{false, 43}));
}

// The record ends at byte 1640: four bytes at 1636 just fit and four at 1637 do not. An offset
// past the end is refused even for zero length. Offset 8 with the largest 64-bit length would wrap
// round to 7 if the two were simply added, so the bounds check must not rely on that sum.
TEST(ViewerScreen, TheRecordHoldsItsFirstContentsAndRefusesReadsPastIt) {
    namespace store = viewer_screen_store;
    const store::ScreenRecord record = store::initial_screen_record();
    EXPECT_EQ(store::camera_name(record, 0), 465);
    EXPECT_EQ(store::camera_name(record, 6), 449);
    EXPECT_EQ(store::camera_name(record, 46), 462);
    EXPECT_EQ(store::camera_name(record, 47), 0);
    EXPECT_EQ(record.i32(store::panel_rectangles + 16 * 5 + 8), 584);
    EXPECT_EQ(record.u32(store::option_pictures), 752u);
    const std::span<const std::uint8_t> name = *store::read_screen_bytes(record, store::capture_pattern, 14);
    EXPECT_EQ(std::string(name.begin(), name.end()), "rpl\\000000.png");
    EXPECT_TRUE(store::read_screen_bytes(record, 1636, 4).ok());
    for (const auto& [offset, length] : {std::pair<std::uint64_t, std::uint64_t>{1637, 4}, {1641, 0}, {8, ~0ull}})
        EXPECT_EQ(store::read_screen_bytes(record, offset, length).error().text, store::past_record_end);
}

}  // namespace
}  // namespace zelk::race::viewer
