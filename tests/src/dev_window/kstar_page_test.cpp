/*
 * Draws the Kstar modes page without a screen and checks what it reads from and writes to a
 * Session built anew for each test. A section is opened by pressing its header before the items in
 * it are pressed, and the effect is read back from the session or from the text of the frame
 * after. The sun mark, the light choice and the kept places' last number live outside the session,
 * so the tests put them back themselves. The fixed-point conversions and the light table's offsets
 * are checked without a page.
 */
#include "dev_window/kstar_page.hpp"

#include <gtest/gtest.h>

#include "dev_window/dev_frame.hpp"
#include "page_frame.hpp"
#include "physics/course/camera_records.hpp"
#include "physics/layout.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelk::dev_window {
namespace {

// Both draw and press hand the page the fixture's session and sun as they stand at that moment, so
// a test changes either one and draws again to see the result.
class KstarPage : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(page.made());
        mark_sun_point().store(0);
    }
    void TearDown() override { mark_sun_point().store(0); }
    std::string draw() {
        return page.frame([&] { draw_kstar_page(*session, sun); });
    }
    std::string press(std::initializer_list<PageFrame::IdPart> path) {
        return page.press(path, [&] { draw_kstar_page(*session, sun); });
    }

    PageFrame page;
    std::unique_ptr<Session> session = session::build_session();
    SunReading sun;
};

// Mode 6 is none of the three choices, so none shows as chosen and the word stays as it is until
// one is pressed. The game mode is set to 2 so that a write to the wrong word would show.
TEST_F(KstarPage, AModeOfTheGamesOwnShowsNoChoiceAndOffWritesZero) {
    race::owner_frame::debug_mode.set(*session, 6);
    race::owner_shared::game_mode.set(*session, 2);
    const std::string text = draw();
    EXPECT_NE(
        text.find("The game's own mode: ( ) Off ( ) 5: only the groups ticked ( ) 8: a flare at the light"),
        std::string::npos)
        << text;
    const std::string after = press({"Off"});
    EXPECT_EQ(race::owner_frame::debug_mode(*session), 0u);
    EXPECT_EQ(race::owner_shared::game_mode(*session), 2u) << "the race's game mode is another word";
    EXPECT_NE(after.find("(x) Off"), std::string::npos) << after;
    press({"8: a flare at the light"});
    EXPECT_EQ(race::owner_frame::debug_mode(*session), 8u);
}

TEST_F(KstarPage, TheSunSectionShowsTheNotedPoint) {
    // No noted point means that the sun is not on the screen.
    EXPECT_FALSE(sun_reading(std::nullopt).on_screen);
    // A point with a negative coordinate still counts as on the screen, and the page shows its
    // sign.
    sun = sun_reading(std::array<std::int32_t, 2>{12, -34});
    const std::string open = press({"Sun (mode 0x11)"});
    EXPECT_NE(open.find("On the screen: true; at (12, -34)"), std::string::npos) << open;
    EXPECT_NE(open.find("[ ] Mark the sun's point on the screen"), std::string::npos) << open;
    press({"Mark the sun's point on the screen"});
    EXPECT_EQ(mark_sun_point().load(), 1);
}

// Group 40 has no box on the page. Set beforehand, it shows that neither "Tick all" nor "Untick
// all" writes past group 31.
TEST_F(KstarPage, TickAllSetsTheFirstThirtyTwoFaceGroupsOnly) {
    (*race::owner_views::face_groups::write(*session))[40] = 1;
    const std::string open = press({"Car's faces by group (mode 5)"});
    EXPECT_NE(open.find("Takes effect with the game's mode at 5; all start unticked (no car)"),
              std::string::npos)
        << open;
    EXPECT_NE(open.find("[ ]  0 [ ]  1"), std::string::npos) << open;
    EXPECT_NE(open.find("[ ] 31"), std::string::npos) << open;
    const std::string ticked = press({"Tick all"});
    const race::FaceGroupSwitches groups = *race::owner_views::face_groups::read(*session);
    // Expected are groups 0 to 31 ticked by the button, group 40 as set above and zero elsewhere.
    for (std::size_t g = 0; g < race::face_group_count; ++g)
        EXPECT_EQ(groups[g], g < 32 || g == 40 ? 1u : 0u) << g;
    EXPECT_NE(ticked.find("[x] 31"), std::string::npos) << ticked;
    // The label is also the item's ID, so the space that pads the number to two characters is part
    // of it. Box 7 was ticked, so the press unticks it.
    press({" 7"});
    EXPECT_EQ((*race::owner_views::face_groups::read(*session))[7], 0u);
    press({"Untick all"});
    EXPECT_EQ((*race::owner_views::face_groups::read(*session))[0], 0u);
    EXPECT_EQ((*race::owner_views::face_groups::read(*session))[40], 1u);
}

