/*
 * Checks that the first thread recorded as the main one stays recorded, and that a later attempt
 * from either thread returns false.
 */
#include "zelk/base/memory/main_thread.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "zelk/test/fresh_program.hpp"

namespace zelk::session {
namespace {

// The recording is the process's once.
TEST(MainThread, TheFirstRecordingStaysWhoeverAsksLater) {
    zelk::test::in_fresh_program([] {
        EXPECT_FALSE(main_thread());
        EXPECT_TRUE(set_main_thread());
        // Starts as true so that the check fails if the thread never stores its result.
        bool set_elsewhere = true;
        std::thread other([&] { set_elsewhere = set_main_thread(); });
        other.join();
        EXPECT_FALSE(set_elsewhere);
        EXPECT_FALSE(set_main_thread());
        EXPECT_EQ(main_thread(), std::this_thread::get_id());
    });
}

}  // namespace
}  // namespace zelk::session
