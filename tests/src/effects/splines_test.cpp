// The spline objects of a level load on synthetic objects: the rows' distinct points, their grades
// and order, the empty rows, the places built, the blend table read once from its game file, and
// the bounded access to the spline tables.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "../install/in_folder.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "effects/splines.hpp"
#include "race/level/marks_services.hpp"
#include "zelk/core/effects/splines.hpp"
#include "zelk/demo/files/marks_files.hpp"
#include "zelk/test/shape_objects.hpp"

namespace zelk::effects {
namespace {

namespace f = marks::spline_field;
using test::ShapeFace;
using test::ShapeObjects;

// Kind 0's row textures: rows 0 .. 3 take textures 19, 24, 25 and 28.
constexpr std::uint8_t row_0_texture = 19, row_1_texture = 24;

// Each test starts with a fresh block and a valid blend file on disk. The block is held by pointer
// so that a test can swap in a new one whose blend table has not been loaded.
struct SplineSetUp : test::InFolder {
    std::unique_ptr<marks::MarksBlock> block = std::make_unique<marks::MarksBlock>();
    ShapeObjects objects;

    void SetUp() override {
        InFolder::SetUp();
        dir.write("files/m/spline.dat", test::spline_blend_file());
    }
    // Hands the listed objects and the kind to the block, then builds from the objects' tables, so
    // points and objects have to be added before this call. Calling it again on the same block
    // keeps a blend table that is already loaded.
    Status build(const std::vector<std::uint32_t>& listed, std::uint32_t kind = 0) {
        objects.hand_over(*block, listed, kind);
        return build_splines(*block, objects.tables(), race::marks_spline_services());
    }
    // Adds the field's byte offset to the start of the record for that row and place, and reads
    // one signed word there.
    std::int32_t word(std::size_t row, std::size_t place, std::uint32_t field) {
        return block->splines.tables.read()->i32(marks::spline_record(row, place) + field);
    }
    std::int32_t count() { return block->splines.work.read()->count; }
};

TEST_F(SplineSetUp, ARowCollectsItsTexturesDistinctPointsAndSortsThemByGradeLastCollectedFirst) {
    // Points at several heights; point 2 is on both faces of the row's texture, point 9 on a face
    // of another texture.
    const std::int32_t heights[] = {-40000, 0, 20000, 40000, 60000, 1000, 9000};
    for (std::uint32_t n = 0; n < 7; ++n) objects.set_point(n, static_cast<std::int32_t>(n) * 300, heights[n], 500 * static_cast<std::int32_t>(n % 3));
    objects.set_point(9, 5, 5, 5);
    // The faces name eight corners, but point 2 is shared, which leaves seven distinct points. The
    // second face carries an extra 0x20 in its texture word and must still count for the row,
    // while texture 77 must not bring in point 9.
    objects.add_object(4, {{row_1_texture, {0, 1, 2, 3}}, {row_1_texture | 0x20, {2, 4, 5, 6}}, {77, {9}}});
    ASSERT_TRUE(build({4}).ok());
    ASSERT_EQ(count(), 1);

    const std::uint32_t base = static_cast<std::uint32_t>(marks::spline_record(1, 0));
    // A copy of the tables, so the many reads below need no handle on the block.
    const marks::SplineTables tables = *block->splines.tables.read();
    ASSERT_EQ(tables.i32(base + f::point_count), 7);
    // The grades stay in collection order; the addresses are sorted grade by grade.
    const std::uint32_t collected[] = {0, 1, 2, 3, 4, 5, 6};
    std::vector<std::int32_t> grades, expected;
    // The expected order is derived from the grades the record holds, so this check covers the
    // sorting alone; the grades themselves are checked against the heights further down.
    for (std::uint32_t i = 0; i < 7; ++i) grades.push_back(tables.i32(base + f::grades + 4 * i));
    // An address is 1 plus 12 bytes per point, so point 0 has address 1 and point 2 has 25. The
    // inner loop counts down from 6 to 0 because the point collected last comes first within its
    // grade.
    for (std::int32_t g = 0; g < 3; ++g)
        for (std::size_t i = 7; i-- > 0;)
            if (grades[i] == g) expected.push_back(static_cast<std::int32_t>(1 + 12 * collected[i]));
    std::vector<std::int32_t> addresses;
    for (std::uint32_t i = 0; i < 7; ++i) addresses.push_back(tables.i32(base + f::addresses + 4 * i));
    EXPECT_EQ(addresses, expected);
    // Each sorted point's grade is its own height's, and the starts and counts frame the grades.
    std::int32_t start = 0;
    // Each grade must start where the one before it ended. Together with the final total of 7 this
    // rules out gaps and overlaps between the grades.
    for (std::uint32_t g = 0; g < 3; ++g) {
        EXPECT_EQ(tables.i32(base + f::grade_starts + 4 * g), start);
        const std::int32_t n = tables.i32(base + f::grade_counts + 4 * g);
        for (std::int32_t i = start; i < start + n; ++i)
            EXPECT_EQ(splines::grade_of(tables.i32(base + f::points + 12 * static_cast<std::uint32_t>(i) + 4)),
                      static_cast<std::int32_t>(g));
        start += n;
    }
    EXPECT_EQ(start, 7);
    // Row 0's texture has no face here: its row is empty.
    EXPECT_EQ(tables.i32(static_cast<std::uint32_t>(marks::spline_record(0, 0)) + f::point_count), 0);
}

// Each bound belongs to the higher grade, and any negative height falls into grade 0. The smallest
// int is written as a difference because 2147483648 does not fit an int before the minus is
// applied.
TEST(SplineGrades, TheGradeBoundsLieAt14384And26400) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {14383, 0}, {14384, 1}, {26399, 1}, {26400, 2}, {-1, 0}, {-2147483647 - 1, 0}};
    for (const auto& [y, grade] : cases) EXPECT_EQ(splines::grade_of(y), grade) << y;
}