// View kinds are clamped to 0 to 51: the car's word 60 opens view 51, and -1 would give view 0.
TEST_F(KstarPage, TheCameraSectionEditsTheRecordOfTheCarsViewKindClamped) {
    EXPECT_EQ(camera_kind_of(60), 51u);
    EXPECT_EQ(camera_kind_of(-1), 0u);
    EXPECT_EQ(camera_kind_name(4), "chase");
    session::car_blocks_mut(*session)->set_i32(physics::camera_car::camera_view, 60);
    const std::string open = press({"Camera (mode 6)"});
    EXPECT_NE(open.find("View 51: widezoomout"), std::string::npos) << open;
    EXPECT_NE(open.find("Changes the view's record until the stage is loaded again"), std::string::npos)
        << open;
    // Each field is shown in the page's order, fish last.
    const std::size_t xfoc = open.find("xfoc"), xoff = open.find("xoff"), mspz = open.find("mspz"),
                      fish = open.find("fish");
    // This one check covers all four names. A missing name gives npos, the largest value, which
    // could not be less than the next position in the chain below, and that chain ends at fish.
    ASSERT_NE(fish, std::string::npos) << open;
    EXPECT_LT(xfoc, xoff);
    EXPECT_LT(xoff, mspz);
    EXPECT_LT(mspz, fish);
}

// A car at a place of its own, and the kept places' last number forgotten.
class KstarKeptPlaces : public KstarPage {
  protected:
    // The position is in 16.16 words, four bytes apart: 3, -1 and 70 with a fraction of 5/65536.
    // That fraction tells a whole copy of the word from one made of the rounded number on the
    // page.
    void SetUp() override {
        KstarPage::SetUp();
        kept_places_state().last_index.reset();
        auto cars = session::car_blocks_mut(*session);
        cars->set_u32(physics::camera_car::camera_view, 4);
        cars->set_i32(physics::camera_car::position, 3 * 65536);
        cars->set_i32(physics::camera_car::position + 4, -65536);
        cars->set_i32(physics::camera_car::position + 8, 70 * 65536 + 5);
        cars->set_u32(physics::camera_car::car_heading, 0x1234);
    }
    void TearDown() override {
        kept_places_state().last_index.reset();
        KstarPage::TearDown();
    }
    // Marks a place as in use and leaves its other words alone, so in a new session it shows at
    // (0, 0, 0).
    void use(std::uint32_t n) {
        race::owner_frame::kept_places::write(*session)->set_u32(
            race::kept_place::record(n) + race::kept_place::in_use, 1);
    }
    std::uint32_t word(std::uint32_t n, std::size_t at) {
        return race::owner_frame::kept_places::read(*session)->u32(race::kept_place::record(n) + at);
    }
};

// With places 0 and 2 in use, the first free one is 1. The star in the page's list marks the place
// last kept or gone to.
TEST_F(KstarKeptPlaces, KeepingTakesTheFirstFreePlaceAndMarksIt) {
    use(0);
    use(2);
    press({"Kept places (mode 7)"});
    const std::string text = press({"Keep the car's place"});
    EXPECT_EQ(kept_places_state().last_index, 1u);
    EXPECT_EQ(word(1, race::kept_place::in_use), 1u);
    EXPECT_EQ(word(1, race::kept_place::view_kind), 4u);
    EXPECT_EQ(word(1, race::kept_place::position + 8), 70u * 65536 + 5);
    EXPECT_EQ(word(1, race::kept_place::car_word), 0x1234u);
    EXPECT_NE(text.find("  1* at (3, -1, 70)"), std::string::npos) << text;
    EXPECT_NE(text.find("  0  at (0, 0, 0)"), std::string::npos) << text;
    EXPECT_NE(text.find("Kept in memory only, until the stage is loaded again"), std::string::npos) << text;

    // Go puts the car back where place 1 was kept; Forget frees a place.
    session::car_blocks_mut(*session)->set_i32(physics::camera_car::position, 0);
    // Another view and a zeroed x, so that what Go restores can be seen.
    session::car_blocks_mut(*session)->set_u32(physics::camera_car::camera_view, 9);
    // Going to place 0 first moves the last number away from 1, so the 1 read after the next press
    // must come from Go and not from the keeping above.
    press({0, "Go"});
    EXPECT_EQ(kept_places_state().last_index, 0u);
    press({1, "Go"});
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*session)->i32(physics::camera_car::position), 3 * 65536);
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*session)->u32(physics::camera_car::camera_view), 4u);
    EXPECT_EQ(kept_places_state().last_index, 1u);
    press({2, "Forget"});
    EXPECT_EQ(word(2, race::kept_place::in_use), 0u);
}

