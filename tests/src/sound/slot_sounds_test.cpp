// The one-shot sounds of a car: timed slots that do not restart while they play, hits too quiet
// to hear, cues that stop their sample at volume 0, and the blow-off's pitch.
#include "sound/car/slot_sounds.hpp"

#include <gtest/gtest.h>

#include "sound_rig.hpp"

namespace zelk::sound {
namespace {

using test::play_form;

// A slot's end is the clock at its start plus the sample's length: 11025 frames at 22,050 Hz last
// 500 ms, so a start at 1000 ends at 1500. The trigger is a request that one call consumes whether
// or not a sound starts.
TEST(SlotSounds, APlayingSlotDoesNotRestartUntilItsEndButSample233Does) {
    SoundRig rig;
    test::load_test_sample(*rig.shared, 232, 22050, 11025);  // 500 ms at its own rate
    test::load_test_sample(*rig.shared, 233, 22050, 11025);
    // Both passes share one rig, so the clock goes back to 1000 for the second sample. That works
    // because the end time lives in the slot, which is new in each pass, and because each pass
    // ends by emptying the queue.
    for (std::uint32_t sample : {232u, 233u}) {
        TimedSlot slot{sample};
        rig.at(1000);
        slot.trigger = 1;
        ASSERT_TRUE(play_timed_slot(slot, rig.sounds->placed, rig.step).ok());
        EXPECT_EQ(slot.end_time, 1500);
        EXPECT_EQ(slot.playing, 1);
        EXPECT_EQ(slot.trigger, 0);
        rig.at(1200);
        slot.trigger = 1;
        ASSERT_TRUE(play_timed_slot(slot, rig.sounds->placed, rig.step).ok());
        // A trigger that arrives while the sound plays is cleared too, so the request is lost and
        // does not wait for the end.
        EXPECT_EQ(slot.trigger, 0);
        // Taking the queue empties it, so this counts the plays at 1000 and 1200 together. Sample
        // 233 started again at 1200, which moves its end from 1500 to 1700.
        const std::size_t first_plays = sample == 233 ? 2 : 1;
        EXPECT_EQ(rig.sent().size(), first_plays) << sample;
        rig.at(1500);  // not triggered: it reports not playing at its end
        ASSERT_TRUE(play_timed_slot(slot, rig.sounds->placed, rig.step).ok());
        // The end itself counts as over: at 1500 the slot of sample 232 is free, while that of 233
        // still runs until 1700.
        EXPECT_EQ(slot.playing, sample == 233 ? 1 : 0);
        slot.trigger = 1;
        // 1800 lies past both ends, 1500 and 1700, so each sample starts anew and sends exactly
        // one command since the last take.
        rig.at(1800);
        ASSERT_TRUE(play_timed_slot(slot, rig.sounds->placed, rig.step).ok());
        EXPECT_EQ(rig.sent().size(), 1u) << sample;
    }
}

TEST(SlotSounds, LengthsVolumesAndRatesOfASlot) {
    SoundRig rig;
    rig.at(100);
    test::load_test_sample(*rig.shared, 229);  // a looping sample
    TimedSlot looping{229};
    looping.trigger = 1;
    ASSERT_TRUE(play_timed_slot(looping, rig.sounds->placed, rig.step).ok());
    // The sum is made unsigned because 100 + 2147483647 does not fit a signed word. It wraps to
    // -2147483549, which is the end time the slot must hold for a loop.
    EXPECT_EQ(looping.end_time, static_cast<std::int32_t>(100u + 2147483647u));

    TimedSlot unloaded{227};  // nothing loaded: volume 0 at 44,100 Hz, over at once
    unloaded.trigger = 1;
    ASSERT_TRUE(play_timed_slot(unloaded, rig.sounds->placed, rig.step).ok());
    EXPECT_EQ(unloaded.end_time, 100);
    test::load_test_sample(*rig.shared, 227);
    // The sample is loaded by now, so this play takes the slot's own values. Both are out of
    // range: the 500000 is cut to the highest rate and the 80 leaves 64 as the placed volume.
    TimedSlot set{227, 0, 80, 500000, 1};
    ASSERT_TRUE(play_timed_slot(set, rig.sounds->placed, rig.step).ok());
    const auto sent = rig.sent();
    ASSERT_EQ(sent.size(), 3u);
    // Entry 0 is the looping sample's play, entry 1 the unloaded one's. A play is still sent for a
    // sample with nothing loaded, but silently.
    EXPECT_EQ(sent[1], play_form(227, 0, 0, 44100));
    EXPECT_EQ(sent[2][4], 200000u);  // the rate held to 200,000
    EXPECT_EQ(rig.sounds->placed.volume, 64.0f);

    // 0x1CD is 461 records, so 1275 has none and the call must return an error instead of reading
    // past them.
    TimedSlot past{1275};
    past.trigger = 1;
    EXPECT_EQ(play_timed_slot(past, rig.sounds->placed, rig.step).error().text, "a sample past the 0x1CD records");
}

// Hits and cues treat quiet requests differently. A hit needs a volume of at least 4 and never
// sends a stop, even at 0. A cue has no such floor: 3 still plays, and 0 is an order to stop the
// sample.
TEST(SlotSounds, HitsBelowFourAreDroppedAndCuesAtZeroStop) {
    struct Case {
        bool cue;
        std::int32_t volume;
        bool plays, stops;
    };
    const Case cases[] = {{false, 3, false, false}, {false, 4, true, false}, {false, 0, false, false},
                          {true, 0, false, true},   {true, 3, true, false}};
    for (const Case& c : cases) {
        SoundRig rig;
        test::load_test_sample(*rig.shared, 215);
        RaceSoundObject object;
        // Both requests have the same shape, so one reference lets the two functions be checked
        // with the same steps; each reads its own request of the object.
        RequestedSound& request = c.cue ? object.cue : object.hit;
        request = {1, 215, c.volume, {1.0f, 0.0f, 0.0f}};
        ASSERT_TRUE((c.cue ? car_cue_sound(object, rig.step) : car_hit_sound(object, rig.step)).ok());
        // The request is used up even when the hit is too quiet to send, otherwise it would come
        // back in the next step.
        EXPECT_EQ(request.requested, 0);
        const auto sent = rig.sent();
        ASSERT_EQ(sent.size(), c.plays || c.stops ? 1u : 0u) << c.cue << " " << c.volume;
        if (c.stops) {
            EXPECT_EQ(sent[0], test::stop_form(215));
        }
        if (c.plays) {
            // The volume sent is the request's times the loudness: 4 gives 20 and 3 gives 15.
            EXPECT_EQ(sent[0][2], static_cast<std::uint32_t>(5 * c.volume));  // loudness 5
        }
    }
}

TEST(SlotSounds, OnlyPlayerVoicesPlayTheirSlotsAndTheBlowOffTakesItsPitch) {
    SoundRig rig;
    for (std::uint32_t s : slot_samples) test::load_test_sample(*rig.shared, s);
    RaceSoundObject object;
    // The triggers are set just once for the whole test. The calls below depend on each function
    // clearing no trigger but those of the slots it plays.
    for (TimedSlot& slot : object.slots) slot.trigger = 1;
    object.car_voice = -1;
    // A negative voice returns before the triggers are touched: the same triggers still start
    // three sounds once the voice is 0.
    ASSERT_TRUE(car_slot_sounds(object, rig.step).ok());
    EXPECT_TRUE(rig.sent().empty());
    object.car_voice = 0;
    object.engine_full_volume = 1;  // the near group: slots 9 and 4, then slot 8
    ASSERT_TRUE(car_slot_sounds(object, rig.step).ok());
    std::vector<std::uint32_t> played;
    for (const auto& form : rig.sent()) played.push_back(form[1]);
    // The order matters as well as the set, since the commands are queued in the order the slots
    // are handled.
    EXPECT_EQ(played, (std::vector<std::uint32_t>{228, 210, 227}));

    object.blow_off_pitch = 1.25f;
    // The placed record's rate factor applies to every sound of the step, and the blow-off's pitch
    // multiplies it: 22,050 x 2.0 = 44,100 for the pop, and 22,050 x 2.0 x 1.25 = 55,125 for the
    // blow-off.
    rig.sounds->placed.rate_factor = 2.0f;
    ASSERT_TRUE(car_gear_sounds(object, rig.step).ok());
    const auto gears = rig.sent();
    ASSERT_EQ(gears.size(), 3u);
    EXPECT_EQ(gears[0][4], 44100u);  // the pop at twice its own rate
    EXPECT_EQ(gears[2][4], 55125u);  // the blow-off at 2.5 times
    // The blow-off's pitch must not stay in the shared factor, or the sounds placed after it would
    // be raised too.
    EXPECT_EQ(rig.sounds->placed.rate_factor, 2.0f);
}

}  // namespace
}  // namespace zelk::sound
