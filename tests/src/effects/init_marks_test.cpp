/*
 * Runs the whole marks set-up and checks what it leaves in the session: the handover, the stage
 * mask, the per-car settings, the sprite cells, the converted tables and the memory accounting.
 * Each test starts from the fixture's kind 7 session, changes an input before run(), and reads the
 * sections of block() afterwards. Several call run() more than once on one session, so they also
 * depend on a refused or finished set-up being repeatable. The last two follow the memory lists
 * through the tidy, using the global counters that the fixture sets to zero.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "effects/stage_surface.hpp"
#include "marks_fixture.hpp"
#include "race/level/init_mark.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/marks_settings.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using test::MarksSetUp;

TEST_F(MarksSetUp, AKindSevenStageIsHandedOverAndReady) {
    dir.write("files/m/edge07.pcx", test::one_colour_pcx(256, 128, 0x01, 0x02, 0x08));
    ASSERT_TRUE(run().ok());
    const auto handover = block().handover.read();
    EXPECT_EQ(handover->ready, 1);
    EXPECT_EQ(handover->handed, 1);
    EXPECT_EQ(handover->marks_kind, 7u);
    // The handover holds the addresses of the session's own sections, so it is usable only as long
    // as that session lives.
    EXPECT_EQ(handover->settings, &session->car_records);
    EXPECT_EQ(handover->stage_tables, &session->course);
    const auto path = block().kind_scales.read()->stage_path;
    EXPECT_EQ(std::string(path.data()), "files\\m\\edge07.pcx");
    // Each mask byte is NOT(b0 | b1 | b2 | b3) of the picture's pixel word.
    const auto pixel = *gfx::read_picture_buffer(*store.owner, store.owner->picture_buffer, 0, 4);
    (void)pixel;
    const auto mask = *block().stage_mask.read();
    // The pixel word is 0x00010208: its bytes OR to 0x0B, and the inverted byte is 0xF4.
    EXPECT_EQ(mask[0], static_cast<std::uint8_t>(~(0x01 | 0x02 | 0x08)));
    EXPECT_EQ(mask[32767], mask[0]) << "the whole 256 x 128 mask";
    const auto settings = session->car_records.read();
    EXPECT_EQ(settings->i32(ms::flakes_word), -34002);
    // The first and the last of the eight car parts stand for the range.
    for (std::size_t car : {0u, 7u}) {
        EXPECT_EQ(settings->u32(ms::car_part(car) + ms::pause), 8u);
        EXPECT_EQ(settings->f32(ms::car_part(car) + ms::motion + 4), marks::car_mark_values[1]);
        // 12 * 3 + 8 is the third float of the fourth 12-byte group, and it matches value 3 + 2 =
        // 5, while the second float of `motion` above matches value 1.
        EXPECT_EQ(settings->f32(ms::car_part(car) + ms::motion_history + 12 * 3 + 8), marks::car_mark_values[5]);
    }
}

TEST_F(MarksSetUp, KindThirtyThreeUsesPictureTwentyTwoAndKindThirtyFourIsRefused) {
    write_marks_files(33);
    set_kind(33);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(std::string(block().kind_scales.read()->stage_path.data()), "files\\m\\edge22.pcx");
    EXPECT_EQ(block().screen.read()->far_value, 18240.0f);
    // Kind 33 takes its level from row 22, the number its picture has too. The product is formed
    // in double and rounded once, when it is stored as a float.
    const float level = block().kind_rows.read()->levels[22];
    EXPECT_EQ(*block().angle_c.read(), x87::store_f32(double{level} * double{block().kind_scales.read()->level_factor}));

    auto fresh = session::build_session();
    session.swap(fresh);
    set_kind(34);
    session->car_records.write()->set_u32(ms::handed, 1);
    // This session was given no course info by the test, yet the refusal names the kind, so the
    // kind is checked before the corner table is looked for.
    const Status refused = run();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, kind_too_large);
    EXPECT_EQ(block().handover.read()->handed, 0) << "nothing handed over";
    EXPECT_EQ(block().handover.read()->settings, nullptr);
}

TEST_F(MarksSetUp, TheCornerTableMustLieInsideTheCourseInfo) {
    // One byte short of the table's end is refused, and the exact length further down is accepted,
    // which pins the bound from both sides.
    set_course_info(marks::corner_table_at + marks::corner_table_size - 1);
    const Status short_info = run();
    ASSERT_FALSE(short_info.ok());
    EXPECT_EQ(short_info.error().text, outside_course_info);
    session->course.info.set_absent();
    EXPECT_EQ(run().error().text, "no course info");
    set_course_info(marks::corner_table_at + marks::corner_table_size);
    EXPECT_TRUE(run().ok());
}

TEST_F(MarksSetUp, SpriteCellsTakeTheirCornersAndRatios) {
    // The ratio is the difference of p1 and p5 over that of p0 and p2. Both count by size without
    // sign: 20 and 30 give 10 in row 0, and 0 and 0xFFFE give 2 in row 2.
    set_corner_row(0, {10, 20, 10, 20, 0, 30, 0, 0});  // p0 = p2, p1 != p5: an infinite ratio
    set_corner_row(1, {5, 6, 5, 7, 0, 6, 9, 9});       // both differences 0: ratio 0
    set_corner_row(2, {0, 0, 4, 0, 0, 0xFFFE, 0, 0});  // dy wraps to 2: ratio 2 / 4
    ASSERT_TRUE(run().ok());
    const auto cells = block().cells.read();
    EXPECT_TRUE(std::isinf(cells->cells[0][8]));
    // Zero over zero would be a NaN in floating point, so this case needs its own result of 0.
    EXPECT_EQ(cells->cells[1][8], 0.0f);
    EXPECT_EQ(cells->cells[2][8], 0.5f);
    const float s = cells->cell_scale;
    EXPECT_EQ(cells->cells[1][4], 9 * s) << "the third corner is (p6, p7)";
    EXPECT_EQ(cells->cells[1][7], 6 * s) << "the fourth is (p4, p5)";
    EXPECT_EQ(cells->last_cell_extent, (std::array<std::uint32_t, 2>{0, 10})) << "cell 0 is the last computed";
    // Row 3 is the first that set_corner_row left alone. The fixture stores only the low byte of
    // each word's index, and 3 * 64 = 192 still fits in it.
    EXPECT_EQ(cells->corners[64 * 3], 3 * 64) << "the rest of the table as the course info holds it";
}

TEST_F(MarksSetUp, TheScreenHalvesAndASecondLoadLeavesTheConvertedTables) {
    screen.width = 641;
    screen.height = 480;
    ASSERT_TRUE(run().ok());
    const auto halves = block().screen.read()->halves;
    // The width is halved as an integer: 641 gives 320, not 320.5.
    EXPECT_EQ(halves[0], 320.0f);
    EXPECT_EQ(halves[1], 320.0f - block().screen.read()->inset);
    EXPECT_EQ(halves[2], 240.0f);
    // Copied by value, because the next run() works on the same sections and a reference would
    // compare them with themselves.
    const marks::KindRows rows = *block().kind_rows.read();
    const marks::UnitWords units = *block().unit_words.read();
    // Word 3 starts as the bits of a float and ends as an integer. A second conversion would read
    // that integer as float bits, so the tables may be converted only once.
    EXPECT_EQ(static_cast<std::int32_t>(rows.rows[3]),
              x87::f64_to_i32(-double{std::bit_cast<float>(marks::initial_kind_rows().rows[3])} * (256.0 / 100.0)))
        << "word 3 negated and scaled";
    EXPECT_EQ(std::bit_cast<float>(units.words[0]), -1.0f) << "the first flare part on the light: 0 / 256 - 1";
    EXPECT_EQ(std::bit_cast<float>(units.words[8]), 0.03515625f) << "265 / 256 - 1";
    EXPECT_EQ(std::bit_cast<float>(units.words[16]), 1.0f) << "the last on the mirror point";
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().kind_rows.read()->rows, rows.rows);
    EXPECT_EQ(block().kind_rows.read()->levels, rows.levels);
    EXPECT_EQ(block().unit_words.read()->words, units.words);
}

TEST_F(MarksSetUp, WithoutTheStagePictureOrTheSettingsTheSetUpStops) {
    std::filesystem::remove(dir.path() / "files/m/edge07.pcx");
    const Status unread = run();
    ASSERT_FALSE(unread.ok());
    EXPECT_EQ(unread.error().text, stage_picture_unread);
    EXPECT_EQ(unread.error().kind, ErrorKind::Recoverable);
    // The stage picture is still missing here, so the changed text shows that the settings are
    // checked before the picture is read.
    session->car_records.write()->set_u32(ms::handed, 0);
    EXPECT_EQ(run().error().text, no_marks_settings);
}

// The lists the set-up accounts, and the race tidy giving them back to the counters' start.
TEST_F(MarksSetUp, TheRaceTidyGivesTheMarksMemoryBack) {
    ASSERT_TRUE(run().ok());
    const marks::Lists& l = block().lists;
    const std::pair<const memory::MemoryList*, std::uint32_t> sizes[] = {
        {&l.particles, 311296}, {&l.ring, 151552}, {&l.mask_2, 0x20000}, {&l.mask_1, 0x20000},
        {&l.setup, 28708},      {&l.corners, 462880}, {&l.work, 0}, {&l.surface, 0}};
    std::uint32_t sum = 0;
    for (const auto& [list, size] : sizes) {
        // `work` and `surface` are expected at 0 because their memory is already given back when
        // the set-up ends.
        EXPECT_EQ(const_cast<memory::MemoryList*>(list)->read()->size, size);
        sum += size;
    }
    EXPECT_EQ(memory::counters().current, sum);
    // The peak is 1278020 bytes against 1216580 at the end. It holds the 0x80000 work buffer but
    // not the particles and the ring, which come to 462848 together.
    EXPECT_EQ(memory::counters().peak, 462880u + 28708 + 2 * 0x20000 + 0x80000)
        << "the masks' work buffer counted while they were read, before the surface's and the ring's";
    ASSERT_TRUE(race::tidy_world3d(*session).ok());
    EXPECT_EQ(memory::counters().current, 0u);
    for (const auto& [list, size] : sizes) EXPECT_EQ(const_cast<memory::MemoryList*>(list)->read()->size, 0u);
}

TEST_F(MarksSetUp, AListHoldingABlockStopsTheTidyThere) {
    ASSERT_TRUE(run().ok());
    // A list that holds a block is refused by the tidy. The lists are given back one after another
    // and nothing is undone, so the order decides which sizes are left.
    block().lists.mask_2.write()->block = memory::Block(4);
    const Status refused = mask_store::free_mask_lists(block());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a memory list holding a block");
    EXPECT_EQ(block().lists.particles.read()->size, 0u) << "the lists before it given back";
    EXPECT_EQ(block().lists.mask_2.read()->size, 0x20000u);
    EXPECT_EQ(block().lists.mask_1.read()->size, 0x20000u) << "mask list 1 untouched";
    EXPECT_EQ(block().lists.corners.read()->size, 462880u);
}

}  // namespace
}  // namespace zelk::effects
