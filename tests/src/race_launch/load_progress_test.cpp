/*
 * Drives race::draw_load_progress, the loading frame with its percent bar and network players box,
 * over a screen port that draws nothing and records what it is asked to do. The throttle first
 * decides from the port's clock whether a call may draw. A call let through runs view, quad,
 * noted, lock, unlock and show in that order, and the tests stop it at different points on that
 * path. The throttle remembers the last frame between calls, so the tests that draw give each case
 * a screen and a throttle of its own.
 */
#include "race/load_progress/load_progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zelk {
namespace {

using race::BoxRect;
using race::ProgressBar;

// The port's clock is in nanoseconds: 33 * ms is 33,000,000.
constexpr std::int64_t ms = 1'000'000;

// A screen of the given size whose texts are 10 pixels a character and lines 20 high; the steps
// the frame takes are kept in order as short words.
struct ScriptedScreen : race::LoadFramePort {
    // Moves only when a test sets it, so the throttle sees exact gaps whatever the speed of the
    // machine.
    std::int64_t clock = 0;
    bool wanted = true;
    bool lockable = true;
    std::int32_t width = 1920, height = 1080;
    std::optional<race::NetworkLoading> loading;
    std::optional<Error> quad_error;
    // Boxes and texts are kept in their own vectors, so this order does not tell where they fall
    // between the lock and the unlock.
    std::vector<std::string> steps;
    std::vector<ProgressBar> bars;
    std::vector<std::pair<std::string, BoxRect>> boxes;
    std::vector<race::PlacedText> texts;

    std::int64_t now_ns() override { return clock; }
    bool frame_wanted() override { return wanted; }
    std::int32_t screen_width() override { return width; }
    std::int32_t screen_height() override { return height; }
    void prepare_view() override { steps.push_back("view"); }
    // The bar is recorded before the scripted error is returned, so a failing quad still leaves
    // its step and its bar behind.
    Status draw_view_quad(const ProgressBar& bar) override {
        steps.push_back("quad");
        bars.push_back(bar);
        if (quad_error) return *quad_error;
        return ok();
    }
    void draw_noted() override { steps.push_back("noted"); }
    bool lock_screen() override {
        steps.push_back("lock");
        return lockable;
    }
    std::optional<race::NetworkLoading> network_loading() override { return loading; }
    // The id sets the length of the name: player 2 is "Pxx" and player 5 is "Pxxxxx", which gives
    // the box two lines of different width to align.
    std::string player_name(std::uint32_t id) override { return "P" + std::string(id, 'x'); }
    std::int32_t line_height() override { return 21; }
    std::int32_t text_width(std::string_view text) override { return static_cast<std::int32_t>(text.size()) * 10; }
    Status fill_rect(const BoxRect& box, std::uint32_t colour) override {
        boxes.push_back({"fill " + std::to_string(colour), box});
        return ok();
    }
    void draw_box(const BoxRect& box, std::uint32_t colour) override {
        boxes.push_back({"box " + std::to_string(colour), box});
    }
    Status print_text(std::uint32_t typeface, std::string_view text, std::int32_t x, std::int32_t y) override {
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns Status.
        EXPECT_EQ(typeface, 41u);
        texts.push_back({std::string(text), x, y});
        return ok();
    }
    void unlock_screen() override { steps.push_back("unlock"); }
    void show_frame() override { steps.push_back("show"); }

    // A frame whose bar was drawn but whose screen could not be locked is not counted, because it
    // never reaches "show".
    int frames() const { return static_cast<int>(std::count(steps.begin(), steps.end(), "show")); }
};

TEST(LoadProgress, FramesAreHeldToOneEvery33Milliseconds) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> times_ms;
        int frames;
    };
    // In the held-call case 120 is dropped, and 134 is measured from the frame at 100 and not from
    // 120, so its gap of 34 ms is enough. A clock that steps back gives a gap of -50 ms, which is
    // held. The call at time 0 must draw, so a last frame at 0 has to differ from no frame yet.
    const Case cases[] = {
        {"10 ms apart", {100, 110}, 1},
        {"40 ms apart", {100, 140}, 2},
        {"exactly 33 ms", {100, 133}, 2},
        {"held calls do not move the last frame", {100, 120, 134}, 2},
        {"clock went backwards", {100, 50}, 1},
        {"first call at time 0", {0}, 1},
    };
    for (const Case& c : cases) {
        ScriptedScreen screen;
        race::LoadFrameThrottle throttle;
        for (std::int64_t t : c.times_ms) {
            screen.clock = t * ms;
            ASSERT_TRUE(race::draw_load_progress(screen, throttle, 50).ok()) << c.what;
        }
        EXPECT_EQ(screen.frames(), c.frames) << c.what;
        // The throttle counts the calls it let through, not the calls made: {100, 110} makes two
        // calls and counts one.
        EXPECT_EQ(throttle.calls(), static_cast<std::uint64_t>(c.frames)) << c.what;
    }
}

