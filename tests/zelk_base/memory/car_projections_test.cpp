/*
 * Checks functions that move values between fixed byte offsets of a car's block and other records:
 * the reset before a start, the wheel and camera copies, and the values of the car list, along
 * with the word and byte access tables. The tests fill fields with known numbers, run one function
 * and compare the exact offsets. Several also check what must stay untouched, since a write of the
 * wrong width or offset would spoil a neighbouring field.
 */
#include "zelk/base/memory/car_projections.hpp"

#include <gtest/gtest.h>

#include "panic_text.hpp"
#include "zelk/base/memory/car_list_values.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/table_ops.hpp"

namespace zelk {
namespace {

using namespace fields;

TEST(RaceStartReset, SetsDriverModesAndClearsHeatFailuresAndLightsOfEveryCar) {
    auto session = session::build_session();
    auto cars = session::car_blocks_mut(*session);
    for (std::uint32_t car = 0; car < 8; ++car) {
        std::size_t at = car * blocks::car_size;
        // These values differ from what the reset leaves, so a skipped field shows up. Byte 3394
        // begins at 2 because both 0 and 1 are valid results.
        cars->set_u8(at + 3394, 2);
        cars->set_f32(at + 540, 300.0f);
        cars->set_f32(at + 528, 1.0f);
        cars->set_u8(at + 3382, 1);
        cars->set_u8(at + 3381, 1);
        cars->set_u32(at + 144, 1);
        cars->set_u8(at + 3392, 2);
        cars->set_u32(at + 148, 9);
    }
    // The 2 is how many cars, counted from car 0, get 1 in byte 3394; the other six get 0. The 90
    // reappears at offset 116 as 9000, a hundred times as large.
    reset_cars_for_start(cars.image(), 2, 90);
    for (std::uint32_t car = 0; car < 8; ++car) {
        std::size_t at = car * blocks::car_size;
        EXPECT_EQ(cars->u8(at + 3394), car < 2 ? 1 : 0) << car;
        EXPECT_EQ(cars->f32(at + 540), 0.0f);
        EXPECT_EQ(cars->f32(at + 528), 0.0f);
        EXPECT_EQ(cars->u8(at + 3382), 0);
        EXPECT_EQ(cars->u8(at + 3381), 0);
        EXPECT_EQ(cars->u32(at + 144), 0u);
        EXPECT_EQ(cars->u8(at + 3392), 1);
        EXPECT_EQ(cars->u32(at + 148), 0u);
        EXPECT_EQ(cars->u32(at + 116), 9000u);
        EXPECT_EQ(cars->u32(at + 56), 128u);  // fields off the list stay
    }
}

TEST(RaceStartReset, EntryKindsStoreTheirValues) {
    struct Case {
        ResetKind kind;
        std::uint32_t value;
        std::uint32_t stored;
    };
    // Zero stays 0 for these three kinds. ThreeByte keeps 1 and turns 5 into 2, while
    // ThreeByteOther keeps 2 and turns 5 into 1. Flag tests the whole word: 0x100 gives 1 although
    // its low byte is 0.
    const Case cases[] = {
        {ResetKind::ThreeByte, 0, 0},      {ResetKind::ThreeByte, 1, 1},
        {ResetKind::ThreeByte, 5, 2},      {ResetKind::ThreeByteOther, 0, 0},
        {ResetKind::ThreeByteOther, 2, 2}, {ResetKind::ThreeByteOther, 5, 1},
        {ResetKind::Flag, 0x100, 1},       {ResetKind::Flag, 0, 0},
    };
    for (const auto& c : cases) {
        Image<blocks::car_size> car;
        car.set_u32(100, 0xEEEEEEEEu);
        store_reset_entry(car, {c.kind, 100, c.value});
        EXPECT_EQ(car.u8(100), c.stored);
        EXPECT_EQ(car.u8(101), 0xEE);  // a byte entry writes one byte
    }
    Image<blocks::car_size> car;
    // These are the bits of a NaN, which as a float is unequal even to itself. Comparing the word
    // shows that the bits were stored unchanged.
    store_reset_entry(car, {ResetKind::Float, 100, 0x7FC00001u});
    EXPECT_EQ(car.u32(100), 0x7FC00001u);
}

TEST(WheelStateCopy, CopiesFiveArraysIntoTheWheelEntriesButTheThirdField) {
    Image<blocks::car_size> car;
    // Listed in the order of the destination fields, not by address: 1772 comes before 1752. For
    // wheel 2, the second array's word at 1772 + 8 holds 202 and lands at 2 * 24 + 4 = 52.
    const std::uint32_t arrays[] = {1732, 1772, 1752, 1792, 1812};
    for (std::uint32_t a = 0; a < 5; ++a)
        for (std::uint32_t w = 0; w < 4; ++w) car.set_u32(arrays[a] + 4 * w, (a + 1) * 100 + w);
    WheelStates wheels;
    // The word at offset 8 of each 24-byte entry has no source array, and the marker shows that
    // the copy leaves it alone.
    for (std::uint32_t w = 0; w < 4; ++w) wheels.set_u32(w * 24 + 8, 0xABCDu);
    copy_wheel_states(car, wheels);
    for (std::uint32_t w = 0; w < 4; ++w) {
        std::size_t at = w * 24;
        EXPECT_EQ(wheels.u32(at + 0), 100 + w);
        EXPECT_EQ(wheels.u32(at + 4), 200 + w);
        EXPECT_EQ(wheels.u32(at + 8), 0xABCDu);
        EXPECT_EQ(wheels.u32(at + 12), 300 + w);
        EXPECT_EQ(wheels.u32(at + 16), 400 + w);
        EXPECT_EQ(wheels.u32(at + 20), 500 + w);
    }
    EXPECT_TRUE(wheel_copy_entries[16].is_float);
    EXPECT_FALSE(wheel_copy_entries[15].is_float);
}

TEST(CameraCopy, PutsTheCameraFieldsBackAndTurnsTheFlagIntoAByte) {
    InlineSection<CameraRecord> camera;
    {
        // The write guard has to end with these braces, because copy_camera_back borrows the same
        // record.
        auto record = camera.write();
        for (std::size_t k = 0; k < 7; ++k) record->set_u32(4 * k, 0x1000 + k);
        // The low byte of 0x100 is 0, so plain narrowing would put 0 at 3387; the expected 1 needs
        // a test of the whole word.
        record->set_u32(camera::flag, 0x100);
    }
    Image<blocks::car_size> car;
    copy_camera_back(car, camera);
    EXPECT_EQ(car.u32(1480), 0x1000u);
    EXPECT_EQ(car.u32(1508), 0x1001u);
    EXPECT_EQ(car.u32(1512), 0x1002u);
    EXPECT_EQ(car.u32(1516), 0x1003u);
    // The fifth word goes to 1528, behind the sixth and seventh at 1520 and 1524, so the copy
    // cannot be replaced by one straight run.
    EXPECT_EQ(car.u32(1528), 0x1004u);
    EXPECT_EQ(car.u32(1520), 0x1005u);
    EXPECT_EQ(car.u32(1524), 0x1006u);
    EXPECT_EQ(car.u8(3387), 1);
    // This flag is the section's borrow state, not the record's word at camera::flag: 0 means the
    // copy has let its borrow go.
    EXPECT_EQ(camera.flag(), 0);

    // Held to the end of the test, so the copy meets a live mutable borrow and stops.
    auto writer = camera.write();
    EXPECT_EQ(test::panic_text([&] { copy_camera_back(car, camera); }), "already mutably borrowed");
}

TEST(TableOps, ScreenModeWordsAreFourPerEntryAndWord256IsFatal) {
    ScreenModeTable table;
    const WordOps& ops = screen_mode_ops;
    EXPECT_EQ(ops.count(&table), 256u);
    ops.write_word(&table, 255, 77);
    ops.write_word(&table, 4, 5);
    EXPECT_EQ(ops.read_word(&table, 255), 77u);
    EXPECT_EQ(table.read_word(4), 5u);
    // Four words make one entry, so 256 words are 64 entries. The message names the entry, not the
    // word: 256 / 4 = 64 and 1000 / 4 = 250.
    EXPECT_EQ(test::panic_text([&] { (void)ops.read_word(&table, 256); }),
              "a screen mode past the table: entry 64 of 64");
    EXPECT_EQ(test::panic_text([&] { ops.write_word(&table, 1000, 1); }),
              "a screen mode past the table: entry 250 of 64");
}

TEST(TableOps, ViewerScreenBufferHas560Bytes) {
    ViewerScreenBuffer buffer;
    const ByteOps& ops = viewer_screen_ops;
    EXPECT_EQ(ops.len(&buffer), 560u);
    EXPECT_EQ(ops.second(&buffer), 0u);
    // Byte 559 is the last one; 560 equals the length and already stops.
    ops.write_byte(&buffer, 559, 9);
    EXPECT_EQ(ops.read_byte(&buffer, 559), 9);
    EXPECT_FALSE(test::panic_text([&] { (void)ops.read_byte(&buffer, 560); }).empty());
}

TEST(CarListValues, ShowTheSevenFieldsWithTheOutStatesSpecialValues) {
    Image<blocks::car_size> car;
    car.set_u8(3394, 2);
    car.set_u32(144, 1);
    car.set_u32(120, 12);
    car.set_u32(148, 13);
    car.set_u32(112, 500);
    car.set_u32(140, 3);
    car.set_u32(8, 1);
    // In the order of car_list_rows. The last row is chosen by word 8 of the car: 1 gives -2
    // (0xFFFFFFFE), 2 gives the word at offset 12, and 0 gives -1.
    const std::uint32_t expected[] = {2, 1, 12, 13, 500, 3, 0xFFFFFFFEu};
    for (std::size_t k = 0; k < car_list_rows.size(); ++k)
        EXPECT_EQ(car_list_value(car_list_rows[k], car), expected[k]) << car_list_rows[k].name;
    EXPECT_EQ(car_list_rows.back().name, "gameoverflag");
    EXPECT_EQ(static_cast<std::int32_t>(car_list_value(car_list_rows.back(), car)), -2);
    car.set_u32(8, 2);
    car.set_u32(12, 7);
    EXPECT_EQ(car_list_value(car_list_rows.back(), car), 7u);
    car.set_u32(8, 0);
    EXPECT_EQ(static_cast<std::int32_t>(car_list_value(car_list_rows.back(), car)), -1);
}

}  // namespace
}  // namespace zelk
