/*
 * Writes object files, enters their numbers in object_list and checks what list_object_textures
 * leaves in the scene's tables for each slot. The slots are taken in turn and share running
 * totals, so one slot's faces start where the previous slot's ended. A texture list is a record of
 * sixteen words, the count first and the texture words after it. The memories must be sized by
 * read_kind_records before anything is loaded, which the fixture does.
 */
#include "scene/list_object_textures.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../course/level_fixture.hpp"
#include "scene/kind_records.hpp"
#include "scene/objects.hpp"
#include "zelk/demo/files/object_file.hpp"

namespace zelk::scene {
namespace {

using test::ObjectFileBuilder;

class ObjectSlots : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        ASSERT_TRUE(read_kind_records(*session, *scene).ok());  // sizes the memories
    }
    // The number is padded to four digits, so 5 becomes obj0005.ro3.
    void write_object(std::uint32_t number, const ObjectFileBuilder& file) {
        dir.write(fmt::format("files/a/obj{:04}.ro3", number), file.bytes());
    }
    // Gives one face more than it has textures: textured(2) has faces with the words 100, 101 and
    // 100, which makes three faces but a list of two.
    static ObjectFileBuilder textured(std::uint32_t textures) {
        ObjectFileBuilder file;
        file.add_point(0, 0, 0);
        for (std::uint32_t t = 0; t < textures; ++t) file.add_triangle(0, 0, 0, 0, static_cast<std::uint16_t>(100 + t));
        file.add_triangle(0, 0, 0, 0, 100);  // a repeated texture word counts once
        return file;
    }
    ObjectTables& tables() { return scene->objects; }
};

TEST_F(ObjectSlots, AnEmptySlotIsSkippedAndTheOthersLoad) {
    write_object(5, textured(2));
    write_object(6, textured(3));
    tables().object_list[1] = 5;
    tables().object_list[3] = 6;
    ASSERT_TRUE(list_object_textures(*session, *scene).ok());
    EXPECT_EQ(tables().slot_numbers[1], 5);
    // An empty slot is marked with -1 and takes no faces, so slot 3 follows straight on from slot
    // 1.
    EXPECT_EQ(tables().slot_numbers[2], -1);
    EXPECT_EQ(tables().slot_numbers[3], 6);
    EXPECT_EQ(tables().first_point[1], 1u);  // point 0 is never used
    EXPECT_EQ(tables().face_count[1], 3u);
    // Faces are numbered from 0, unlike points: slot 1 took faces 0 to 2.
    EXPECT_EQ(tables().first_face[3], 3u);
    EXPECT_EQ(tables().texture_lists[16 * 1], 2u);
    EXPECT_EQ(tables().texture_lists[16 * 1 + 2], 101u);
    EXPECT_EQ(tables().texture_lists[16 * 3], 3u);
    // The text starts at 26 and its character 14 is the last digit of the number. It still holds
    // the name of the last file loaded, that of slot 3.
    EXPECT_EQ(scene->path_texts[26 + 14], '6');  // "files\a\obj0006.ro3"
}

TEST_F(ObjectSlots, AFileOfNoFacesIsRefusedOnlyWhereItsTexturesAreListed) {
    ObjectFileBuilder points_only;
    points_only.add_point(1, 2, 3);
    write_object(7, points_only);
    // Slot 70 loads its object without listing textures, so a file with no faces passes here; the
    // same file in slot 10 below is refused.
    tables().object_list[70] = 7;
    ASSERT_TRUE(list_object_textures(*session, *scene).ok());
    EXPECT_EQ(tables().last_points, 1u);
    EXPECT_EQ(tables().point_count[70], 0u);
    tables().object_list[10] = 7;
    EXPECT_EQ(list_object_textures(*session, *scene).error(), Error::bad_input(std::string(no_faces_file)));
}