TEST(SplineGrades, WithinAGradeThePointCollectedLastComesFirst) {
    const std::vector<std::int32_t> grades{1, 0, 1, 0, 2};
    const std::vector<std::int32_t> addresses{10, 20, 30, 40, 50};
    std::vector<std::int32_t> points;
    for (std::int32_t a : addresses) points.insert(points.end(), {a, a + 1, a + 2});
    // Grade 0 was collected as 20 then 40 and comes out as 40, 20; grade 1 turns from 10, 30 into
    // 30, 10; grade 2 holds just 50. The starts 0, 2 and 4 are the running sums of the counts.
    const splines::GradeOrder order = splines::sort_by_grade(grades, addresses, points);
    EXPECT_EQ(order.addresses, (std::vector<std::int32_t>{40, 20, 30, 10, 50}));
    EXPECT_EQ(order.starts, (std::array<std::int32_t, 3>{0, 2, 4}));
    EXPECT_EQ(order.counts, (std::array<std::int32_t, 3>{2, 2, 1}));
    // Each point is three words beginning with its address value, so a 40 in front shows that the
    // coordinates were moved along with the addresses.
    EXPECT_EQ(order.points[0], 40);
    EXPECT_EQ(order.total, 5);
}

TEST_F(SplineSetUp, ARowWithNoFaceOfItsTextureHasNoPointsAndTheLeastCentre) {
    objects.set_point(0, 1, 2, 3);
    objects.add_object(2, {{row_0_texture, {0}}});
    // The object does have a face, but under this kind no row asks for its texture. The build
    // succeeds, and each row's centre keeps the smallest int.
    ASSERT_TRUE(build({2}, 25).ok());  // kind 25's rows take no texture
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(word(row, 0, f::point_count), 0);
        for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(word(row, 0, f::centre + 4 * k), -2147483647 - 1);
    }
    const auto work = block->splines.work.read();
    EXPECT_EQ(work->extent[1], 2.0f);
    EXPECT_EQ(work->extent[2], 2.0f);
}

