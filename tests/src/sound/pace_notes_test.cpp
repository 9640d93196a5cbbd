// The co-driver's pace notes over a synthetic stage of groups: the notes a car reaches are queued
// as cues on its player's queue and shown as signs, a long jump skips the notes between, signs
// leave after three seconds and an invalid code is logged and passed over.
#include "sound/pace_notes.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zelk/test/game_log.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

// Walks a simulated car along a made-up stage and checks what the pace-note code queues, signs and
// logs. Caller holds the state that lasts between calls: the car's image, the sounds and the
// clock. Each call to at() moves the car and runs the code once, so later expectations build on
// earlier moves. The constants are byte offsets into the car image, where the last reached
// position, the sign codes and their count are read back. Cue building is tested apart from the
// car, straight on a RaceSoundObject.
constexpr std::size_t lead = 124, last = 132, distance = 332, sign_codes = 3260, sign_count = 3292;

// A stage whose group k sits at pace position k + 1 with the given codes.
struct Stage {
    // places[k] is the offset in text of group k's first code, and numbers[k] is k + 1.
    std::vector<std::uint32_t> numbers, places;
    std::vector<std::uint8_t> text = std::vector<std::uint8_t>(0x4000, 0);
    // Starts at 1, so no group gets place 0.
    std::size_t next = 1;
    void group(std::initializer_list<std::uint8_t> codes) {
        numbers.push_back(static_cast<std::uint32_t>(numbers.size() + 1));
        places.push_back(static_cast<std::uint32_t>(next));
        for (std::uint8_t c : codes) text[next++] = c;
        // The text is zero-filled, so stepping over one byte leaves the 0 that ends the group.
        // Codes {9} first put at offset 4 leave the 0 at 5, and the next group starts at 6.
        ++next;  // its 0
    }
    PaceNotes notes() const {
        return {200, static_cast<std::uint32_t>(numbers.size()), numbers, places, text};
    }
};

struct Caller {
    Stage stage;
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::unique_ptr<race::RaceSounds> sounds = test::eight_car_sounds();
    Image<blocks::car_size> car;
    PaceCall call;
    Caller() {
        car.set_i32(36, 2000);
        car.set_u8(3394, 1);
        call.player_slot = {1, 0};
        call.now = 10000;
        // The voice picks the sample: with voice 0, code 3 must give 329, as in the table of the
        // first test.
        sounds->objects[0].write()->car_voice = 0;
    }
    // The car at pace position p (pace unit 1, no lead).
    Status at(float p) {
        // The notes are built anew for each call, so groups added since the last one are included.
        // The clock is left alone; a test moves call.now itself.
        car.set_f32(distance, p);
        call.notes = stage.notes();
        return cue_car_sound_last(call, car, *sounds, *shared);
    }
    CueQueue queue() { return sounds->objects[0].read()->cue_queue; }
};

TEST(PaceNotes, ACueCodeBecomesTheVoicesSamples) {
    const struct {
        std::int32_t voice;
        std::int32_t sample;
    } cases[] = {{0, 329}, {1, 330}, {2, 1177}, {3, 1178}, {5, 334}};
    for (const auto& c : cases) {
        RaceSoundObject object;
        object.car_voice = c.voice;
        ASSERT_TRUE(queue_sound_cue(0, 3, object, *std::make_unique<audio::AudioShared>()).ok());
        ASSERT_EQ(object.cue_queue.count, 1u);
        EXPECT_EQ(object.cue_queue.cues[0].samples[0], c.sample) << c.voice;
    }
    RaceSoundObject object;
    auto shared = std::make_unique<audio::AudioShared>();
    ASSERT_TRUE(queue_sound_cue(0, 9, object, *shared).ok());
    ASSERT_TRUE(queue_sound_cue(0, 14, object, *shared).ok());
    EXPECT_EQ(object.cue_queue.cues[0].count, 2u);
    EXPECT_EQ(object.cue_queue.cues[0].samples[0], 357);
    EXPECT_EQ(object.cue_queue.cues[0].samples[1], 325);
    EXPECT_EQ(object.cue_queue.cues[1].count, 0u) << "code 14: an empty cue";
    EXPECT_EQ(sign_of(14), -1);
    // Two cues are in already, so fourteen of these fit and six are dropped. A full queue is no
    // error: each call still returns ok.
    for (int k = 0; k < 20; ++k) ASSERT_TRUE(queue_sound_cue(0, 1, object, *shared).ok());
    EXPECT_EQ(object.cue_queue.count, 16u) << "the seventeenth cue is dropped";
    // The queue is full here, yet a code past the table is still reported as an error and not
    // dropped quietly.
    EXPECT_EQ(queue_sound_cue(0, 113, object, *shared).error().text, cue_past);

    // Played at once: the playing sample stops and the new cue goes first.
    RaceSoundObject now;
    ASSERT_TRUE(queue_sound_cue(0, 1, now, *shared).ok());
    now.cue_queue.playing = 1;
    ASSERT_TRUE(queue_sound_cue(1, 2, now, *shared).ok());
    // The interrupted cue is not lost: it moves to second place behind the new one.
    EXPECT_EQ(now.cue_queue.cues[0].samples[0], 327);
    EXPECT_EQ(now.cue_queue.cues[1].samples[0], 325);
    // The stop is the one command from all the calls on this queue, so queueing a cue sends
    // nothing by itself.
    EXPECT_EQ(test::sent_forms(*shared), std::vector{test::stop_form(325)});
}

