#include "dev_window/kstar_page.hpp"

#include <gtest/gtest.h>

#include "dev_window/dev_frame.hpp"
#include "page_frame.hpp"
#include "zelk/base/memory/session.hpp"
#include "physics/layout.hpp"
#include "zelk/core/race/owners.hpp"

#include <cmath>
#include <limits>

namespace zelk::dev_window {
namespace {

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
    std::string click(ImVec2 at) {
        return page.click(at, [&] { draw_kstar_page(*session, sun); });
    }
    float row_y(int row) const {
        const float line = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y;
        return page.start().y + static_cast<float>(row) * line + ImGui::GetFrameHeight() / 2;
    }

    PageFrame page;
    std::unique_ptr<Session> session = session::build_session();
    SunReading sun;
};

TEST_F(KstarPage, AModeOfTheGamesOwnShowsNoChoiceAndOffWritesZero) {
    race::owner_shared::game_mode.set(*session, 6);
    const std::string text = draw();
    EXPECT_NE(text.find("The game's own mode: ( ) Off ( ) 5: only the groups ticked ( ) 8: a flare at the light"),
              std::string::npos)
        << text;
    const float off_x = page.start().x + ImGui::CalcTextSize("The game's own mode:").x +
                        ImGui::GetStyle().ItemSpacing.x + 6;
    const std::string after = click(ImVec2(off_x, row_y(0)));
    EXPECT_EQ(race::owner_shared::game_mode(*session), 0u);
    EXPECT_NE(after.find("(x) Off"), std::string::npos) << after;
}

TEST_F(KstarPage, TheSunSectionShowsTheNotedPoint) {
    EXPECT_FALSE(sun_reading(std::nullopt).on_screen);
    sun = sun_reading(std::array<std::int32_t, 2>{12, -34});
    draw();
    const std::string open = click(ImVec2(page.start().x + 40, row_y(2)));
    EXPECT_NE(open.find("On the screen: true; at (12, -34)"), std::string::npos) << open;
    EXPECT_NE(open.find("[ ] Mark the sun's point on the screen"), std::string::npos) << open;
    click(ImVec2(page.start().x + 8, row_y(3)));
    EXPECT_EQ(mark_sun_point().load(), 1);
}

}  // namespace
}  // namespace zelk::dev_window

namespace zelk::dev_window {
namespace {

TEST(KstarLights, FixedWordsAndFloats) {
    EXPECT_EQ(float_to_fixed(1.5f), 98304);
    EXPECT_EQ(fixed_to_float(-65536), -1.0f);
    EXPECT_EQ(float_to_fixed(std::nanf("")), 0);
    EXPECT_EQ(float_to_fixed(1e10f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(float_to_fixed(-1e10f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(float_to_fixed(-1.99999f / 65536.0f), -1) << "truncated toward zero";
}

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
        auto course = race::owner_course::course::write(*session);
        course->set_i32(*light_place(2, 1, 0), -65536);
        course->set_i32(*light_place(2, 1, 1), 98304);
        course->set_i32(*light_place(2, 1, 2), 7);
    }
    draw();
    // The lights' header is the second row.
    const std::string text = click(ImVec2(page.start().x + 40, row_y(1)));
    EXPECT_NE(text.find("Car model 2"), std::string::npos) << text;
    EXPECT_NE(text.find("(x) right spot 1"), std::string::npos) << text;
    auto course = race::owner_course::course::read(*session);
    EXPECT_EQ(course->i32(race::course_cell::flare_place), -65536);
    EXPECT_EQ(course->i32(race::course_cell::flare_place + 4), 98304);
    EXPECT_EQ(course->i32(race::course_cell::flare_place + 8), 7);
    light_choice().store(0);
}

}  // namespace
}  // namespace zelk::dev_window
