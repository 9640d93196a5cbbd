/*
 * Checks which words of the scene record read_course_prefs changes, and which it keeps. Each test
 * picks a track, seeds a few words, may put localdat files in the temporary game folder, makes the
 * call and reads the words back through the same session. The values on disk and in the record
 * differ, so a word read back shows where it came from. Files, per-track patches and a switch in
 * the blocks store are covered in turn.
 */
#include "scene/course/course_prefs.hpp"

#include <gtest/gtest.h>

#include "level_fixture.hpp"
#include "scene/course/course_number.hpp"
#include "scene/file_numbers_store.hpp"

namespace zelk::race::prefs {
namespace {

namespace rs = race::settings_cell;

class CoursePrefs : public test::LevelTest {
  protected:
    // The track is stored twice, as a settings word and through set_course_number, which also gets
    // the scene. Call it before read_course_prefs.
    void use_track(std::uint32_t track) {
        set_race_word(rs::track, track);
        set_course_number(track, *session, *scene);
    }
    std::uint32_t field(std::size_t at) { return session::read(session->scene_vars)->u32(at); }
    void set_field(std::size_t at, std::uint32_t value) { session::write(session->scene_vars)->set_u32(at, value); }
    // The count is in words, not bytes: words(25, v) gives a 100-byte file holding v 25 times.
    static std::vector<std::uint8_t> words(std::size_t count, std::uint32_t value) {
        std::vector<std::uint8_t> bytes(count * 4);
        for (std::size_t w = 0; w < count; ++w) std::memcpy(bytes.data() + 4 * w, &value, 4);
        return bytes;
    }
};

TEST_F(CoursePrefs, TheSecondFileOverridesTheFirstOnlyAsFarAsItGoes) {
    use_track(7);
    set_field(fog_far, 5);
    dir.write("files/levels/level07/localdat", words(record_size / 4, 0x11111111));
    dir.write("srclvls/level07/localdat", words(25, 0x22222222));  // 100 bytes
    ASSERT_TRUE(read_course_prefs(*session).ok());
    // 100 bytes cover words 0 to 24, so word 24 comes from the second file and word 25 still holds
    // the first file's value.
    EXPECT_EQ(field(prefs_head + 4 * 24), 0x22222222u);
    EXPECT_EQ(field(prefs_head + 4 * 25), 0x11111111u);
    EXPECT_EQ(field(fog_far), 0x11111111u);
    EXPECT_EQ(field(surface_scale + 4), 0x11111111u);
}

TEST_F(CoursePrefs, NoFilesKeepTheRecord) {
    use_track(7);
    set_field(fog_far, 5);
    set_field(texture_kinds, 12162);
    ASSERT_TRUE(read_course_prefs(*session).ok());
    EXPECT_EQ(field(fog_far), 5u);
    EXPECT_EQ(field(texture_kinds), 12162u);
}

TEST_F(CoursePrefs, StagePatchesSwapTheFirstKindAndListItsPicture) {
    use_track(34);
    set_field(texture_kinds + 4 * 10, 12162);
    // Two entries hold the same kind; only the lower one, entry 10, may change.
    set_field(texture_kinds + 4 * 40, 12162);
    // With entry 0 taken, the new picture 765 has to land in entry 1.
    set_field(picture_lists_b + 4 * 0, 7);
    const std::uint32_t lights = field(car_light_table);
    ASSERT_TRUE(read_course_prefs(*session).ok());
    EXPECT_EQ(field(texture_kinds + 4 * 10), 12240u);
    EXPECT_EQ(field(texture_kinds + 4 * 40), 12162u);
    EXPECT_EQ(field(picture_lists_b + 4 * 0), 7u);
    EXPECT_EQ(field(picture_lists_b + 4 * 1), 765u);
    EXPECT_EQ(field(car_light_table), lights);
}

TEST_F(CoursePrefs, TrackFiftyFourTakesBothItsPatches) {
    use_track(54);
    set_field(car_light_table, 1);
    set_field(texture_kinds + 4 * 3, 12177);
    set_field(picture_lists_b + 4 * 5, 12256);  // already listed: nothing added
    ASSERT_TRUE(read_course_prefs(*session).ok());
    EXPECT_EQ(field(texture_kinds + 4 * 3), 12256u);
    // An added picture would have gone into this first empty entry, so zero shows that the list
    // was left alone.
    EXPECT_EQ(field(picture_lists_b), 0u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(field(car_light_table + 4 * k), 255u);
}

TEST_F(CoursePrefs, ThePrecipitationSwitchClearsTheRange) {
    use_track(7);
    set_field(precipitation_range, 9);
    set_field(precipitation_range + 4, 9);
    session::write(session->blocks_store)->set_u32(5056, 1);
    ASSERT_TRUE(read_course_prefs(*session).ok());
    EXPECT_EQ(field(precipitation_range), 0u);
    EXPECT_EQ(field(precipitation_range + 4), 0u);
}

TEST_F(CoursePrefs, ANameWithoutItsEndIsRefusedAndTheRecordKept) {
    use_track(7);
    set_field(fog_far, 5);
    auto texts = session->tables.file_names.all_mut();
    // Overwrites bytes 397 to 421 of the file names, leaving no zero byte in that stretch to end a
    // text.
    std::fill(texts.begin() + 397, texts.begin() + 422, 'x');
    dir.write("files/levels/level07/localdat", words(10, 1));
    auto result = read_course_prefs(*session);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), Error::bad_input("a text with no end in its allocation"));
    EXPECT_EQ(field(fog_far), 5u);
    // The file on disk holds ones, so a zero here shows that none of it was copied.
    EXPECT_EQ(field(prefs_head), 0u);
}

}  // namespace
}  // namespace zelk::race::prefs