TEST(PaceNotes, ReachedNotesAreSpokenAndSigned) {
    Caller c;
    // The 0 in the list already ends the group, so it counts as one note: with the 9 of the next
    // group the queue holds two cues, not three.
    c.stage.group({3, 0});
    c.stage.group({9});
    c.stage.group({14});
    ASSERT_TRUE(c.at(2.0f).ok());
    EXPECT_EQ(c.car.u32(last), 2u);
    EXPECT_EQ(c.queue().count, 2u);
    EXPECT_EQ(c.queue().cues[0].samples[0], 329);
    EXPECT_EQ(c.car.i32(sign_count), 2);
    EXPECT_EQ(c.car.i32(sign_codes), 10);
    EXPECT_EQ(c.car.i32(sign_codes + 4), 8);
    ASSERT_TRUE(c.at(3.0f).ok());
    EXPECT_EQ(c.queue().count, 3u);
    EXPECT_EQ(c.car.i32(sign_count), 2) << "code 14 shows no sign";

    // Three seconds after their time the signs leave from the front.
    c.call.now += 2999;
    ASSERT_TRUE(c.at(3.0f).ok());
    EXPECT_EQ(c.car.i32(sign_count), 2);
    c.call.now += 1;
    ASSERT_TRUE(c.at(3.0f).ok());
    EXPECT_EQ(c.car.i32(sign_count), 0);
}

TEST(PaceNotes, AJumpOfSeventeenSkipsTheNotesBetween) {
    Caller c;
    for (int k = 0; k < 30; ++k) c.stage.group({1});
    c.car.set_u32(last, 0);
    ASSERT_TRUE(c.at(20.0f).ok());
    EXPECT_EQ(c.car.u32(last), 20u);
    EXPECT_EQ(c.queue().count, 0u) << "the skipped notes are not spoken";
    // From 20 to 22 is a short move, so positions 21 and 22 are both spoken. The skip before it
    // moved the last position to 20, or the old notes would be caught up here.
    ASSERT_TRUE(c.at(22.0f).ok());
    EXPECT_EQ(c.queue().count, 2u);
    c.car.set_i32(lead, 300);
    ASSERT_TRUE(c.at(23.0f).ok());
    EXPECT_EQ(c.car.u32(last), 22u) << "a target past the stage's positions is 0: nothing is reached";
    EXPECT_EQ(c.queue().count, 2u);
}

TEST(PaceNotes, SevenSignsAtMostAndInvalidCodesAreLoggedAndPassed) {
    test::GameLog log;
    Caller c;
    // Eight codes and their 0 fill offsets 1 to 9, which puts the 90 of the next group at 10, the
    // pointer in the log. The valid 1 behind the 90 is passed over with it.
    c.stage.group({1, 2, 3, 4, 5, 6, 7, 8});
    c.stage.group({90, 1});
    c.stage.group({2});
    ASSERT_TRUE(c.at(3.0f).ok());
    EXPECT_EQ(c.car.i32(sign_count), 7);
    EXPECT_EQ(c.queue().count, 9u) << "eight of the first group, none of the invalid one, one of the third";
    EXPECT_NE(log.text().find("!!! invalid pace data\r\ndata\r\n90\r\necx\r\n1\r\npointer\r\n10\r\n"), std::string::npos)
        << log.text();

    Caller quiet;
    quiet.stage.group({1});
    quiet.car.set_u8(3373, 1);
    ASSERT_TRUE(quiet.at(1.0f).ok());
    EXPECT_EQ(quiet.car.u32(last), 0u) << "a muted car calls nothing";
}

}  // namespace
}  // namespace zelk::sound
