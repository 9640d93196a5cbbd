/*
 * Runs service_area_frame against a scripted port that notes the calls it gets and can quit,
 * refuse a lock, fail a step or say the window is closed. Each test sets those switches before the
 * call, then compares the returned ServiceFrameEnd with the noted steps, so both the outcome and
 * the place where the frame stopped are checked. A script serves one frame: its steps and lock
 * count keep growing until the object is replaced.
 */
#include "screens/service_area/service_area_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zelk {
namespace {

using screens::ServiceFrameEnd;

// Steps kept in order; the step named in `failing` fails, the n-th lock (from 1) in `refused_lock`
// is refused.
struct ScriptedService : screens::ServiceAreaPort {
    bool quit = false;
    std::string failing;
    // Zero refuses none, because the count is already 1 when the first lock is compared.
    int refused_lock = 0;
    bool window_open = true;
    int locks = 0;
    std::vector<std::string> steps;
    // Kept apart from the steps, so that after a failure the last step is still the one that
    // failed.
    std::optional<std::pair<std::string, Error>> reported;

    Status step(const char* name) {
        steps.push_back(name);
        // The step is noted before it can fail, so a failing one still appears in the order.
        if (failing == name) return Error::recoverable(std::string(name) + " failed");
        return ok();
    }
    bool follow_window() override {
        steps.push_back("events");
        return quit;
    }
    bool lock_screen() override {
        steps.push_back("lock");
        // Counts first, then compares: with refused_lock at 2 the first lock gives 1 != 2 and is
        // granted, the second gives 2 != 2 and is refused.
        return ++locks != refused_lock;
    }
    Status wash() override { return step("wash"); }
    void set_3d_states() override { steps.push_back("3d"); }
    Status draw_work_store() override { return step("work store"); }
    void draw_noted() override { steps.push_back("noted"); }
    Status draw_service_area() override { return step("service area"); }
    bool show_frame() override {
        steps.push_back("show");
        return window_open;
    }
    void report_error(std::string_view name, const Error& error) override {
        reported.emplace(std::string(name), error);
    }
};

TEST(ServiceAreaFrame, DrawsInOrderAndShows) {
    ScriptedService screen;
    EXPECT_EQ(screens::service_area_frame(screen), ServiceFrameEnd::shown);
    EXPECT_EQ(screen.steps, (std::vector<std::string>{"events", "lock", "wash", "3d", "work store", "noted", "lock",
                                                      "service area", "show"}));
    EXPECT_FALSE(screen.reported);

    // A fresh script drops the first frame's steps and lock count along with its switches.
    screen = {};
    screen.window_open = false;
    EXPECT_EQ(screens::service_area_frame(screen), ServiceFrameEnd::window_closed);
}

TEST(ServiceAreaFrame, FailedStepIsReportedAndNothingShown) {
    for (const char* failing : {"wash", "work store", "service area"}) {
        ScriptedService screen;
        screen.failing = failing;
        EXPECT_EQ(screens::service_area_frame(screen), ServiceFrameEnd::reported) << failing;
        EXPECT_EQ(screen.steps.back(), failing);
        ASSERT_TRUE(screen.reported) << failing;
        EXPECT_EQ(screen.reported->first, "screens::service_area_frame");
        EXPECT_EQ(screen.reported->second.text, std::string(failing) + " failed");
    }
}

TEST(ServiceAreaFrame, EndsEarlyOnQuitOrRefusedLock) {
    struct Case {
        bool quit;
        int refused_lock;
        ServiceFrameEnd end;
        std::string last_step;
    };
    const Case cases[] = {
        {true, 0, ServiceFrameEnd::quit, "events"},
        {false, 1, ServiceFrameEnd::not_locked, "lock"},
        {false, 2, ServiceFrameEnd::not_locked, "lock"},
    };
    for (const Case& c : cases) {
        ScriptedService screen;
        screen.quit = c.quit;
        screen.refused_lock = c.refused_lock;
        EXPECT_EQ(screens::service_area_frame(screen), c.end) << c.refused_lock;
        EXPECT_EQ(screen.steps.back(), c.last_step);
        EXPECT_EQ(std::count(screen.steps.begin(), screen.steps.end(), "show"), 0);
        // Quitting and a refused lock are ordinary ends: unlike a failed step, they report no
        // error.
        EXPECT_FALSE(screen.reported);
    }
}

}  // namespace
}  // namespace zelk
