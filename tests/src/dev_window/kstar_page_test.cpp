#include "dev_window/kstar_page.hpp"

#include <gtest/gtest.h>

#include "dev_window/dev_frame.hpp"
#include "page_frame.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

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
    const std::string open = click(ImVec2(page.start().x + 40, row_y(1)));
    EXPECT_NE(open.find("On the screen: true; at (12, -34)"), std::string::npos) << open;
    EXPECT_NE(open.find("[ ] Mark the sun's point on the screen"), std::string::npos) << open;
    click(ImVec2(page.start().x + 8, row_y(2)));
    EXPECT_EQ(mark_sun_point().load(), 1);
}

}  // namespace
}  // namespace zelk::dev_window
