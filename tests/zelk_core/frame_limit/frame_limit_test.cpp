/*
 * Checks the frame limits offered for a display's refresh rate, how a choice is stored as one
 * number, and how stepping moves through the offered list. A refresh rate that is unknown or out
 * of range is treated as 60. Stepping takes and returns the stored number, so it depends on both
 * the list and the encoding.
 */
#include "zelk/core/gfx/frame_limit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::gfx {
namespace {

using C = FrameLimitChoice;

std::string listed(const std::vector<C>& choices) {
    std::string out;
    for (const C& c : choices) {
        if (!out.empty()) out += ", ";
        // A kind other than Off and Display is a rate, and only then does value matter.
        out += c.kind == C::Off ? "off" : c.kind == C::Display ? "display" : std::to_string(c.value);
    }
    return out;
}

TEST(FrameLimitChoices, ListsOfKnownDisplays) {
    struct Case {
        double refresh;
        bool known, high;
        const char* list;
    } cases[] = {
        {60, true, false, "off, 30, display"},
        {0, false, false, "off, 30, display"},
        {144, true, false, "off, 30, 36, 48, 60, display"},
        {144, true, true, "off, 30, 36, 48, 60, 72, display"},
        {240, true, false, "off, 30, 60, display"},
        {50, true, false, "off, 25, 30, display"},
        {25, true, false, "off, display"},
        {60000.0 / 1001.0, true, false, "off, 30, display"},
        {23.9, true, false, "off, 30, display"},
        {1500, true, false, "off, 30, display"},
    };
    // The rates between off and display include whole fractions of the refresh rate: 144 gives 36
    // and 48, and 72 only with the high flag. At 25 even 30 is left out, since it exceeds the
    // display.
    for (const Case& c : cases) {
        EXPECT_EQ(listed(frame_limit_choices(c.refresh, c.known, c.high)), c.list) << c.refresh;
    }
}

TEST(FrameLimitChoices, DisplayPeriods) {
    // Without the high flag a 144 Hz display is paced at every second refresh. Rounding comes
    // after the doubling: 2 x 6,944,444.4 gives 13,888,889, while doubling the rounded period
    // would give 13,888,888.
    EXPECT_EQ(display_period_ns(144, true, false), 13'888'889u);
    EXPECT_EQ(display_period_ns(144, true, true), 6'944'444u);
    EXPECT_EQ(display_period_ns(60, true, false), 16'666'667u);
    EXPECT_EQ(display_period_ns(20, true, false), 16'666'667u);
    EXPECT_EQ(display_period_ns(0, false, false), 16'666'667u);
}

TEST(FrameLimitChoices, StoredEncoding) {
    EXPECT_EQ(stored_frame_limit({C::Display, 0}), 0u);
    EXPECT_EQ(stored_frame_limit({C::Off, 0}), 1u);
    EXPECT_EQ(stored_frame_limit({C::Rate, 30}), 32u);
    // Rates are stored with 2 added, since 0 and 1 mean display and off. Here the sum would wrap
    // to 0 and read back as display, so it stops at the largest value.
    EXPECT_EQ(stored_frame_limit({C::Rate, 0xFFFFFFFEu}), 0xFFFFFFFFu);
    EXPECT_EQ(frame_limit_choice_of(0), (C{C::Display, 0}));
    EXPECT_EQ(frame_limit_choice_of(1), (C{C::Off, 0}));
    EXPECT_EQ(frame_limit_choice_of(47), (C{C::Rate, 45}));
}

TEST(FrameLimitChoices, Stepping) {
    struct Case {
        std::uint32_t stored;
        bool up;
        double refresh;
        std::uint32_t after;
    } cases[] = {
        {0, true, 60, 0},     // display is the last choice
        {1, false, 60, 1},    // off is the first
        {47, true, 60, 0},    // 45 a second is not offered: up gives display
        {47, false, 60, 1},   // and down gives off
        {1, true, 60, 32},    // off -> 30
        {32, true, 144, 38},  // 30 -> 36
        {0, false, 144, 62},  // display -> 60
        {0, true, 0, 0},      // unknown display counts as 60
    };
    // The high flag is off throughout, which is why a step down from display at 144 lands on 60
    // (stored as 62) and not on 72. A step past either end returns the same number.
    for (const Case& c : cases) {
        EXPECT_EQ(step_frame_limit(c.stored, c.up, c.refresh, false), c.after)
            << c.stored << " " << c.refresh;
    }
}

TEST(FrameLimitChoices, RefreshLines) {
    EXPECT_EQ(
        refresh_line(144, true, false, display_period_ns(144, true, false)),
        "platform: the display refreshes 144.00 times a second: a frame every 13.89 ms (72.00 a second)");
    // The line prints the reported 23.90 but the period actually used, which is that of 60 a
    // second.
    EXPECT_EQ(
        refresh_line(23.9, true, false, display_period_ns(23.9, true, false)),
        "platform: the display refreshes 23.90 times a second: a frame every 16.67 ms (60.00 a second)");
    EXPECT_EQ(
        refresh_line(0, false, true, display_period_ns(0, false, false)),
        "platform: the display refreshes an unknown number of times a second: showing a frame waits for it");
}

}  // namespace
}  // namespace zelk::gfx
