#include "dev_window/switches_page.hpp"

#include <gtest/gtest.h>

#include "debug/draw_switches.hpp"
#include "dev_window/dev_frame.hpp"
#include "page_frame.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::dev_window {
namespace {

namespace sc = race::settings_cell;

class SwitchesPage : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(page.made());
        // Wide enough that no note wraps: each row is one line, where the clicks below count them.
        page.size = ImVec2(1280, 700);
        debug::light_kind_2_plain().store(0);
        set(sc::mipmapping, 1);
        set(sc::lens_flare, 1);
        set(sc::car_detail, 2);
    }
    void TearDown() override { debug::light_kind_2_plain().store(0); }
    void set(std::size_t at, std::uint32_t value) { race::owner_shared::settings::write(*session)->set_u32(at, value); }
    std::uint32_t get(std::size_t at) { return race::owner_shared::settings::read(*session)->u32(at); }
    std::string draw() {
        return page.frame([&] { draw_switches_page(*session); });
    }
    std::string click(ImVec2 at) {
        return page.click(at, [&] { draw_switches_page(*session); });
    }
    // The middle of the first item of row r (0 the grey heading), every row before it a line of
    // text (t) or of a box (b).
    ImVec2 row(std::string_view rows_before, float x = 8) const {
        const ImGuiStyle& style = ImGui::GetStyle();
        float y = page.start().y;
        for (const char kind : rows_before)
            y += (kind == 't' ? ImGui::GetTextLineHeight() : ImGui::GetFrameHeight()) + style.ItemSpacing.y;
        return {page.start().x + x, y + ImGui::GetFrameHeight() / 2};
    }

    PageFrame page;
    std::unique_ptr<Session> session = session::build_session();
};

TEST_F(SwitchesPage, ABoxWritesAllSixWithTheOthersAsRead) {
    const std::string text = draw();
    EXPECT_NE(text.find("[x] 1: Mipmaps' setting"), std::string::npos) << text;
    EXPECT_NE(text.find("[ ] 4: Car shadows race::car_shadow"), std::string::npos) << text;
    EXPECT_NE(text.find("[x] 6: Setting 0"), std::string::npos) << text;
    EXPECT_NE(text.find("2: a switch nothing reads"), std::string::npos) << text;
    EXPECT_NE(text.find("(x) 2"), std::string::npos) << text;
    // Car shadows: under the heading, box 1 and the notes of 2 and 3.
    const std::string after = click(row("tbtt"));
    EXPECT_EQ(get(sc::car_shadow), 1u);
    EXPECT_EQ(get(sc::mipmapping), 1u);
    EXPECT_EQ(get(sc::lens_flare), 1u);
    EXPECT_EQ(get(sc::car_detail), 2u);
    EXPECT_EQ(get(sc::reflections), 0u);
    EXPECT_EQ(get(sc::headlights), 0u);
    EXPECT_NE(after.find("[x] 4: Car shadows"), std::string::npos) << after;
}

TEST_F(SwitchesPage, SeeThroughWindowsOutsideTheChoicesShowNoneActive) {
    set(sc::car_detail, 3);
    const std::string text = draw();
    EXPECT_NE(text.find("( ) 0"), std::string::npos) << text;
    EXPECT_EQ(text.find("(x)"), std::string::npos) << text;
    // "1": after the text of switch 7 and the radio button "0".
    const ImGuiStyle& style = ImGui::GetStyle();
    const float radio = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize("0").x;
    const float x = ImGui::CalcTextSize("7: See-through windows: none, the viewed car, all cars").x +
                    style.ItemSpacing.x + radio + style.ItemSpacing.x + 6;
    ImVec2 at = row("tbttbbb", x);
    at.y -= (ImGui::GetFrameHeight() - ImGui::GetTextLineHeight()) / 2;
    click(at);
    EXPECT_EQ(get(sc::car_detail), 1u);
    EXPECT_EQ(get(sc::mipmapping), 1u);
}

TEST_F(SwitchesPage, TheLightKindSwitchIsTheScenesFlag) {
    page.press({"O: Light kind 2 without its strength"}, [&] { draw_switches_page(*session); });
    EXPECT_EQ(debug::light_kind_2_plain().load(), 1);
    EXPECT_EQ(get(sc::car_shadow), 0u) << "the race's switches are not written";
}

// Switch 9 is on from the start (a stage load sets it on too) and is written at once, alone.
TEST_F(SwitchesPage, ViewMarksAreWrittenAtOnce) {
    const std::string text = draw();
    EXPECT_NE(text.find("[x] 9: View marks the effects on the view (race::frame_views); a stage's load sets it on"),
              std::string::npos)
        << text;
    const std::string after = page.press({"9: View marks"}, [&] { draw_switches_page(*session); });
    EXPECT_EQ(race::owner_frame::view_marks(*session), 0u);
    EXPECT_NE(after.find("[ ] 9: View marks"), std::string::npos) << after;
    EXPECT_EQ(get(sc::mipmapping), 1u);
    EXPECT_EQ(get(sc::car_detail), 2u);
}

// The page in the Debug window as it first opens (760 x 560), its font scaled for the game's
// window heights: every row, its grey notes wrapped, ends inside the window.
class DevWindowSwitchesPage : public SwitchesPage {};

TEST_F(DevWindowSwitchesPage, EveryRowStaysInsideTheDebugWindow) {
    for (const std::int32_t height : {480, 720, 1080}) {
        SCOPED_TRACE(height);
        page.size = ImVec2(760, 560);
        page.font_scale = font_scale(height);
        draw();
        const std::string text = draw();
        EXPECT_LE(page.reached_right(), page.room_right()) << height << "\n" << text;
        EXPECT_NE(text.find("[x] 1: Mipmaps' setting"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace zelk::dev_window