TEST_F(ObjectSlots, ALongTextureListRunsIntoTheNextSlotButNotPastTheRecords) {
    // Seventeen textures and the count make 18 words, two more than a record holds.
    write_object(8, textured(17));
    tables().object_list[10] = 8;
    ASSERT_TRUE(list_object_textures(*session, *scene).ok());
    EXPECT_EQ(tables().texture_lists[16 * 10], 17u);
    // Word 17 counted from 16 * 10 is word 1 of slot 11's record, and holds 100 + 16 = 116. Slot
    // 11 is empty, so nothing writes over it.
    EXPECT_EQ(tables().texture_lists[16 * 11 + 1], 116u);  // the 17th word, in slot 11's record
    // Slot 10 is emptied so that the error can only come from slot 63, whose record has no other
    // after it to run into.
    tables().object_list[10] = 0;
    tables().object_list[63] = 8;
    EXPECT_EQ(list_object_textures(*session, *scene).error(), Error::bad_input(std::string(list_leaves_records)));
}

// A car's first part slot cuts its object into sixteen slots, each taking the faces of its mask's
// groups: model 0's record names groups 1..4 raw (A..D) and groups 5..11 by number (E, O, L, M, G,
// H, R); the body takes every group outside A..D.
TEST_F(ObjectSlots, ACarFillsItsSixteenPartSlotsByItsModelsMasks) {
    {
        auto models = session::write(session->car_models);
        // These four words are masks: 2 << 0 is bit 1 for group 1, up to 2 << 3 = 16, bit 4, for
        // group 4. The words set after them hold the plain group number instead.
        for (std::size_t k = 0; k < 4; ++k) models->set_u32(88 + 4 * k, 2u << k);
        const std::pair<std::size_t, std::uint32_t> groups[] = {{20, 5}, {40, 6}, {44, 7}, {48, 8},
                                                                {52, 9}, {56, 10}, {60, 11}};
        for (auto [at, group] : groups) models->set_u32(88 + at, group);
    }
    ObjectFileBuilder car;
    for (std::int32_t p = 0; p < 3; ++p) car.add_point(p, 0, p);
    // One face in each of the 32 groups, so a slot's face count is the number of groups its mask
    // takes; the body has 32 - 4 = 28.
    for (std::uint8_t g = 0; g < 32; ++g) car.add_triangle(0, 1, 2, g, 100);
    dir.write("files/b/obj0401.ro3", car.bytes());
    tables().object_list.fill(0);
    tables().object_list[80] = 401;
    ASSERT_TRUE(list_object_textures(*session, *scene).ok());
    // Offsets 1..4 and 5..8 take A..D (uncentred, then centred), 9 E, 12 O, 16 L, 17 M, 13 G,
    // 14 H, 15 R: one group each.
    EXPECT_EQ(tables().face_count[80], 28u) << "the body: groups 0 and 5..31";
    for (const std::uint32_t offset : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17})
        EXPECT_EQ(tables().face_count[80 + offset], 1u) << "offset " << offset;
    // The sixteen slots are offsets 0 to 9 and 12 to 17, which skip these two.
    EXPECT_EQ(tables().face_count[90], 0u) << "offsets 10 and 11 are parts of their own";
    EXPECT_EQ(tables().face_count[91], 0u);
}

TEST_F(ObjectSlots, ADamagedFileIsNamedInTheProgramLog) {
    ObjectFileBuilder file = textured(1);
    // 4096 is 0x1000, the lowest number refused. The faces before it are good, so this one alone
    // damages the file.
    file.add_triangle(0, 0, 4096);
    write_object(9, file);
    tables().object_list[70] = 9;
    // The error does not say which slot it was; only the log does.
    EXPECT_EQ(list_object_textures(*session, *scene).error(), Error::recoverable(std::string(object_damaged)));
    EXPECT_EQ(program_log.last(),
              "files: the object file of slot 70 is damaged: a point's or normal's number of 0x1000 or more");
}

// The overflows are added one by one and never taken back, which shows the order of the checks:
// faces_used is reported ahead of running_points, and running_points ahead of running_faces.
TEST_F(ObjectSlots, TheRoomCheckNamesTheFirstMemoryThatOverflows) {
    EXPECT_FALSE(room_check(*session, *scene).has_value());
    tables().running_faces = most_faces;
    EXPECT_EQ(room_check(*session, *scene)->code, 0x80600012u);
    tables().running_points = 0x100000;
    EXPECT_EQ(room_check(*session, *scene)->code, 0x80600010u);
    tables().faces_used = 0x500000;
    EXPECT_EQ(*room_check(*session, *scene), Error::fatal(0x80600011, "out of object poly memory"));
}

}  // namespace
}  // namespace zelk::scene
