#include "zelk/base/memory/main_thread.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace zelk::session {
namespace {

// The recording is the process's once: it is watched in a fresh program of its own, where no
// other test (nor an earlier run of this one) has made it.
TEST(MainThread, TheFirstRecordingStaysWhoeverAsksLater) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh program, not a copy of this one
    EXPECT_EXIT(
        {
            bool held = !main_thread().has_value() && set_main_thread();
            bool set_elsewhere = true;
            std::thread other([&] { set_elsewhere = set_main_thread(); });
            other.join();
            held = held && !set_elsewhere && !set_main_thread() && main_thread() == std::this_thread::get_id();
            std::_Exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zelk::session
