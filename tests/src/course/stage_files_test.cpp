/*
 * Checks how a course number is put into the path texts and how the files those texts name are
 * read. set_course_number writes the number into texts held by the session and by the scene; the
 * error list is then read through the path it left there. The info files go to fixed places in one
 * shared image, which needs its length set first. Files are written to the test folder, and a
 * missing one need not be an error.
 */
#include "race/level/stage_files.hpp"

#include <gtest/gtest.h>

#include "level_fixture.hpp"
#include "scene/course/course_paths.hpp"
#include "race/level/loadlevel_init.hpp"
#include "scene/course/course_number.hpp"
#include "scene/file_numbers_store.hpp"

namespace zelk::race {
namespace {

namespace fns = scene::file_numbers_store;

class StageFiles : public test::LevelTest {
  protected:
    std::string course_text(std::size_t at, std::size_t room) { return course_paths::text_in_room(*session, at, room); }
    // Takes the value without checking the result, so it is for texts that do end.
    std::string scene_text(std::size_t at) { return *fns::path_text(*scene, at); }
};

TEST_F(StageFiles, TheCourseNumberGoesIntoEveryNamedText) {
    set_course_number(7, *session, *scene);
    // The room is the text plus its closing zero, here 31 + 1. The texts at 372 and 397 lie back
    // to back, so a number of three digits would not fit; the 00 in cdat00c is not part of the
    // number.
    EXPECT_EQ(course_text(0, 32), "files\\levels\\level07\\cdat00c.sq");
    EXPECT_EQ(course_paths::level_path_text(*session), "srclvls\\level07\\cdat00c");
    EXPECT_EQ(course_text(152, 24), "srclvls\\level07\\cdat00c");
    EXPECT_EQ(course_text(228, 30), "files\\levels\\level07\\localdat");
    EXPECT_EQ(course_text(372, 25), "srclvls\\level07\\editpref");
    EXPECT_EQ(course_text(397, 25), "srclvls\\level07\\localdat");
    EXPECT_EQ(scene_text(fns::error_file), "files\\r\\error07");
    EXPECT_EQ(scene_text(fns::stage_map), "srcmaps\\map07.pcx");
    EXPECT_EQ(scene_text(fns::map_key), "srcmaps\\key07.pcx");
    // Only the low byte counts; past 99 the tens character runs on past '9'.
    set_course_number(256, *session, *scene);
    EXPECT_EQ(scene_text(fns::error_file), "files\\r\\error00");
    // 123 has 12 tens, and '0' + 12 is '<'.
    set_course_number(123, *session, *scene);
    EXPECT_EQ(scene_text(fns::error_file), "files\\r\\error<3");
}

TEST_F(StageFiles, TheFileNumbersTextsRefuseWritesPastThemAndTextsWithoutEnd) {
    const std::uint8_t bytes[4] = {'a', 'b', 'c', 'd'};
    const auto before = scene->path_texts;
    // The texts take 464 bytes: four bytes at 460 just fit, and at 461 the whole write is refused
    // with nothing changed.
    EXPECT_EQ(fns::write_path_bytes(*scene, 461, bytes).error().text, fns::write_past);
    EXPECT_EQ(scene->path_texts, before);
    ASSERT_TRUE(fns::write_path_bytes(*scene, 460, bytes).ok());
    // The four letters fill the last bytes, so no zero follows them.
    EXPECT_EQ(fns::path_text(*scene, 460).error().text, fns::no_end);
}

TEST_F(StageFiles, TheInfoFilesLieInTheImageWithItsTwoFixes) {
    std::vector<std::uint8_t> text_a(2'000'000, 'a');
    // Byte 1,566,720 must turn up again 2,048 bytes further on, at 1,568,768.
    text_a[1'566'720] = 'X';
    dir.write("files/a/textinfo", text_a);
    dir.write("files/m/markinfo", std::string(10, 'm'));
    dir.write("files/b/textinfo", std::string(5, 'b'));
    ASSERT_TRUE(prepare_course_info(session->course.info).ok());
    ASSERT_TRUE(level_init::read_info_files(*session, *scene).ok());
    auto image = **shared_table::read_bytes(session->course.info, 0, course_info_size);
    EXPECT_EQ(image[1'843'199], 'a');
    // markinfo lies over textinfo from 1,843,200 for its own ten bytes, so textinfo shows again
    // from 1,843,210.
    EXPECT_EQ(image[1'843'200], 'm');
    EXPECT_EQ(image[1'843'209], 'm');
    EXPECT_EQ(image[1'843'210], 'a');
    EXPECT_EQ(image[1'999'999], 'a');
    EXPECT_EQ(image[2'000'000], 0);
    // The second textinfo starts at 2,048,000, past the end of the first.
    EXPECT_EQ(image[2'048'000], 'b');
    EXPECT_EQ(image[376'096], 'a');
    EXPECT_EQ(image[376'097], 0x0A);
    EXPECT_EQ(image[376'099], 0x0A);
    EXPECT_EQ(image[376'100], 'a');
    EXPECT_EQ(image[1'568'768], 'X');
}

TEST_F(StageFiles, InfoFilesNeedTheCourseInfo) {
    EXPECT_EQ(level_init::read_info_files(*session, *scene).error(), Error::bad_input(std::string(no_course_info)));
    // 0x100000 bytes end before the place of the second textinfo, so the image is refused as too
    // small.
    ASSERT_TRUE(session->course.info.set_byte_length(0x100000).ok());
    EXPECT_EQ(level_init::read_info_files(*session, *scene).error(), Error::bad_input(std::string(info_too_large)));
}

TEST_F(StageFiles, TheErrorListKeepsWhatAShorterFileDoesNotReach) {
    // Has to come first, because it puts the 07 into the path that read_error_list opens.
    set_course_number(7, *session, *scene);
    session->error_list.write()->fill(0, error_list_size, 'o');
    ASSERT_TRUE(read_error_list(*session, *scene).ok());  // no file: nothing changes
    EXPECT_EQ(session->error_list.read()->u8(0), 'o');
    dir.write("files/r/error07", std::string("new"));
    ASSERT_TRUE(read_error_list(*session, *scene).ok());
    // Three bytes replace three and no closing zero is added, so the old 'o' follows at once.
    EXPECT_EQ(session->error_list.read()->text(0).substr(0, 4), "newo");
}

TEST_F(StageFiles, TheSurveyMarksTheTracksWithACourseFile) {
    test::CourseFileBuilder course;
    course.add_face(test::CourseFace::polygon());
    test::write_course(dir, 5, course, true);
    test::write_course(dir, 12, course, false);
    dir.write(test::unpacked_course_path(13), std::string("abc"));  // too short to count
    ASSERT_TRUE(fns::count_course_files(*session, *scene).ok());
    auto presence = *session->course_presence.read();
    for (std::size_t track = 0; track < track_count; ++track)
        EXPECT_EQ(presence[track], track == 5 || track == 12 ? 1u : 0u) << track;
    // The survey leaves 99 in the path texts, so set_course_number has to be called again before
    // another course is read through them.
    EXPECT_EQ(course_paths::level_path_text(*session), "srclvls\\level99\\cdat00c");
}

}  // namespace
}  // namespace zelk::race
