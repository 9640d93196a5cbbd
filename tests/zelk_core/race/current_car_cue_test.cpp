/*
 * Checks which sample the current car's cue queues, by setting the cue and the current car in a
 * session, running current_car_cue and draining the audio queue. The cue's kind and value, the
 * base sample and the object count together decide between one sample and silence. The queue is
 * shared by all calls of a test, so it is emptied after each call that may play, and every
 * expectation covers that call alone.
 */
#include "zelk/core/race/current_car_cue.hpp"

#include <gtest/gtest.h>

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/test/audio_queue.hpp"

namespace zelk {
namespace {

using namespace race::blocks_store;

class CurrentCarCue : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    audio::AudioShared shared;

    // Each car has eight bytes of cue: the kind, then the value. The write borrow ends on return,
    // before the cue is read.
    void set_cue(std::uint32_t car, std::uint32_t kind, std::uint32_t value) {
        auto lights = session->scene_lights.write();
        lights->set_u32(car * 8, kind);
        lights->set_u32(car * 8 + 4, value);
    }
    void set_current(std::uint32_t car) { borrow_blocks_store_mut(*session)->set_u32(word_at(1112), car); }
    // The samples of the queued commands.
    std::vector<std::int16_t> played() {
        std::vector<std::int16_t> samples;
        for (const auto& command : test::taken_commands(shared)) {
            EXPECT_EQ(command.u32(0), audio::play_sample_own_volume);
            EXPECT_EQ(command.i32(4), -111);
            samples.push_back(command.load<std::int16_t>(24));
        }
        return samples;
    }
};

TEST_F(CurrentCarCue, PlaysTheSampleOfTheCurrentCarsCueValue) {
    struct Case {
        std::uint32_t value;
        std::int32_t base;
        std::uint32_t objects;
        std::vector<std::int16_t> samples;
    };
    // Values 0 and 1 play base + value even with no objects. Values 2 and 3 play base + 846 +
    // value, so 300 gives 1148 and 1149, and need more objects than the value. Sums of 1084 and
    // 1275 stay silent while 1085 plays, and value 4 plays nothing.
    const std::vector<Case> cases = {
        {3, 300, 4, {1149}}, {3, 300, 3, {}},     {2, 300, 3, {1148}}, {2, 300, 2, {}},
        {2, 300, 0, {}},     {0, 300, 0, {300}},  {1, 500, 0, {501}},  {3, 426, 9, {}},
        {2, 236, 9, {}},     {2, 237, 9, {1085}}, {4, 300, 9, {}},
    };
    set_current(3);
    for (const auto& c : cases) {
        set_cue(3, 1, c.value);
        ASSERT_TRUE(current_car_cue(*session, c.base, {shared, c.objects}));
        EXPECT_EQ(played(), c.samples) << "value " << c.value << " base " << c.base;
    }
}

TEST_F(CurrentCarCue, OtherKindsAudioOffAndABadCurrentCar) {
    EXPECT_EQ(session->scene_lights.read()->u32(0), 1u);  // every car's cue starts as (1, 0)
    ASSERT_TRUE(current_car_cue(*session, 250, {shared, 2}));
    EXPECT_EQ(played(), std::vector<std::int16_t>{250});

    set_cue(0, 2, 0);
    ASSERT_TRUE(current_car_cue(*session, 250, {shared, 2}));
    EXPECT_TRUE(played().empty());

    // This cue would play sample 251 if audio were on, so the silence comes from audio_off alone.
    set_cue(0, 1, 1);
    shared.device.audio_off = 1;
    ASSERT_TRUE(current_car_cue(*session, 250, {shared, 2}));
    EXPECT_TRUE(played().empty());

    // Audio is still off here, so the car number is refused even when nothing could be played.
    set_current(8);
    EXPECT_EQ(current_car_cue(*session, 250, {shared, 2}).error().text, "a current car past 7");
}

}  // namespace
}  // namespace zelk
