// The wake counts a race view's objects read: each car's six counts from its car block as the view
// starts, and a wake face's count from the car its object belongs to.
#include <gtest/gtest.h>

#include <memory>

#include "race/frame_draw/view_objects.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::frame_draw {
namespace {

TEST(ObjectWakeCount, EachCarsSixCountsComeFromItsBlock) {
    std::unique_ptr<Session> session = session::build_session();
    {
        auto cars = session::car_blocks_mut(*session);
        for (std::size_t car = 0; car < 8; ++car)
            for (std::size_t k = 0; k < 6; ++k)
                cars->set_i32(car * blocks::car_size + 4 * (396 + k), static_cast<std::int32_t>(100 * car + k + 1));
        cars->set_i32(4 * 395, 77);  // the word before the counts
        cars->set_i32(4 * 402, 88);  // and the one after
    }
    const CarWakeCounts counts = car_wake_counts(*session);
    EXPECT_EQ(counts[0], (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(counts[7], (std::array<std::int32_t, 6>{701, 702, 703, 704, 705, 706}));
}

TEST(ObjectWakeCount, AFacesCountIsItsObjectsCars) {
    CarWakeCounts counts{};
    for (std::size_t car = 0; car < counts.size(); ++car)
        for (std::size_t k = 0; k < 6; ++k) counts[car][k] = static_cast<std::int32_t>(100 * car + k + 1);
    counts[2][3] = -5;
    const struct {
        std::uint32_t object, counter;
        std::optional<std::uint32_t> count;
    } cases[] = {
        {80, 1, 1},     {99, 6, 6},    {100, 1, 101},  {239, 6, 706},  // the first and last of each car's 20
        {123, 4, 0},                                                    // a negative count reads as none seen
        {79, 1, {}},    {240, 1, {}},  {1, 3, {}},                      // not a car's object
        {80, 0, {}},    {80, 7, {}},                                    // past the six counters
    };
    for (const auto& c : cases) EXPECT_EQ(object_wake_count(counts, c.object, c.counter), c.count) << c.object << " " << c.counter;
}

}  // namespace
}  // namespace zelk::race::frame_draw
