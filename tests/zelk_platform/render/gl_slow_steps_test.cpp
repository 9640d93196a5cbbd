// The GL thread's slow-step log on a clock of the test's own: above 4 ms a line with the
// milliseconds to one decimal and the whole kilobytes, at most 300 lines a run.
#include <gtest/gtest.h>

#include "zelk/platform/render/gl_slow_steps.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render::gles {
namespace {

// The clock's zero point serves as the start of every step, so the time a step took is just
// step_took.
const StepClock::time_point step_start{};
// The tests set this before logging; test_now reads it at the call, so no real time has to pass.
std::chrono::microseconds step_took{0};

StepClock::time_point test_now() {
    return step_start + step_took;
}

class SlowStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_step_clock(test_now);
        // The count belongs to the process. Without the reset, slow steps from earlier tests would
        // use up part of the 300 lines.
        slow_steps_counted().store(0);
    }
    void TearDown() override {
        set_step_clock(nullptr);
        slow_steps_counted().store(0);
    }
};

TEST_F(SlowStepTest, AStepAboveFourMillisecondsIsLogged) {
    struct Case {
        std::int64_t us;
        std::uint64_t bytes;
        std::vector<std::string> lines;
    };
    // Kilobytes are rounded down: 3 * 1024 + 1023 = 4095 bytes are 3 KB, and 1023 bytes are 0. The
    // limit is compared in full precision, so 4001 microseconds are logged although they print as
    // 4.0, while exactly 4000 are not.
    const Case cases[] = {
        {5100, 3 * 1024 + 1023, {"render: GL step slow: textures took 5.1 ms for 3 KB"}},
        {4001, 1023, {"render: GL step slow: textures took 4.0 ms for 0 KB"}},
        {4000, 1 << 20, {}},
        {12, 1 << 20, {}},
    };
    for (const Case& c : cases) {
        test::ProgramLog log;
        step_took = std::chrono::microseconds(c.us);
        log_slow_step("textures", step_start, c.bytes);
        EXPECT_EQ(log.lines(), c.lines) << c.us;
    }
}

TEST_F(SlowStepTest, TheThreeHundredAndFirstSlowStepIsNotLogged) {
    step_took = std::chrono::microseconds(4500);
    test::ProgramLog log;
    // These steps have another name than the ones below, which shows that all steps share one
    // count.
    for (int i = 0; i < 299; ++i) log_slow_step("atlas", step_start, 0);
    EXPECT_EQ(log.lines().size(), 299u);
    log.clear();
    log_slow_step("canvas rows", step_start, 2048);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"render: GL step slow: canvas rows took 4.5 ms for 2 KB"})
        << "the 300th";
    log.clear();
    log_slow_step("canvas rows", step_start, 2048);
    EXPECT_TRUE(log.lines().empty()) << "the 301st";
    // The count goes on past the limit: the 301st step is counted although it wrote no line.
    EXPECT_EQ(slow_steps_counted().load(), 301u);
}

}  // namespace
}  // namespace zelk::render::gles
