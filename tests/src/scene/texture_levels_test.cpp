/*
 * Runs the texture level step on a small race and checks what it leaves in the scene's texture
 * slots: a system level, a video level and a group for each slot. The fixture sets up two cars of
 * one model and one player, and a test changes only the words it is about before calling the step.
 * Session and slots persist between runs inside one test, so a later run sees the earlier changes.
 * Slots 256 and up belong to the cars, eight to each, while the lower ones are filled from the
 * picture lists and then from fixed requests.
 */
#include "race/level/texture_levels.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include "scene/course/course_prefs.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;

class TextureLevels : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        set_view_word(race::view_cell::car_count, 2);
        set_view_word(race::view_cell::players, 1);
        set_race_word(rs::car_kind(0), 5);
        set_race_word(rs::car_kind(1), 5);
    }
    Status run() { return texture_levels_step(load); }
    std::uint32_t car_count() { return race::owner_shared::car_count(*session); }
    // Both ends are included, and the system and video tables must agree; a slot where they
    // differ, such as 222, has to be checked by hand.
    void expect_levels(std::size_t first, std::size_t last, std::int32_t level) {
        for (std::size_t s = first; s <= last; ++s) {
            EXPECT_EQ(slots().system_levels[s], level) << "slot " << s;
            EXPECT_EQ(slots().video_levels[s], level) << "slot " << s;
        }
    }
    scene::TextureSlots& slots() { return scene->texture_slots; }

    LoadProgress progress{0, 100, 0};
    // Members are initialised in declaration order, so progress must stay above load. The session
    // and scene are already dereferenced here, before SetUp runs.
    LevelLoad load{*session, *scene, progress};
};

TEST_F(TextureLevels, TheCarCountIsKeptWithinOneToEight) {
    for (const auto& [given, kept] : {std::pair{0u, 1u}, {11u, 8u}, {3u, 3u}}) {
        set_view_word(race::view_cell::car_count, given);
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(car_count(), kept) << given;
    }
    // The log carries the kept count: the run given 11 writes 8.
    EXPECT_NE(game_log().find("NUM DIFFERENT CARS/OBJECTS/TEXTURE SETS 8\r\n"), std::string::npos) << game_log();
}

TEST_F(TextureLevels, CarsOfOneModelInARaceOfOnePlayerKeepTheirSize) {
    ASSERT_TRUE(run().ok());
    // Two cars of eight slots each: 256 to 263 for car 0 and 264 to 271 for car 1. A third car
    // would start at 272, which stays empty.
    expect_levels(256, 271, 0);
    EXPECT_EQ(slots().groups[256], 41u);
    EXPECT_EQ(slots().groups[263], 41u);
    EXPECT_EQ(slots().groups[264], 42u);
    EXPECT_EQ(slots().groups[271], 42u);
    expect_levels(272, 279, scene::no_texture);
}

TEST_F(TextureLevels, TheSecondHalfOfACarsPlatesIsSmallerWithMorePlayersOrAnotherModel) {
    set_view_word(race::view_cell::players, 2);
    ASSERT_TRUE(run().ok());
    expect_levels(256, 259, 0);
    expect_levels(260, 263, 1);
    expect_levels(264, 267, 0);
    expect_levels(268, 271, 1);

    set_view_word(race::view_cell::players, 1);
    // Car 0 is compared with itself and stays at level 0, so only car 1's second half drops.
    set_race_word(rs::car_kind(1), 6);
    ASSERT_TRUE(run().ok());
    expect_levels(260, 267, 0);
    expect_levels(268, 271, 1);

    // In a networked race the local car is the reference: car 0 is then the other model.
    set_race_word(rs::local_car, 1);
    load.networked = true;
    ASSERT_TRUE(run().ok());
    expect_levels(260, 263, 1);
    expect_levels(268, 271, 0);
}

TEST_F(TextureLevels, TheCoursePlatesComeFromThePictureListsAndTheFixedRequestsFollow) {
    {
        auto prefs = session::write(session->scene_vars);
        // Entries are four bytes wide. Entry 3 of the first list lands in slot 3, entry 47 of the
        // second in slot 64 + 47 = 111, and entry 6 of the third in slot 128 + 6 = 134.
        prefs->set_u32(prefs::picture_lists_a + 4 * 3, 77);
        prefs->set_u32(prefs::picture_lists_a + 4 * 5, 0xFFFFFFFF);  // unused, as 0
        prefs->set_u32(prefs::picture_lists_b + 4 * 47, 78);
        prefs->set_u32(prefs::picture_lists_c + 4 * 6, 79);
        prefs->set_u32(prefs::picture_lists_c + 4 * 7, 80);  // past the seven of the set
    }
    slots().groups[5] = 1234;
    ASSERT_TRUE(run().ok());
    expect_levels(3, 3, 0);
    EXPECT_EQ(slots().groups[3], 13u);
    expect_levels(4, 7, scene::no_texture);
    EXPECT_EQ(slots().groups[5], 1234u) << "an unused entry keeps its old group";
    expect_levels(111, 111, 1);
    EXPECT_EQ(slots().groups[111], 21u);
    expect_levels(134, 134, 0);
    EXPECT_EQ(slots().groups[134], 61u);
    expect_levels(135, 135, 0);  // the first fixed request, over the set
    EXPECT_EQ(slots().groups[135], 99u);

    expect_levels(200, 200, 3);
    EXPECT_EQ(slots().groups[200], 99u);
    expect_levels(196, 199, 1);
    expect_levels(220, 221, 1);
    // This request fills the system level alone, so expect_levels can't be used for it.
    EXPECT_EQ(slots().system_levels[222], 1);
    EXPECT_EQ(slots().video_levels[222], scene::no_texture);
    EXPECT_EQ(slots().groups[225], 99u);
    expect_levels(540, 541, 0);
    expect_levels(1009, 1010, scene::no_texture);
    expect_levels(512, 527, scene::no_texture);
}

TEST_F(TextureLevels, MoreViewsAndTheExtraPlatesAddTheirRequests) {
    session->race.more_than_two_views = 1;
    race::owner_shared::settings::write(*session)->set_u8(rs::extra_plates, 1);
    ASSERT_TRUE(run().ok());
    expect_levels(1009, 1010, 1);
    expect_levels(512, 527, 2);
    expect_levels(528, 536, 0);
}

}  // namespace
}  // namespace zelk::race
