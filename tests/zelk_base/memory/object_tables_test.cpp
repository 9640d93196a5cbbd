/*
 * Tests lookups in the session's object, model, view and map tables, mostly at the last valid
 * index and the first one past it. Depending on the function, an index past the end panics,
 * returns an error, or yields 0 and leaves its text in a FirstErrorSlot. Later tests check the
 * arithmetic of grid cells and map samples, then which words the store writers clear. Blocks are
 * filled through a write borrow that ends before a lookup reads them.
 */
#include "zelk/base/memory/object_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "panic_text.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace session;

class ObjectTablesTest : public ::testing::Test {
  protected:
    std::unique_ptr<Session> s = build_session();
    test::ReportCatcher reports;
};

TEST_F(ObjectTablesTest, KindsAndSlotsReadWithinTheirTablesAndRefuseFatallyPast) {
    InlineSection<ObjectKinds> kinds;
    kinds.write()->at(255) = 77;
    EXPECT_EQ(object_kind(kinds, 255), 77u);
    EXPECT_EQ(test::panic_text([&] { (void)object_kind(kinds, 256); }),
              "an object's kind refused: an object number past the kinds' table");
    EXPECT_EQ(kinds.flag(), 0);

    InlineSection<ObjectSlotRows> slots;
    memory::RaceMemorySection race;
    {
        auto rows = slots.write();
        (*rows)[0][3] = 2;
        (*rows)[0][255] = 10;
        (*rows)[1][3] = 9;
    }
    // The low half of this value is 0x00001000, so the upper 0x1234 must not show in the addresses
    // below.
    race.write()->list_a_companion = 0x1234'0000'1000ull;  // only the low 32 bits are the base
    // A slot entry counts units of 12 bytes: row 0 holds 2 for object 3, giving 0x1000 + 24, and
    // 10 for object 255, giving 0x1000 + 120. The last number is row 1's entry for object 3.
    EXPECT_EQ(object_slot(slots, race, 3, 255), (ObjectSlot{0x1000 + 24, 0x1000 + 120, 9}));
    EXPECT_EQ(test::panic_text([&] { (void)object_slot(slots, race, 3, 256); }),
              "an object slot refused: an object slot past the tables");
}

TEST_F(ObjectTablesTest, FaceWordsModelWordsAndViewRecordsAreBounded) {
    session::write(s->object_words)->set_u32(0xBFFF * 4, 5);
    auto words = BlockPlace<blocks::ObjectWords>::live(s->object_words);
    EXPECT_EQ(big_table_word(words, 0xBFFF), 5u);
    EXPECT_EQ(test::panic_text([&] { (void)big_table_word(words, 0xC000); }),
              "a face number past g_faces refused: a face number past g_faces");

    session::write(s->car_models)->set_u32(33 * 308 + 92, 0xABCD);
    auto models = BlockPlace<blocks::CarModels>::live(s->car_models);
    EXPECT_EQ(model_record_word(models, 33, 6).value(), 0xABCDu);
    EXPECT_EQ(model_record_word(models, 34, 0).error().text, "a model's record");
    EXPECT_EQ(model_record_word(models, 0, 216).value(), 0u);  // the record's last word
    EXPECT_EQ(model_record_word(models, 0, 220).error().text, "a model's record");

    // View records are 92 bytes each and start at byte 112, so this is the first word of record
    // 51, the last of the 52.
    session::write(s->view_block)->set_u32(112 + 51 * 92, 0x5151);
    auto view = BlockPlace<blocks::ViewBlock>::live(s->view_block);
    StageNumber stage;
    *stage.write() = 51;
    EXPECT_EQ(stage_view_record(view, stage).value()[0], 0x51);
    *stage.write() = 52;
    // 0x34 is 52, the same limit view_record has, but a bad stage number gets its own text.
    EXPECT_EQ(stage_view_record(view, stage).error().text, "a stage number past the 0x34");
    EXPECT_EQ(view_record(view, 52).error().text, "a view past the 52 records");

    FirstErrorSlot slot;
    EXPECT_EQ(view_record_word(view, 51, slot), 0x5151u);
    // The failed read returns 0, which a record could also hold, so the slot is what tells the two
    // apart.
    EXPECT_EQ(view_record_word(view, 52, slot), 0u);
    EXPECT_EQ(slot.read(), "a view past the 52 records");
    EXPECT_EQ(view_record_word(view, 51, slot), 0u);  // a kept error stops later reads
}

