// The Effects page's rows, cracks and layout over effects records the test makes.
#include <gtest/gtest.h>

#include "dev_window/pages/effects_rows.hpp"
#include "page_frame.hpp"

namespace zelk::dev_window::effects_page {
namespace {

// Looks a row up by its section and exact name, the leading "?" of some names included, and gives
// its text. A name found nowhere gives "no such row", which no expectation here equals, so a
// renamed row fails its test by name.
std::string effects_row(const EffectsRecord& record, std::string_view section, std::string_view name) {
    for (const EffectSection& s : effect_sections()) {
        if (s.name != section) continue;
        for (const EffectRow& row : s.rows)
            if (row.name == name) return row_text(row, record);
    }
    return "no such row";
}

// The record's car is left unset. Rows read from the car then show "?", while the angle and the
// fourth wheel lie in the record itself and still show their numbers.
TEST(EffectsRows, WithoutTheCarsRecordItsRowsAndCracksShowAQuestionMark) {
    EffectsRecord record;
    record.car_angle = 0.25f;
    record.wheel_4 = {1.0f, 2.0f, -3.5f};
    for (std::string_view name : {"change_gear", "hand_brake", "backfire", "car x", "car y", "car z"})
        EXPECT_EQ(effects_row(record, "The car", name), "?") << name;
    EXPECT_EQ(effects_row(record, "The car", "car angle"), "0.250");
    EXPECT_EQ(effects_row(record, "The car", "?wheels.vect4.z"), "-3.500");
    // Section 3 is "Windows", by the order checked in TheSectionsHoldTheirRowsInOrder.
    for (const EffectRow& row : effect_sections()[3].rows) EXPECT_EQ(row_text(row, record), "?") << row.name;
    for (std::size_t s = 0; s < 3; ++s)
        EXPECT_EQ(crack_line(record, s), "Set " + std::to_string(s) + ": ?  ?  ?  ?  ?  ?");
}

TEST(EffectsRows, ValuesAreShownByTheirKind) {
    CarEffects car;
    car.change_gear = -4;
    // 2.0625 is exact in binary and lies halfway between 2.062 and 2.063. The row shows the even
    // neighbour, 2.062.
    car.place = {1.0f, 0.0f, 2.0625f};
    car.windows[5] = 9;
    // The first word has all its bits set and so reads as -1 when shown signed.
    car.cracks[1] = {0xFFFFFFFFu, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    EffectsRecord record;
    // The record only points at the car, so the car must live as long as the record is read.
    record.car = &car;
    record.clocks[0] = 1.0f;
    record.rain_total = -3;
    record.time_abs = 123456;
    EXPECT_EQ(effects_row(record, "Clocks", "clock0"), "1.000");
    EXPECT_EQ(effects_row(record, "Weather and splashes", "?rain.total"), "-3");
    EXPECT_EQ(effects_row(record, "Clocks", "?world.time_abs"), "123456");
    EXPECT_EQ(effects_row(record, "The car", "change_gear"), "-4");
    EXPECT_EQ(effects_row(record, "The car", "car z"), "2.062");
    EXPECT_EQ(effects_row(record, "Windows", "window 5"), "9");
    // Six columns of the seventeen, as signed words.
    EXPECT_EQ(crack_line(record, 1), "Set 1: -1  2  3  4  5  6");
    // The last of the seventeen words, past the six that crack_line shows.
    EXPECT_EQ(crack_word(car, 1, 16), 17u);
}

TEST(EffectsRows, TheSectionsHoldTheirRowsInOrder) {
    const auto sections = effect_sections();
    // Fatal on a mismatch, since the loop below indexes four sections.
    ASSERT_EQ(sections.size(), 4u);
    const std::pair<std::string_view, std::size_t> expected[] = {
        {"Weather and splashes", 6}, {"The car", 14}, {"Clocks", 10}, {"Windows", 6}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sections[i].name, expected[i].first);
        EXPECT_EQ(sections[i].rows.size(), expected[i].second) << sections[i].name;
    }
    EXPECT_EQ(sections[2].rows.back().name, "clock7");
}

// The page drawn in a child region `width` wide; gives the frame's text.
std::string effects_in_width(PageFrame& page, const EffectsRecord& record, float width) {
    // The width serves as the child's ID too, so the two widths get children of their own. Without
    // a scrollbar none of the width is lost to one.
    return page.frame([&] {
        ImGui::BeginChild(static_cast<ImGuiID>(width), ImVec2(width, 3000), false, ImGuiWindowFlags_NoScrollbar);
        draw_effects_page(record);
        ImGui::EndChild();
    });
}

TEST(EffectsPage, TwoColumnsFromAWidthOfNineHundred) {
    PageFrame page;
    ASSERT_TRUE(page.made());
    const EffectsRecord record;
    // The child's room less its padding: the width the page reads.
    float padding = 0;
    // A first frame only measures the padding. Added to 899 and 900 below, it makes the page read
    // exactly those widths, one on each side of the change to two columns.
    page.frame([&] {
        ImGui::BeginChild(ImGuiID{800}, ImVec2(800, 3000), false, ImGuiWindowFlags_NoScrollbar);
        padding = 800 - ImGui::GetContentRegionAvail().x;
        ImGui::EndChild();
    });
    const std::string narrow = effects_in_width(page, record, 899 + padding);
    EXPECT_LT(narrow.find("The car"), narrow.find("Clocks")) << "one under another";
    const std::string wide = effects_in_width(page, record, 900 + padding);
    // The logged text follows the order of drawing, so a title's position in it tells which column
    // it was drawn in.
    EXPECT_LT(wide.find("Clocks"), wide.find("The car")) << "Clocks under the weather, in the first column";
    EXPECT_LT(wide.find("Windows"), wide.find("Cracks"));
    EXPECT_NE(wide.find("Set 2: ?  ?  ?  ?  ?  ?"), std::string::npos) << wide;
    // A record left as made must not bring up the line about differing amounts.
    EXPECT_EQ(wide.find("draw amount"), std::string::npos);
}

TEST(EffectsPage, DifferingAmountsAreNamed) {
    PageFrame page;
    ASSERT_TRUE(page.made());
    EffectsRecord record;
    record.draw_amount = 3;
    record.process_amount = 5;
    const std::string text = page.frame([&] { draw_effects_page(record); });
    EXPECT_NE(text.find("draw amount not same as process amount: 3 / 5"), std::string::npos) << text;
}

}  // namespace
}  // namespace zelk::dev_window::effects_page