// With no free place the call gives false, sets no last number and overwrites none of the records.
TEST_F(KstarKeptPlaces, WithEveryPlaceInUseNothingIsKept) {
    for (std::uint32_t n = 0; n < race::kept_place::record_count; ++n) use(n);
    // Read before the call, to be compared word for word with the records after it.
    const auto before = *race::owner_frame::kept_places::read(*session);
    EXPECT_FALSE(keep_car_place(*session, kept_places_state()));
    EXPECT_FALSE(kept_places_state().last_index);
    EXPECT_TRUE(std::ranges::equal(before.all(), race::owner_frame::kept_places::read(*session)->all()));
}

}  // namespace
}  // namespace zelk::dev_window

namespace zelk::dev_window {
namespace {

// A fixed word is the number times 65536, so 1.5 gives 98304. NaN gives 0 and numbers too large
// for the word stop at its ends, since C++ leaves such a conversion from float undefined.
TEST(KstarLights, FixedWordsAndFloats) {
    EXPECT_EQ(float_to_fixed(1.5f), 98304);
    EXPECT_EQ(fixed_to_float(-65536), -1.0f);
    EXPECT_EQ(float_to_fixed(std::nanf("")), 0);
    EXPECT_EQ(float_to_fixed(1e10f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(float_to_fixed(-1e10f), std::numeric_limits<std::int32_t>::min());
    // Scaled, this is -1.99999; rounding to the nearest would give -2.
    EXPECT_EQ(float_to_fixed(-1.99999f / 65536.0f), -1) << "truncated toward zero";
}

// The arguments are model, light and axis, at 144, 12 and 4 bytes each: (2, 3, 1) lies at 288 + 36
// + 4 = 328. The table's 34 models take 4896 bytes, so its last word is at 4892, and model 34 has
// no place.
TEST(KstarLights, APlacePastTheTableHasNone) {
    EXPECT_EQ(light_place(0, 0, 0), 0u);
    EXPECT_EQ(light_place(2, 3, 1), 2u * 144 + 3 * 12 + 4);
    EXPECT_EQ(light_place(33, 11, 2), 4896u - 4);
    EXPECT_FALSE(light_place(34, 0, 0));
    EXPECT_FALSE(light_place(0xFFFFFFFFu, 8, 0));
}

// The lights section shows the chosen light of car 0's model and copies its words into the
// flare place.
TEST_F(KstarPage, TheChosenLightIsCopiedIntoTheFlarePlace) {
    light_choice().store(13);  // taken modulo 12: right spot 1
    race::blocks_store::car_blocks_ref(*session);
    session::car_blocks_mut(*session)->set_u32(physics::car::model, 2);
    {
        // The write handle goes out of scope before the page is drawn.
        auto course = race::owner_course::course::write(*session);
        // Model 2, light 1 starts at byte 300. Its three words differ, so a swapped axis would
        // show in the flare place.
        course->set_i32(*light_place(2, 1, 0), -65536);
        course->set_i32(*light_place(2, 1, 1), 98304);
        course->set_i32(*light_place(2, 1, 2), 7);
    }
    const std::string text = press({"Car's lights (mode 8)"});
    EXPECT_NE(text.find("Car model 2"), std::string::npos) << text;
    EXPECT_NE(text.find("(x) right spot 1"), std::string::npos) << text;
    auto course = race::owner_course::course::read(*session);
    EXPECT_EQ(course->i32(race::course_cell::flare_place), -65536);
    EXPECT_EQ(course->i32(race::course_cell::flare_place + 4), 98304);
    EXPECT_EQ(course->i32(race::course_cell::flare_place + 8), 7);
    // The choice outlives the test, and the fixture's TearDown clears only the sun mark.
    light_choice().store(0);
}

}  // namespace
}  // namespace zelk::dev_window