TEST_F(ObjectTablesTest, GridCellsAndMapSamples) {
    // The cells form a 5 by 5 square in rows of 32, centred on 33 * 5 = 165: the first is 165 - 2
    // * 32 - 2 = 99 and the last 165 + 66 = 231.
    auto cells = grid_cells_around(5);
    ASSERT_EQ(cells.size(), 25u);
    EXPECT_EQ(cells.front(), 99);
    EXPECT_EQ(cells[1], 100);
    EXPECT_EQ(cells[5], 131);
    EXPECT_EQ(cells.back(), 231);
    // Cells are not clamped to the grid: around 0 the first is -66, so a caller can get negative
    // numbers.
    EXPECT_EQ(grid_cells_around(0).front(), -66);

    {
        auto tables = session::write(s->engine_tables);
        tables->set_u8(map_grid_at + 64 * 3 + 2 + 32, 10);  // (row 3, col 2), offset 32
        tables->set_u8(map_grid_at + 64 * 3 + 3 + 32, 20);  // (3, 3)
        tables->set_u8(map_grid_at + 64 * 4 + 2 + 32, 30);  // (4, 2)
        tables->set_u8(map_grid_at + 64 * 4 + 3 + 32, 40);  // (4, 3)
        tables->set_u8(map_grid_at + 64 * 63 + 63, 7);      // (63, 63): its next column wraps to 0
        tables->set_u8(map_grid_at + 64 * 63, 11);          // (63, 0)
    }
    auto engine = BlockPlace<blocks::EngineTables>::live(s->engine_tables);
    // The top byte of a coordinate picks the column or row and the bits below are the fraction, so
    // 0x02800000 is half way from column 2 to 3. The result has 8 fraction bits, hence the shift.
    EXPECT_EQ(sample_map_grid(engine, 0x02000000, 0x03000000, 32), 10 << 8);
    // Half way in x and z: the mean of the four corners.
    EXPECT_EQ(sample_map_grid(engine, 0x02800000, 0x03800000, 32), 25 << 8);
    // Only x is half way, so row 4 has no weight: (10 + 20) / 2 = 15.
    EXPECT_EQ(sample_map_grid(engine, 0x02800000, 0x03000000, 32), 15 << 8);
    // Column 63 blends with column 0 of the same row: (7 + 11) / 2 = 9.
    EXPECT_EQ(sample_map_grid(engine, 0x3F800000, 0x3F000000, 0), 9 << 8);  // neighbour col wraps to 0
}

TEST_F(ObjectTablesTest, StoreWritersClearExactlyTheirWords) {
    using race::blocks_store::word_at;
    {
        auto store = race::blocks_store::borrow_blocks_store_mut(*s);
        // A nonzero fill makes every cleared word visible against the copy taken next.
        for (std::size_t w = 0; w < 1265; ++w) store->set_u32(word_at(w), 0xA5A5A5A5u);
    }
    auto before = Image<blocks::BlocksStore::size>();
    before.put_bytes(0, race::blocks_store::blocks_store_ref(*s)->all());

    ASSERT_TRUE(clear_car_words(*s).ok());
    clear_race_marks(*s);
    auto after = race::blocks_store::blocks_store_ref(*s);
    for (std::size_t byte = 0; byte < blocks::BlocksStore::size; ++byte) {
        std::size_t w = byte / 4;
        // One word in every 30 from 592 to 802, eight in all.
        bool car_word = w >= 592 && w <= 802 && (w - 592) % 30 == 0;
        // These ranges are in bytes, not words, and start past the last car word, which ends at
        // byte 3212.
        bool mark = (byte >= 3392 && byte < 3444) || (byte >= 3552 && byte < 3604) ||
                    (byte >= 4160 && byte < 4320) || (byte >= 4360 && byte < 4400);
        EXPECT_EQ(after->u8(byte), (car_word || mark) ? 0 : before.u8(byte)) << byte;
    }
    EXPECT_EQ(current_car_record(BlockPlace<blocks::BlocksStore>::live(s->blocks_store), 0x100),
              0x100u + 5 * 1104 + 344);  // word 1112 holds 0xA5A5A5A5: car 5
}

TEST_F(ObjectTablesTest, EmulatedSumsFollowTheFormulasOrder) {
    EXPECT_EQ(emulated_scaled_sum(false, 2.0f, 3.0f, 4.0f, 0.5f), 4.0f);
    // The flag gives the first product its negative zero: -0 + -0 stays negative, +0 + -0 does not.
    EXPECT_TRUE(std::signbit(emulated_scaled_sum(true, 0.0f, 3.0f, -1.0f, 1.0f)));
    EXPECT_FALSE(std::signbit(emulated_scaled_sum(false, 0.0f, 3.0f, -1.0f, 1.0f)));
    EXPECT_EQ(emulated_sum_product(1.0f, 2.0f, 3.0f, 4.0f), 18.0f);
}

}  // namespace
}  // namespace zelk