TEST(LoadProgress, BarFollowsThePercentClamped) {
    struct Case {
        std::int32_t width, height, percent;
        ProgressBar bar;
    };
    // The right edge is the width times the clamped percent: 640 * 33 / 100 = 211.2 gives 211. The
    // tops fit 1060 of 1080 scaled to the height and rounded to the nearest pixel: 1060 * 480 /
    // 1080 = 471.1 gives 471, and 1060 * 600 / 1080 = 588.9 gives 589.
    const Case cases[] = {
        {1920, 1080, 50, {0, 1060, 960, 1080}},
        {1920, 1080, -5, {0, 1060, 0, 1080}},
        {1920, 1080, 150, {0, 1060, 1920, 1080}},
        {640, 480, 33, {0, 471, 211, 480}},
        {640, 600, 100, {0, 589, 640, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(race::progress_bar(c.width, c.height, c.percent), c.bar) << c.width << "x" << c.height << " " << c.percent;
        EXPECT_EQ(race::progress_bar(c.width, c.height, c.percent).colour, 0xFF0000u);
    }
}

// The reports arrive for player 5 and then player 2, while the lines must follow the slots, with
// player 2 first.
TEST(LoadProgress, PlayersBoxListsReportedPlayersInSlotOrder) {
    ScriptedScreen screen;
    // Slot 1 is empty, player 3 has not reported yet.
    screen.loading = race::NetworkLoading{{2, 0, 3, 5}, {{5, 100}, {2, 7}}};
    race::LoadFrameThrottle throttle;
    ASSERT_TRUE(race::draw_load_progress(screen, throttle, 20).ok());

    // Text area 1440 wide: left 36 + 240; two lines of 21 centred: first line at (1080 - 42) / 2.
    // Names "Pxx" and "Pxxxxx" (60 wide), the percent column as wide as "100%" (40):
    // right edge 276 + 60 + 21 + 40 = 397.
    const BoxRect box{276 - 10, 519 - 10, 20 + 397 - 276, 20 + 42};
    ASSERT_EQ(screen.boxes.size(), 2u);
    EXPECT_EQ(screen.boxes[0], (std::pair<std::string, BoxRect>{"fill 1", box}));
    EXPECT_EQ(screen.boxes[1], (std::pair<std::string, BoxRect>{"box 10", box}));
    // Percents end flush at the right edge 397: "7%" is 20 wide and starts at 377, "100%" is 40
    // wide and starts at 357. The second line stands one line height lower, 519 + 21 = 540.
    const std::vector<race::PlacedText> texts{
        {"Pxx", 276, 519}, {"7%", 377, 519}, {"Pxxxxx", 276, 540}, {"100%", 357, 540}};
    EXPECT_EQ(screen.texts, texts);
    EXPECT_EQ(screen.steps, (std::vector<std::string>{"view", "quad", "noted", "lock", "unlock", "show"}));
}

TEST(LoadProgress, NoBoxWithoutReportsOrSession) {
    // A line needs a slot and a report for the same player. The second case has slots without
    // reports and the third a report for player 4 without slots, so neither has a line to show,
    // and the frame goes on without a box.
    const std::optional<race::NetworkLoading> sessions[] = {
        std::nullopt,
        race::NetworkLoading{{4, 6}, {}},
        race::NetworkLoading{{}, {{4, 50}}},
    };
    for (const auto& loading : sessions) {
        ScriptedScreen screen;
        screen.loading = loading;
        race::LoadFrameThrottle throttle;
        ASSERT_TRUE(race::draw_load_progress(screen, throttle, 20).ok());
        EXPECT_TRUE(screen.boxes.empty());
        EXPECT_TRUE(screen.texts.empty());
        EXPECT_EQ(screen.frames(), 1);
    }
}

TEST(LoadProgress, FailuresAndSkippedFrames) {
    {
        // Nine slots: refused, the screen unlocked again and no frame shown.
        ScriptedScreen screen;
        // The parentheses make nine slots that all hold player 1; braces would make two slots, 9
        // and 1.
        screen.loading = race::NetworkLoading{std::vector<std::uint32_t>(9, 1), {{1, 5}}};
        race::LoadFrameThrottle throttle;
        const Status result = race::draw_load_progress(screen, throttle, 20);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().text, "a player number of 8 or more");
        // The refusal comes after the lock was taken, so the error path has to unlock too, or the
        // screen would stay locked.
        EXPECT_EQ(screen.steps.back(), "unlock");
        EXPECT_EQ(screen.frames(), 0);
    }
    {
        // The quad's error is the result; nothing after it runs.
        ScriptedScreen screen;
        screen.quad_error = Error::bad_input("no view");
        race::LoadFrameThrottle throttle;
        const Status result = race::draw_load_progress(screen, throttle, 20);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().text, "no view");
        // The quad is drawn before the lock, so returning here leaves nothing to unlock.
        EXPECT_EQ(screen.steps, (std::vector<std::string>{"view", "quad"}));
    }
    {
        // No frame wanted: nothing drawn, the call still counted and the time kept.
        ScriptedScreen screen;
        screen.wanted = false;
        race::LoadFrameThrottle throttle;
        ASSERT_TRUE(race::draw_load_progress(screen, throttle, 20).ok());
        EXPECT_TRUE(screen.steps.empty());
        EXPECT_EQ(throttle.calls(), 1u);
        screen.wanted = true;
        // The unwanted call at time 0 counts as the last frame, so this one, 10 ms later, is held
        // although a frame is wanted again.
        screen.clock = 10 * ms;
        ASSERT_TRUE(race::draw_load_progress(screen, throttle, 20).ok());
        EXPECT_TRUE(screen.steps.empty());
    }
    {
        // A screen that cannot be locked: the bar is drawn, no frame shown.
        ScriptedScreen screen;
        screen.lockable = false;
        race::LoadFrameThrottle throttle;
        // A failed lock is not an error for the caller: the result is ok, and no unlock follows
        // because nothing was locked.
        ASSERT_TRUE(race::draw_load_progress(screen, throttle, 20).ok());
        EXPECT_EQ(screen.steps, (std::vector<std::string>{"view", "quad", "noted", "lock"}));
    }
}

}  // namespace
}  // namespace zelk