TEST_F(SplineSetUp, NineListedObjectsBuildEightPlacesAndTheNinthIsNeverChecked) {
    objects.set_point(0, 100, 200, 300);
    for (std::uint32_t object = 1; object <= 8; ++object) objects.add_object(object, {{row_0_texture, {0}}});
    // The eight places are full before 999 is reached, so a number that would be refused does no
    // harm in ninth position. The second build lists it in second position, where it is looked up
    // and fails.
    ASSERT_TRUE(build({1, 2, 3, 4, 5, 6, 7, 8, 999}).ok());
    EXPECT_EQ(count(), 8);
    EXPECT_EQ(word(0, 7, f::point_count), 1);
    // The row has a single point, so its centre is that point's own x.
    EXPECT_EQ(word(0, 7, f::centre), 100);

    EXPECT_EQ(build({1, 999}).error().text, "an object past 0xFF");
}

TEST_F(SplineSetUp, TheBlendTableIsReadOnceFromItsFile) {
    // An empty list is enough to load the table, as the loading does not depend on an object being
    // listed.
    ASSERT_TRUE(build({}).ok());
    const test::Bytes file = test::spline_blend_file();
    {
        const auto blend = block->splines.blend.read();
        ASSERT_EQ(file.size(), marks::blend_table_size);
        EXPECT_EQ(std::memcmp(blend->table.data(), file.data(), file.size()), 0);
    }
    // A second set-up does not read the file again.
    dir.write("files/m/spline.dat", test::Bytes(marks::blend_table_size, 0x11));
    ASSERT_TRUE(build({}).ok());
    EXPECT_EQ(std::memcmp(block->splines.blend.read()->table.data(), file.data(), file.size()), 0);
}

TEST_F(SplineSetUp, AMissingOrShortBlendFileFailsTheSetUpAndLeavesTheTable) {
    const struct {
        const char* what;
        std::optional<test::Bytes> file;
        std::string_view text;
    } cases[] = {
        {"missing", std::nullopt, "No such file or directory (os error 2)"},  // the open's own text
        {"cut", test::Bytes(marks::blend_table_size / 2, 0x22), race::buffer_not_filled},
        {"empty", test::Bytes{}, race::buffer_not_filled},
    };
    for (const auto& c : cases) {
        // A fresh block per case, so no case sees a table or a loaded flag left by another.
        block = std::make_unique<marks::MarksBlock>();
        // Entry 7 is marked and entry 0 is left at zero. The cut file is filled with 0x22, so
        // copying even its first bytes would change entry 0, and clearing the table on failure
        // would lose the 5.
        block->splines.blend.write()->table[7] = 5.0f;
        // The fixture has already written a valid file, and the previous case may have left its
        // own, so it has to go before the case sets up its file or leaves none.
        std::filesystem::remove(dir.path() / "files/m/spline.dat");
        if (c.file) dir.write("files/m/spline.dat", *c.file);
        EXPECT_EQ(build({}).error().text, c.text) << c.what;
        EXPECT_EQ(*block->splines.blend_loaded.read(), 0) << c.what;
        EXPECT_EQ(block->splines.blend.read()->table[7], 5.0f) << c.what;
        EXPECT_EQ(block->splines.blend.read()->table[0], 0.0f) << c.what;
    }
}

TEST_F(SplineSetUp, TheBlendNameMustEndWithinItsNineteenBytes) {
    dir.write("files/m/abcdefghij", test::Bytes(marks::blend_table_size, 0x3F));
    {
        // The inner scope releases the write handle before the build reads the name from the
        // block.
        auto blend = block->splines.blend.write();
        blend->blend_name.fill('\0');
        // Eighteen characters and the terminating zero fill the nineteen bytes exactly, the
        // longest name that fits. It is spelled with backslashes yet finds the file written above
        // with forward slashes.
        const std::string_view name = "files\\m\\abcdefghij";  // 18 characters
        ASSERT_EQ(name.size(), 18u);
        std::copy(name.begin(), name.end(), blend->blend_name.begin());
    }
    ASSERT_TRUE(build({}).ok());
    EXPECT_EQ(*block->splines.blend_loaded.read(), 1);

    // The first block has its table loaded and would not look at the name again, so the
    // unterminated name needs a new one.
    auto fresh = std::make_unique<marks::MarksBlock>();
    block.swap(fresh);
    block->splines.blend.write()->blend_name.fill('x');
    EXPECT_EQ(build({}).error().text, "a text with no end in its allocation");
    EXPECT_EQ(*block->splines.blend_loaded.read(), 0);
}

