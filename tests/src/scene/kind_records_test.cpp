/*
 * Puts small info files in the test folder and checks how read_kind_records lays them into one
 * table of 128-byte records in the session's texture infos. Each file has its own stretch of the
 * table, and bytes it does not reach keep their old values. The same call also sizes the memories
 * for object points and faces, by whether a race level is set.
 */
#include "scene/kind_records.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include "scene/file_numbers_store.hpp"

namespace zelk::scene {
namespace {

class KindRecords : public test::LevelTest {
  protected:
    // Record 401, byte 2, for example, lies 401 * 128 + 2 = 51,330 bytes past kind_records_at.
    std::uint8_t record_byte(std::size_t number, std::size_t at) {
        return session::read(session->texture_infos)->u8(kind_records_at + 128 * number + at);
    }
};

TEST_F(KindRecords, EachInfoFileLiesOverItsPartAndAShorterOneKeepsTheRest) {
    // A filler that none of the files contains, so an untouched byte can be told from a written
    // one.
    session::write(session->texture_infos)->fill(kind_records_at, kind_records_size, 0xEE);
    // The room is 400 records of 128 bytes, 51,200 in all. Were the extra 500 bytes not cut off,
    // they would reach into record 401, where byte 2 is checked to be still 0xEE.
    dir.write("files/a/objsinfo", std::vector<std::uint8_t>(51'200 + 500, 0x01));  // longer than its room
    // 130 bytes fill record 400 and the first two bytes of record 401.
    dir.write("files/b/carsinfo", std::vector<std::uint8_t>(130, 0x02));
    dir.write("files/g/frnt/frntinfo", std::vector<std::uint8_t>{});
    dir.write("files/s/extr/extrinfo", std::vector<std::uint8_t>(128 * 400, 0x04));
    ASSERT_TRUE(read_kind_records(*session, *scene).ok());
    EXPECT_EQ(record_byte(0, 0), 0x01);
    EXPECT_EQ(record_byte(399, 127), 0x01);
    EXPECT_EQ(record_byte(400, 0), 0x02);
    EXPECT_EQ(record_byte(401, 1), 0x02);
    EXPECT_EQ(record_byte(401, 2), 0xEE);
    EXPECT_EQ(record_byte(600, 0), 0xEE);
    EXPECT_EQ(record_byte(800, 0), 0x04);
    EXPECT_EQ(record_byte(1199, 127), 0x04);
    // The same files again give the same table.
    const auto first = session::read(session->texture_infos)->all();
    // Copied out before the second read, which writes to the same memory.
    std::vector<std::uint8_t> before(first.begin(), first.end());
    ASSERT_TRUE(read_kind_records(*session, *scene).ok());
    const auto again = session::read(session->texture_infos)->all();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), again.begin()));
}

TEST_F(KindRecords, TheObjectsMemoriesAreSizedForTheFrontEndOrTheLevel) {
    ASSERT_TRUE(read_kind_records(*session, *scene).ok());
    EXPECT_EQ(session->object_points.byte_length(), front_end_points);
    EXPECT_EQ(session->object_faces.byte_length(), front_end_faces);
    session->level.write()->race_level = 1;
    ASSERT_TRUE(read_kind_records(*session, *scene).ok());
    EXPECT_EQ(session->object_points.byte_length(), level_points);
    EXPECT_EQ(session->object_faces.byte_length(), level_faces);
    EXPECT_EQ(session->level.read()->bytes_taken, 0x580000u + 0x300000u);
}

TEST_F(KindRecords, ARefusedNameLeavesTheTableAsItWas) {
    session::write(session->texture_infos)->fill(kind_records_at, kind_records_size, 0xEE);
    dir.write("files/a/objsinfo", std::vector<std::uint8_t>(10, 0x01));
    // "files\b\carsinfo" and every text after it lose their ends.
    std::fill(scene->path_texts.begin() + 326, scene->path_texts.end(), 'x');
    auto result = read_kind_records(*session, *scene);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, file_numbers_store::no_end);
    // The first name and its file are good, yet nothing of it has landed: a bad name later in the
    // row stops the read before the table is changed.
    EXPECT_EQ(record_byte(0, 0), 0xEE);
}

}  // namespace
}  // namespace zelk::scene
