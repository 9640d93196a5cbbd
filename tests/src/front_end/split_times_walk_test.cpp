// The split times a player sees on the loop of a single rally's first stage, walked to from the
// main menu and driven round the road by keys at a fair pace: at each of the three splits between
// the start line and the finish the split boxes (read with tesseract) give the gaps to the rivals
// placed either side of the car, a few tenths of a second, and the box of the rival ahead reads
// minus (behind him), not minutes ahead of a field that takes minutes over a stage of seconds.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "paused_driver.hpp"
#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace split_times_walk_test {

// A split box's figure as the HUD draws it: a sign, minutes, seconds and hundredths ("+0:25.83").
std::optional<double> signed_seconds(const std::string& read) {
    char sign = 0;
    int minutes = 0, seconds = 0, hundredths = 0;
    for (std::size_t at = 0; at < read.size(); ++at) {
        if ((read[at] == '+' || read[at] == '-') &&
            std::sscanf(read.c_str() + at, "%c%d:%d.%d", &sign, &minutes, &seconds, &hundredths) == 4)
            return (sign == '-' ? -1 : 1) * (minutes * 60 + seconds + hundredths / 100.0);
    }
    return std::nullopt;
}

// The left box (the gap to the rival behind) and the right box (minus the gap to the rival
// ahead), each read on the 800 x 600 picture's top band where it shows.
struct SplitBoxes {
    std::string left, right;
};
SplitBoxes split_boxes(const PlayedGame& game, const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    const auto read = [&](std::uint32_t x0, std::uint32_t x1) {
        return read_words(game, grab, {at.x0 + x0, at.y0 + 16, at.x0 + x1, at.y0 + 33}, 4, "+-:.0123456789").value_or("");
    };
    return {read(14, 120), read(694, 800)};
}

// Round the loop's road (a circle of 60 m about (0, 0), anticlockwise from the start line at
// (0, 60) to the finish line at (0, -60)), its inner lane steered for a fifth of a radian ahead, at
// up to 38 mph (where the road holds the car), from the go. Each time the car has crossed another
// split (lines 2 to 4: the start line is the first), the boxes shown: each a gap of under two
// seconds, and over the three splits the rival ahead's box reads minus at least once.
TEST(SplitTimesWalk, ARunAtTheStagesPaceSeesSmallAndMinusSplits) {
    START_WALK(run);
    WALK(run.into_a_single_rally());
    WALK(walk.wait("replay check: recording, clock 1:"));
    PausedDriver driver{*run.game, walk};
    constexpr double lane = 58, ahead = 0.35, top = 38;
    int lines = 0, read_at = 1;  // the lines crossed, and those the boxes were last read at
    std::vector<std::string> seen;
    bool minus = false;
    for (int sample = 0; sample < 400 && read_at < 4 && lines < 5; ++sample) {
        const std::optional<PausedCar> car = driver.sample();
        ASSERT_TRUE(car) << "no paused car\n" << run.log();
        lines = car->lines;
        // The boxes of a split crossed since the last read (one grab a sample: a grab read as no
        // figure is read again at the next sample, the boxes standing until the next split).
        if (lines > read_at) {
            SplitBoxes boxes;
            const ScreenGrab shot = run.game->grab_until([](const ScreenGrab&) { return true; });
            ASSERT_TRUE(shot.present()) << "no grab of the screen";
            boxes = split_boxes(*run.game, shot);
            const std::optional<double> left = signed_seconds(boxes.left), right = signed_seconds(boxes.right);
            if (left || right) {
                read_at = lines;
                seen.push_back(fmt::format("line {}: \"{}\" \"{}\"", lines, boxes.left, boxes.right));
                EXPECT_LT(std::abs(left.value_or(0)), 2.0) << seen.back();
                EXPECT_LT(std::abs(right.value_or(0)), 2.0) << seen.back();
                minus = minus || right.value_or(0) < 0;
            }
        }
        const double turn = std::atan2(car->z, car->x) + ahead;
        // The accelerator only once the race's clock runs (from the go: held during the count-down,
        // the car would jump the start).
        ASSERT_TRUE(driver.drive_for(*car, lane * std::cos(turn), lane * std::sin(turn), car->time > 0 ? top : 0));
        ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(120)));
    }
    ASSERT_TRUE(driver.let_go());
    EXPECT_GE(lines, 4) << "the car did not reach the third split";
    EXPECT_EQ(seen.size(), 3u) << "splits whose boxes were read: " << fmt::format("{}", fmt::join(seen, "; "));
    EXPECT_TRUE(minus) << fmt::format("{}", fmt::join(seen, "; "));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace split_times_walk_test
}  // namespace zelk::test