TEST(SplineFields, AFieldPastTheTablesIsRefused) {
    auto tables = std::make_unique<marks::SplineTables>(marks::initial_spline_tables());
    // 119288 + 4 is 119292, the last four-byte word that fits in 119296 bytes. The next line reads
    // the same word with the whole offset in the first argument.
    EXPECT_TRUE(splines::set_word(*tables, 119296 - 8, 4, 7).ok());
    EXPECT_EQ(*splines::word(*tables, 119296 - 4, 0), 7);
    EXPECT_EQ(splines::word(*tables, 119296, 0).error().text, "a spline field past the tables");
    // In 32 bits this sum wraps round to 0x10, which lies inside the tables. It must be refused
    // all the same, so the bound has to hold for the unwrapped sum.
    EXPECT_EQ(splines::word(*tables, 0xFFFFFFF0u, 0x20).error().text, "a spline field past the tables");
    // A move stops at the first value that would cross the end.
    const std::int32_t words[] = {1, 2, 3};
    // The move is not all or nothing: the words at 119288 and 119292 are already written when the
    // third one fails, and they stay.
    EXPECT_FALSE(splines::write_words(*tables, 119296 - 8, 0, words).ok());
    EXPECT_EQ(tables->i32(119296 - 8), 1);
    EXPECT_EQ(tables->i32(119296 - 4), 2);
    // Every record's bend target starts at (12000, -32768, 0).
    EXPECT_EQ(tables->i32(marks::spline_record(3, 7) + f::bend_target + 4), -32768);
}

TEST(SplineFields, TheGradeEndIsGradeZerosFarthestPointTiesToTheLater) {
    auto tables = std::make_unique<marks::SplineTables>(marks::initial_spline_tables());
    const std::int32_t zs[] = {5, 9, 9, 2};
    // The z values 5, 9, 9 and 2 share their largest at points 1 and 2. The later one wins, so the
    // grade end is 2.
    for (std::uint32_t i = 0; i < 4; ++i) tables->set_i32(f::points + 12 * i + 8, zs[i]);
    tables->set_i32(f::grade_counts, 4);
    ASSERT_TRUE(splines::pick_grade_ends(*tables, 0).ok());
    EXPECT_EQ(tables->i32(f::grade0_end), 2);
    // Points 125 to 128 would be needed, one past the last valid number of 127. The ranges of both
    // grades are checked, although the end tested above comes from grade 0.
    tables->set_i32(f::grade_starts + 4, 125);
    tables->set_i32(f::grade_counts + 4, 4);
    EXPECT_EQ(splines::pick_grade_ends(*tables, 0).error().text, "a spline's grade past its points");
}


// A record at the tables' start with grade 0 and grade 1 over the given ranges, every point
// address naming point i of an objects' points table, no turn, and its centre at (1000, 0, 0).
struct SplineBend : ::testing::Test {
    // The member has the same name as the namespace. Calls such as splines::place_point still
    // reach the namespace, because lookup before :: ignores variables.
    std::unique_ptr<marks::SplineBlock> splines = std::make_unique<marks::SplineBlock>();
    std::unique_ptr<SharedTable> points = std::make_unique<SharedTable>("no objects' points", 0x10000);

    void SetUp() override { ASSERT_TRUE(points->set_byte_length(0x10000).ok()); }
    // Sets both grades' ranges and refills all 128 addresses and points, so any address a test has
    // changed is reset by the next call. Point i has x = i and the centre's x is 1000, so without
    // a bend it is placed at 1000 + i.
    void grades(std::int32_t s0, std::int32_t n0, std::int32_t s1, std::int32_t n1) {
        auto t = splines->tables.write();
        t->set_i32(f::grade_starts, s0);
        t->set_i32(f::grade_counts, n0);
        t->set_i32(f::grade_starts + 4, s1);
        t->set_i32(f::grade_counts + 4, n1);
        t->set_i32(f::centre, 1000);
        for (std::uint32_t i = 0; i < 128; ++i) {
            // The 1 keeps point 0's address from being 0, which counts as a null pointer.
            t->set_i32(f::addresses + 4 * i, static_cast<std::int32_t>(1 + 12 * i));
            t->set_i32(f::points + 12 * i, static_cast<std::int32_t>(i));
        }
    }
    std::int32_t placed_x(std::uint32_t i) { return static_cast<std::int32_t>(*shared_table::object_point_word(*points, 1 + 12 * i)); }
    Status bend() { return bend_points(*points, *splines, 0); }
};

