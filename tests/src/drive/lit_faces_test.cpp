// The lit faces: wobbling, tipping, turning and sliding objects moved a step a run, sound
// spots counting down, faces leaving the list when done, and the list's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "drive/lit_faces.hpp"

namespace zelk::drive {
namespace {

// Two copies of the face records matter here: `faces` is a local buffer of four 64-byte records
// that touch() edits, and load() copies it whole into the course, which is what a run works on.
// The callbacks read the fixture's members at call time, so a test can change the contact class,
// the ground height or the found face between runs.
struct LitFacesTest : ::testing::Test {
    std::unique_ptr<CourseTables> course = std::make_unique<CourseTables>();
    std::vector<std::uint8_t> faces = std::vector<std::uint8_t>(4 * 64, 0);
    LitFaces list;
    std::uint8_t contact_class = 1;
    std::int32_t anchor_x = 0;
    std::vector<physics::GroundQuery> searches;
    std::int32_t ground_height = 500;
    std::int32_t found_face = 0;

    LitFaceContext context() {
        return {*course,
                4,
                [this](std::uint32_t) -> Result<std::array<std::int32_t, 3>> { return std::array<std::int32_t, 3>{anchor_x, 100, 0}; },
                [this](std::uint8_t) -> Result<std::uint8_t> { return contact_class; },
                [this](physics::GroundQuery& q) -> Result<bool> {
                    searches.push_back(q);
                    // Face and height are filled in even when the search reports no face, so a
                    // test can tell which of the two a slide still uses.
                    q.face = found_face;
                    q.height = ground_height;
                    return found_face != -1;
                },
                [](std::int32_t d, std::uint32_t) { return std::array<std::int32_t, 2>{0, d}; }};
    }
    // Marks the record in the local buffer only, so load() has to follow before a run sees it; the
    // list entry takes effect at once.
    void touch(std::uint32_t face, std::uint8_t value, std::uint8_t kind = 7) {
        faces[face * 64 + 1] = kind;
        faces[face * 64 + 17] = value;
        list.faces[list.count++] = face;
    }
    // Reads the course's copy, so it shows what a run wrote and not what touch() left in the
    // buffer.
    std::uint8_t byte(std::uint32_t face, std::size_t at) const {
        return (*shared_table::read_bytes(course->faces, face * 64 + at, 1))->at(0);
    }
    std::int32_t word(std::uint32_t face, std::size_t at) const {
        const auto b = *shared_table::read_bytes(course->faces, face * 64 + at, 4);
        std::int32_t v;
        std::memcpy(&v, b->data(), 4);
        return v;
    }
    Status run() { return animate_lit_faces(list, context()); }
    void load() { (void)shared_table::replace_all(course->faces, faces); }
};

TEST_F(LitFacesTest, AWobbleRunsItsTableAndLeaves) {
    touch(1, 1);
    load();
    // One offset a run, 22 in all; the face stays listed through the last 0 and is dropped, its
    // bytes cleared, in run 23.
    const std::vector<std::int8_t> expected{-3, -2, -1, 0, 1, 2, 3, 2, 1, 0, -1, -2, -1, 0, 1, 2, 1, 0, -1, 0, 1, 0};
    for (std::size_t run_number = 0; run_number < expected.size(); ++run_number) {
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(static_cast<std::int8_t>(byte(1, 19)), expected[run_number]) << run_number;
        EXPECT_EQ(list.count, 1u);
    }
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(byte(1, 19), 0);
    EXPECT_EQ(byte(1, 17), 0);
}

TEST_F(LitFacesTest, ATipBesideCarZeroReaches48InTheThirdRun) {
    EXPECT_EQ(animation_steps(0, 0, 0, 0), 17u);
    EXPECT_EQ(animation_steps(131072, 0, 0, 0), 1u);
    EXPECT_EQ(animation_steps(200000, 0, 0, 0), 1u);
    contact_class = 2;
    touch(2, 1);
    load();
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(byte(2, 19), 17);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(byte(2, 19), 34);
    ASSERT_TRUE(run().ok());
    // Three runs of 17 would make 51, but the tip stops at 48 and leaves the list in that same
    // run.
    EXPECT_EQ(byte(2, 19), 48);
    EXPECT_EQ(list.count, 0u);
}

TEST_F(LitFacesTest, ASlideTouchedWith64LeavesInRun65) {
    contact_class = 4;
    touch(0, 64);
    load();
    for (int r = 1; r <= 64; ++r) {
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(list.count, 1u) << r;
    }
    // The runs' distances add up to 256 * 2080 = 532480, all of it in this word because the
    // context's turn returns {0, d}.
    EXPECT_EQ(word(0, 56), 256 * (64 * 65 / 2));
    EXPECT_EQ(word(0, 52), 400) << "ground height less the anchor's y";
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(list.count, 0u);

    // Off every face: the old plan offsets stay, the height is the query's last.
    const std::array<std::uint8_t, 1> three{3};
    // Written straight to the course, since load() would put the old buffer back and wipe the
    // offsets the slide has built up.
    ASSERT_TRUE(shared_table::write_course_bytes(*course, course->faces, 17, three).ok());
    list.faces[list.count++] = 0;
    found_face = -1;
    ground_height = 900;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(word(0, 56), 256 * (64 * 65 / 2));
    EXPECT_EQ(word(0, 52), 800);
}

TEST_F(LitFacesTest, SoundSpotsCountDownAndOtherClassesStay) {
    touch(1, 2, ';');
    touch(3, 1);
    contact_class = 5;
    load();
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(list.count, 2u);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(list.count, 1u) << "the sound spot is done";
    // Face 3 was second in the list and moves up to the first entry when the sound spot goes.
    EXPECT_EQ(list.faces[0], 3u);
    EXPECT_EQ(byte(3, 17), 1) << "class 5 has no animation";
}

TEST_F(LitFacesTest, BadListsChangeNothing) {
    touch(1, 1);
    load();
    list.count = 257;
    EXPECT_EQ(run().error().text, lit_faces_past);
    list.count = 2;
    // Faces run from 0 to 3, so 4 is the first bad one; the valid face 1 listed ahead of it must
    // stay untouched too.
    list.faces[1] = 4;
    EXPECT_EQ(run().error().text, lit_face_past_count);
    EXPECT_EQ(byte(1, 17), 1);
}

}  // namespace
}  // namespace zelk::drive
