// The tyre-change game on a fake clock and button: the gauge's sweep, a stop by the button or by
// the minute running out, the time it costs and the best time with its holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/tyre_change_game.hpp"

namespace zelk::drive {
namespace {

// With A = B = D = U = 1 and C = 0 the cost is 100 log2(sqrt(65536 - m) + 1).
const TyreChangeFactors factors{1.0, 1.0, 0.0, 1.0, 1.0};

class TyreChange : public ::testing::Test {
  protected:
    // The steps read the clock and button from the fixture's members at each call, so a test moves
    // time just by setting them.
    TyreChange() {
        steps_.now = [this] { return clock_; };
        steps_.button_held = [this] { return held_; };
        steps_.screen = [this](const TyreChangeRecord&, std::uint32_t state) {
            screens_.push_back(state);
            return ok();
        };
        steps_.first_player_name = [] {
            std::array<std::uint8_t, 32> name{};
            // The text has 34 characters, so copying 32 stays inside it and fills the name with no
            // closing zero. A text shorter than 32 would be read past its end.
            const std::string text = "First Player, whoever drives car 0";
            std::copy_n(text.begin(), 32, name.begin());
            return name;
        };
    }
    // One call of the game at a given time and button state. It gives 0 while the game runs and
    // the cost once it is done, and checks that last_ was set to the same value.
    std::uint32_t turn(std::uint32_t at, bool held, bool start = false) {
        clock_ = at;
        held_ = held;
        auto result = tyre_change(record_, start, factors, best_, steps_, last_);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(last_, *result);
        return *result;
    }
    // Started at 1000 with the button still held from before, then released.
    void start() {
        // A button held from before must not count as a press: state 0 waits for the release. The
        // sweep is still timed from 1000, not from the release at 1005.
        EXPECT_EQ(turn(1000, true, true), 0u);
        EXPECT_EQ(record_.state, 0);
        EXPECT_EQ(turn(1005, false), 0u);
        EXPECT_EQ(record_.state, 1);
    }

    std::uint32_t clock_ = 0;
    bool held_ = false;
    std::vector<std::uint32_t> screens_;
    TyreChangeRecord record_;
    TyreChangeBest best_;
    TyreChangeSteps steps_;
    // Not 0, so the first turn's check shows that the call really wrote its 0 here.
    std::uint32_t last_ = 7;
};

TEST(TyreChangeTime, TheCostFallsAsTheGaugeRises) {
    // The result is not cut down to a whole number: 100 log2(257) is about 800.56 and comes out as
    // 801.
    EXPECT_EQ(tyre_change_time(0, factors), 801);      // 100 log2(257)
    EXPECT_EQ(tyre_change_time(32768, factors), 751);  // 100 log2(182.02)
    EXPECT_EQ(tyre_change_time(65535, factors), 100);  // 100 log2(2)
}

TEST_F(TyreChange, APressStopsTheGaugeWhereItSwept) {
    struct Case {
        std::uint32_t after;
        std::uint32_t gauge;
    };
    // A sweep takes 500 ticks and then starts again from 0: 125 / 500 * 65536 = 16384, while 500
    // and 1000 are both back at 0.
    for (const Case& c : {Case{250, 32768}, Case{500, 0}, Case{1000, 0}, Case{125, 16384}}) {
        record_ = {};
        start();
        EXPECT_EQ(turn(1000 + c.after, false), 0u);
        EXPECT_EQ(record_.gauge, c.gauge) << c.after;
        // The press comes one tick later, yet the cost expected is that of the gauge read on the
        // turn before.
        const std::uint32_t cost = turn(1000 + c.after + 1, true);
        EXPECT_EQ(cost, static_cast<std::uint32_t>(tyre_change_time(c.gauge, factors))) << c.after;
        EXPECT_EQ(record_.state, 2);
        EXPECT_EQ(turn(99999, false), cost);  // done: the time stays
    }
    EXPECT_EQ(screens_.front(), 0u);
    EXPECT_EQ(screens_.back(), 2u);
}

TEST_F(TyreChange, NeverPressedTheMinuteTakesTheSlowestTime) {
    start();
    EXPECT_EQ(turn(1000 + 59999, false), 0u);
    EXPECT_EQ(turn(1000 + 60000, false), 801u);
    EXPECT_EQ(record_.gauge, 0u);
}

TEST_F(TyreChange, OnlyABetterTimeTakesTheBestAndItsHolder) {
    best_.time = 760;
    start();
    turn(1250, false);
    EXPECT_EQ(turn(1251, true), 751u);
    EXPECT_EQ(best_.time, 751u);
    EXPECT_EQ(std::string(best_.holder.begin(), best_.holder.end()), "First Player, whoever drives c");

    // The marker shows that the slower 801 leaves the holder alone as well as the time.
    best_.holder.fill('x');
    record_ = {};
    start();
    turn(1500, false);
    EXPECT_EQ(turn(1501, true), 801u);
    EXPECT_EQ(best_.time, 751u);
    EXPECT_EQ(best_.holder[0], 'x');
}

TEST_F(TyreChange, AScreenRefusalEndsTheCall) {
    steps_.screen = [](const TyreChangeRecord&, std::uint32_t) -> Status { return Error::bad_input("no screen"); };
    // Called directly because turn() expects success. The starting call already tells the screen
    // state 0, so the refusal shows up at once.
    const auto refused = tyre_change(record_, true, factors, best_, steps_, last_);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no screen");
}

}  // namespace
}  // namespace zelk::drive
