#include "scene/list_object_textures.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../course/level_fixture.hpp"
#include "scene/kind_records.hpp"
#include "scene/objects.hpp"
#include "zelk/test/object_file.hpp"

namespace zelk::scene {
namespace {

using test::ObjectFileBuilder;

class ObjectSlots : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        ASSERT_TRUE(read_kind_records(*session, *scene).ok());  // sizes the memories
    }
    void write_object(std::uint32_t number, const ObjectFileBuilder& file) {
        dir.write(fmt::format("files/a/obj{:04}.ro3", number), file.bytes());
    }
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
    EXPECT_EQ(tables().slot_numbers[2], -1);
    EXPECT_EQ(tables().slot_numbers[3], 6);
    EXPECT_EQ(tables().first_point[1], 1u);  // point 0 is never used
    EXPECT_EQ(tables().face_count[1], 3u);
    EXPECT_EQ(tables().first_face[3], 3u);
    EXPECT_EQ(tables().texture_lists[16 * 1], 2u);
    EXPECT_EQ(tables().texture_lists[16 * 1 + 2], 101u);
    EXPECT_EQ(tables().texture_lists[16 * 3], 3u);
    EXPECT_EQ(scene->path_texts[26 + 14], '6');  // "files\a\obj0006.ro3"
}

TEST_F(ObjectSlots, AFileOfNoFacesIsRefusedOnlyWhereItsTexturesAreListed) {
    ObjectFileBuilder points_only;
    points_only.add_point(1, 2, 3);
    write_object(7, points_only);
    tables().object_list[70] = 7;
    ASSERT_TRUE(list_object_textures(*session, *scene).ok());
    EXPECT_EQ(tables().last_points, 1u);
    EXPECT_EQ(tables().point_count[70], 0u);
    tables().object_list[10] = 7;
    EXPECT_EQ(list_object_textures(*session, *scene).error(), Error::bad_input(std::string(no_faces_file)));
}

TEST_F(ObjectSlots, ALongTextureListRunsIntoTheNextSlotButNotPastTheRecords) {
    write_object(8, textured(17));
    tables().object_list[10] = 8;
    ASSERT_TRUE(list_object_textures(*session, *scene).ok());
    EXPECT_EQ(tables().texture_lists[16 * 10], 17u);
    EXPECT_EQ(tables().texture_lists[16 * 11 + 1], 116u);  // the 17th word, in slot 11's record
    tables().object_list[10] = 0;
    tables().object_list[63] = 8;
    EXPECT_EQ(list_object_textures(*session, *scene).error(), Error::bad_input(std::string(list_leaves_records)));
}

TEST_F(ObjectSlots, ADamagedFileIsNamedInTheProgramLog) {
    ObjectFileBuilder file = textured(1);
    file.add_triangle(0, 0, 4096);
    write_object(9, file);
    tables().object_list[70] = 9;
    EXPECT_EQ(list_object_textures(*session, *scene).error(), Error::recoverable(std::string(object_damaged)));
    EXPECT_EQ(program_log.last(),
              "files: the object file of slot 70 is damaged: a point's or normal's number of 0x1000 or more");
}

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
