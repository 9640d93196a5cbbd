// The wake counts a race view's objects read: each car's six counts from its car block as the view
// starts, and a wake face's count from the car at the car place record's place.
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

TEST(ObjectWakeCount, AFacesCountIsTheCountOfTheCarAtTheCarPlace) {
    CarWakeCounts counts{};
    for (std::size_t car = 0; car < counts.size(); ++car)
        for (std::size_t k = 0; k < 6; ++k) counts[car][k] = static_cast<std::int32_t>(100 * car + k + 1);
    counts[2][3] = -5;
    // Place 1 holds car 2, place 3 car 7; place 5 holds no block.
    std::array<std::uint32_t, 8> pointers{0xCB000000u, 0xCB000002u, 0xCB000002u, 0xCB000007u,
                                          0xCB000004u, 0,           0xCB000006u, 0xCB000007u};
    const struct {
        std::uint32_t place, index;
        std::int32_t count;
        std::string_view error;
    } cases[] = {
        {0, 1, 1, {}},   {0, 6, 6, {}},    {1, 1, 201, {}},  {3, 6, 706, {}},  // the car the place names
        {1, 4, -5, {}},                                                      // a count as the block holds it
        {0, 0, 0, scene::wake_past_six},   {0, 7, 0, scene::wake_past_six},
        {5, 1, 0, scene::no_wake_block},   {8, 1, 0, scene::no_wake_block},
    };
    for (const auto& c : cases) {
        const Result<std::int32_t> count = scene::face_wake_count(c.place, pointers, counts, c.index);
        if (c.error.empty()) {
            ASSERT_TRUE(count.ok()) << c.place << " " << c.index;
            EXPECT_EQ(count.value(), c.count) << c.place << " " << c.index;
        } else {
            ASSERT_FALSE(count.ok()) << c.place << " " << c.index;
            EXPECT_EQ(count.error().text, c.error) << c.place << " " << c.index;
        }
    }
}

}  // namespace
}  // namespace zelk::race::frame_draw
