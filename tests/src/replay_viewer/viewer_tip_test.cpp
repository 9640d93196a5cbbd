// The viewer's tip line: the text for each kind of item, the render button and camera editing,
// the camera numbers that fill the camera items' texts, and the timer that restarts with what
// the tip is about.
#include <gtest/gtest.h>

#include <memory>

#include "menu/replay_viewer/viewer_tip.hpp"

namespace zelk::menu::replay_viewer {
namespace {

using race::replay_v2::ReplayCell;
using race::viewer::LayoutKind;

constexpr std::uint32_t block = 3;

// A replay at second 3 whose views 1 and 2 show cameras 4 and 7 (bytes 0 and 1 of the second),
// car 1's HUD on, car 2's off, at half speed.
std::unique_ptr<ReplayCell> tip_cell() {
    auto cell = std::make_unique<ReplayCell>();
    cell->current_block = block;
    std::uint8_t* entry = &cell->cameras.table[block * race::replay_v2::camera_entry_size];
    entry[0] = 3;
    entry[1] = 6;
    entry[2] = 1;
    entry[3] = 0;
    entry[4] = 1;
    return cell;
}

race::viewer::CameraKindOf kind_of(std::uint8_t kind) {
    return [kind](std::uint8_t) { return LayoutKind{kind}; };
}

TEST(ViewerTip, EachItemKindItsTextAndItsValue) {
    auto cell = tip_cell();
    struct Case {
        std::uint8_t item;
        std::uint16_t text;
        const char* value;
    };
    const Case cases[] = {
        {3, 8493, ""},                     // back 10 seconds: its own tip
        {13, 8503, "4"},                   // camera of view 1
        {25, 8515, "7"},                   // camera of view 2
        {26, 8516, ""},                    // view 3: the layout has no third camera
        {14, tip_hud_hide_text, "1"},      // car 1's HUD is on: hide it
        {24, tip_hud_show_text, "2"},      // car 2's is off: show it
        {16, tip_speed_quarter_text, ""},  // half speed now: a quarter next
    };
    for (const Case& c : cases) {
        const Result<TipLine> line = tip_line(*cell, {true, c.item}, false, kind_of(255));
        ASSERT_TRUE(line.ok()) << int(c.item);
        EXPECT_EQ(line->text, c.text) << int(c.item);
        EXPECT_EQ(line->value, c.value) << int(c.item);
    }
    // The speed's other two steps.
    cell->cameras.table[block * race::replay_v2::camera_entry_size + 4] = 0;
    EXPECT_EQ(tip_line(*cell, {true, 16}, false, kind_of(255))->text, tip_speed_half_text);
    cell->cameras.table[block * race::replay_v2::camera_entry_size + 4] = 2;
    EXPECT_EQ(tip_line(*cell, {true, 16}, false, kind_of(255))->text, tip_speed_normal_text);
    // A group's layout gives no camera number.
    EXPECT_EQ(tip_line(*cell, {true, 13}, false, kind_of(2))->value, "");
}

TEST(ViewerTip, EditingAndTheRenderButtonComeFirstAndAnUnlitListIsRefused) {
    auto cell = tip_cell();
    EXPECT_EQ(*tip_line(*cell, {true, 5}, true, kind_of(255)), (TipLine{TipMode::RenderButton, 0, tip_render_text, ""}));
    cell->viewer.selected_button = 2;
    EXPECT_EQ(*tip_line(*cell, {true, 5}, true, kind_of(255)), (TipLine{TipMode::Editing, 2, tip_editing_text, "7"}));
    const Result<TipLine> unlit = tip_line(*cell, {false, 5}, false, kind_of(255));
    ASSERT_FALSE(unlit.ok());
    EXPECT_EQ(unlit.error().text, none_lit);
}

TEST(ViewerTip, TheTimerStartsAgainWhenTheTipIsAboutSomethingElse) {
    using namespace std::chrono_literals;
    TipTimer timer;
    const TipTimer::Clock::time_point t0{};
    const TipLine play{TipMode::Item, 6, 8496, ""}, undo{TipMode::Item, 19, 8509, ""};
    EXPECT_EQ(timer.alpha(play, t0), 255);
    EXPECT_EQ(timer.alpha(play, t0 + 999ms), 255);
    EXPECT_EQ(timer.alpha(play, t0 + 1125ms), 127);
    EXPECT_EQ(timer.alpha(play, t0 + 1250ms), std::nullopt);
    // Another item: full again from its change.
    EXPECT_EQ(timer.alpha(undo, t0 + 1300ms), 255);
    EXPECT_EQ(timer.alpha(undo, t0 + 2550ms), std::nullopt);
    // The render button's tip keeps its time whatever item is under it.
    const TipLine button_a{TipMode::RenderButton, 0, tip_render_text, ""};
    const TipLine button_b{TipMode::RenderButton, 7, tip_render_text, ""};
    EXPECT_EQ(timer.alpha(button_a, t0 + 3000ms), 255);
    EXPECT_EQ(timer.alpha(button_b, t0 + 4300ms), std::nullopt);
}

}  // namespace
}  // namespace zelk::menu::replay_viewer