TEST_F(SplineBend, AGradeMayEndAtTheRecordsLastPoint) {
    // 120 + 8 is 128, so the grade ends exactly at point 127. Starting at 121 would reach 129 and
    // is refused.
    grades(0, 2, 120, 8);
    ASSERT_TRUE(bend().ok());
    EXPECT_EQ(placed_x(127), 1127);
    EXPECT_EQ(placed_x(1), 1001);
    grades(0, 2, 121, 8);
    EXPECT_EQ(bend().error().text, "a grade's points past the record's 0x80");
    grades(0, -1, 0, 0);
    EXPECT_EQ(bend().error().text, "a negative grade count: the loop runs on");
}

TEST_F(SplineBend, ANullPointAddressIsRefusedBeforeAnythingIsWritten) {
    grades(0, 2, 4, 2);
    // Address 5 belongs to grade 1, yet point 0 of grade 0 is still unplaced after the refusal.
    // The addresses of both grades are therefore checked before the first point is written.
    splines->tables.write()->set_i32(f::addresses + 4 * 5, 0);
    EXPECT_EQ(bend().error().text, "a null point pointer");
    EXPECT_EQ(placed_x(0), 0);
    // Outside every grade the same address is not looked at.
    grades(0, 2, 4, 1);
    // Cleared a second time because grades() has just restored it. Grade 1 now covers point 4
    // alone, so the null address is outside both ranges.
    splines->tables.write()->set_i32(f::addresses + 4 * 5, 0);
    EXPECT_TRUE(bend().ok());
}

TEST_F(SplineBend, TheBendTouchesTheEndAndTargetOnlyWhileTheRowWordDiffersFromK0) {
    grades(0, 2, 2, 0);
    splines->tables.write()->set_i32(f::grade0_end, 200);  // an end no bend could take
    ASSERT_TRUE(bend().ok());                              // row word 0, K0 0: no bend
    EXPECT_EQ(splines->tables.read()->i32(f::bend_target), 12000);
    // Now the row word is 1 and K0 is 0, so the bend runs, and the end of 200 that was ignored a
    // moment ago is refused.
    splines->blend.write()->row_word = 1;
    EXPECT_EQ(bend().error().text, "a spline point number of 0x80 or more");

    // Entry 0 of the blend table weighs the bend target alone: grade 0 moves by its end's way
    // there, (-16000 - end.x) with the row word 0 and K0 1.
    splines->tables.write()->set_i32(f::grade0_end, 1);
    splines->kinds.write()->current[0] = 1;
    splines->blend.write()->row_word = 0;
    splines->blend.write()->table[0] = 1.0f;
    splines->blend.write()->phase = 256;
    ASSERT_TRUE(bend().ok());
    EXPECT_EQ(splines->tables.read()->i32(f::bend_target), -16000);
    EXPECT_EQ(placed_x(0), 1000 + 0 + (-16000 - 1));
    EXPECT_EQ(placed_x(1), 1000 + 1 + (-16000 - 1));
}

TEST_F(SplineBend, WorkPoint127IsPlacedAnd128IsPastTheWorkPoints) {
    // No point is in a grade, but the call still fills the addresses, so point 127 has a valid
    // one. It is the number 128 itself that is refused.
    grades(0, 0, 0, 0);
    const auto tables = splines->tables.read();
    const auto work = splines->work.read();
    EXPECT_TRUE(splines::place_point(*points, *tables, *work, 0, 127, 3).ok());
    EXPECT_EQ(splines::place_point(*points, *tables, *work, 0, 128, 3).error().text, "an ordered point past 0x80");
}

}  // namespace
}  // namespace zelk::effects
