// The car sounds of a frame: the 20 ms turn gate, the race clock, the near slots that give the
// two nearest unheard cars the shared voices, the players' cue queues, and whole sound steps
// over eight cars whose command stream is pinned by its sound hash.
#include "sound/car/car_sounds_all.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sound_rig.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::sound {
namespace {

// Member order matters here: `context` is built from `rig.step`, so the rig has to be declared
// first. The game clock hook reads `clock` through `this`, so a test moves time by adding to that
// field.
class CarSoundsAll : public ::testing::Test {
protected:
    SoundRig rig;
    std::uint32_t clock = 1000;
    std::unique_ptr<draw_calls::DrawRecorder> recorder = std::make_unique<draw_calls::DrawRecorder>();
    std::atomic<std::uint32_t> closing{0};
    int gaps = 0;
    CarSoundsContext context{rig.step};

    // A last step time of 0 against a clock of 1000 opens the 20 ms gate, so the first frame of a
    // test runs a whole step without further setup.
    void SetUp() override {
        context.game_clock = [this] { return clock; };
        context.closing = &closing;
        context.measure_gap = [this] { ++gaps; };
        context.recorder = recorder.get();
        rig.sounds->sound_stamp = clock;
        rig.sounds->last_car_sounds = 0;
        rig.sounds->race_clock.time = 0;
    }
    Status frame() {
        const Status done = car_sounds_all(context);
        return done;
    }
    // A negative voice marks an unheard car, which makes the object a candidate for the near
    // slots.
    void place(std::uint32_t k, std::array<float, 3> position, std::int32_t voice) {
        auto object = rig.sounds->objects[k].write();
        object->position = position;
        object->car_voice = voice;
    }
};

TEST_F(CarSoundsAll, AFrameWithinTwentyMillisecondsOnlySetsTheDrawStatesAndTheStamp) {
    ASSERT_TRUE(frame().ok());
    EXPECT_FALSE(rig.sent().empty());
    EXPECT_EQ(gaps, 1);
    // 15 ms falls short of the gate. The `sent()` call above has already emptied the queue, so the
    // empty list below speaks for this frame alone, and the fresh recorder does the same for the
    // draw states.
    clock += 15;
    *recorder = draw_calls::DrawRecorder{};
    ASSERT_TRUE(frame().ok());
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(rig.sounds->sound_stamp, 1015u);
    EXPECT_EQ(rig.sounds->sound_clock_copy, 1015u);
    // The gated frame leaves this at 1000, so the 20 ms count from the last whole step. If short
    // frames moved it too, a run of 15 ms frames would never reach another step.
    EXPECT_EQ(rig.sounds->last_car_sounds, 1000u);
    const auto& values = recorder->states.values;
    EXPECT_EQ((std::array<std::int32_t, 5>{values[21], values[28], values[19], values[20], values[27]}),
              (std::array<std::int32_t, 5>{4, 1, 5, 6, 1}));
}

TEST_F(CarSoundsAll, TheRaceClockTakesTheStepLengthHeldToASecond) {
    struct Case {
        std::uint32_t gap, length;
        float steps;
    };
    // The steps per second come from a whole division: 1000 / 30 gives 33, not 33.3. A gap of 5000
    // is first held to a length of 1000, which gives 1 step per second.
    for (const Case& c : {Case{20, 20, 50.0f}, Case{30, 30, 33.0f}, Case{5000, 1000, 1.0f}}) {
        // The race clock takes the time before `clock` moves on, so the gap is exactly what the
        // next step measures. The zeroed last step time keeps the 20 ms gate out of the way.
        rig.sounds->race_clock.time = clock;
        rig.sounds->last_car_sounds = 0;
        clock += c.gap;
        rig.sounds->sound_stamp = clock;
        ASSERT_TRUE(frame().ok());
        EXPECT_EQ(rig.sounds->race_clock.step_length, c.length);
        EXPECT_EQ(rig.sounds->race_clock.steps_per_second, c.steps);
    }
    // One count for each of the three frames; the step with the shortened length counts like the
    // others.
    EXPECT_EQ(rig.sounds->race_clock.step_count, 3u);
}

TEST_F(CarSoundsAll, TheTwoNearestUnheardCarsKeepTheSharedVoicesTheyHad) {
    struct Case {
        std::optional<std::uint32_t> best, second;
        NearSlot a, b;  // before, then after
        NearSlot after_a, after_b;
    };
    const NearSlot none{}, one{true, 1}, two{true, 2}, three{true, 3};
    // A car that already holds a slot stays in it, and a newcomer takes the slot left over. With 3
    // and 2 nearest and the slots holding 1 and 2, car 2 stays in b and car 3 replaces car 1 in a.
    // With only car 1 wanted and car 2 in b, car 1 takes over b and a stays empty. With no car
    // wanted both slots are cleared.
    const Case cases[] = {
        {1, 2, none, none, one, two},     {2, 1, one, two, one, two},  {1, 2, two, one, two, one},
        {1, 2, none, one, two, one},      {3, 2, one, two, three, two}, {std::nullopt, std::nullopt, one, two, none, none},
        {std::nullopt, std::nullopt, none, none, none, none},           {1, std::nullopt, two, none, one, none},
        {1, std::nullopt, none, two, none, one},                        {1, std::nullopt, none, one, none, one},
    };
    for (const Case& c : cases) {
        rig.sounds->near_a = c.a;
        rig.sounds->near_b = c.b;
        choose_near_slots(*rig.sounds, c.best, c.second);
        EXPECT_EQ(rig.sounds->near_a.set, c.after_a.set);
        EXPECT_EQ(rig.sounds->near_b.set, c.after_b.set);
        // The object number is compared only for a set slot; what a cleared slot still holds there
        // is left open.
        if (c.after_a.set) {
            EXPECT_EQ(rig.sounds->near_a.object, c.after_a.object);
        }
        if (c.after_b.set) {
            EXPECT_EQ(rig.sounds->near_b.object, c.after_b.object);
        }
    }
}

TEST_F(CarSoundsAll, UnheardCarsAtSquaredDistancesNineFourFourTakeTheNearSlots) {
    // The count keeps the step to the first three objects. Objects 1 and 2 tie at a squared
    // distance of 4 and the lower number comes first, while object 0 at 9 gets no slot.
    rig.sounds->sound_object_count = 3;
    place(0, {3.0f, 0.0f, 0.0f}, -1);
    place(1, {0.0f, 2.0f, 0.0f}, -2);
    place(2, {0.0f, 0.0f, 2.0f}, -3);
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(rig.sounds->near_a.object, 1u);
    EXPECT_EQ(rig.sounds->near_b.object, 2u);
    EXPECT_EQ(rig.sounds->objects[1].read()->car_voice, -2);  // its own voice given back
    EXPECT_EQ(rig.sounds->objects[2].read()->car_voice, -3);
    place(2, {0.0f, 0.0f, 1.0f}, -3);  // object 2 becomes the nearest
    // Exactly 20 ms is enough to open the gate again. Object 2 is now the nearest, yet both cars
    // keep their slots, so their shared voices do not swap in mid-sound.
    clock += 20;
    rig.sounds->sound_stamp = clock;
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(rig.sounds->near_a.object, 1u);
    EXPECT_EQ(rig.sounds->near_b.object, 2u);
}

// These tests call `play_cue_queue` directly on an object of their own, so neither the 20 ms gate
// nor the near slots play a part. Time moves only through `rig.at`.
class CueQueues : public ::testing::Test {
protected:
    SoundRig rig;
    RaceSoundObject object;
    // Replacing the whole queue also drops the old position, wait time and playing mark, so each
    // case starts afresh. Callers keep to 16 cues of six samples, the limits that `play_cue_queue`
    // enforces.
    void queue(std::vector<std::vector<std::int32_t>> cues) {
        object.cue_queue = {};
        for (const auto& samples : cues) {
            SoundCue& cue = object.cue_queue.cues[object.cue_queue.count++];
            cue.count = static_cast<std::uint32_t>(samples.size());
            std::copy(samples.begin(), samples.end(), cue.samples.begin());
        }
    }
};

TEST_F(CueQueues, EachSoundWaitsForTheLastOnesLengthAndTwentyFiveMilliseconds) {
    test::load_test_sample(*rig.shared, 325, 22050, 2205);  // 100 ms
    test::load_test_sample(*rig.shared, 357, 22050, 4410);  // 200 ms
    queue({{357, 325}});
    rig.at(1000);
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    // 1000 + 200 ms of sample 357 + 25 = 1225, so the call at 1200 must send nothing.
    EXPECT_EQ(object.cue_queue.next_time, 1225);
    rig.at(1200);  // still waiting
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    // The next wait counts from the time the sound really starts, not from the time it was due:
    // 1240 + 100 + 25 = 1365, where counting from 1225 would give 1350.
    rig.at(1240);
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    EXPECT_EQ(object.cue_queue.next_time, 1365);
    rig.at(1400);  // the cue is spent and none remains
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    EXPECT_EQ(object.cue_queue.count, 0u);
    EXPECT_EQ(object.cue_queue.playing, 0u);
    // Two commands over four calls: the one made during the wait and the one that retires the cue
    // send nothing.
    EXPECT_EQ(rig.sent(), (std::vector<audio::TraceForm>{test::play_form(357, -111, 0, -111),
                                                        test::play_form(325, -111, 0, -111)}));
}

TEST_F(CueQueues, Samples319And320HoldTheQueueAndEmptyCuesAreSkipped) {
    for (std::int32_t sample : {319, 320, 321}) {
        queue({{sample}});
        rig.at(50);
        ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
        // 0x1000000 ms is over four and a half hours, so after samples 319 and 320 the queue in
        // effect stands still until something else resets it. Sample 321 shows the usual 50 + 0 +
        // 25 = 75.
        const std::int32_t hold = sample == 321 ? 0 : 0x1000000;
        EXPECT_EQ(object.cue_queue.next_time, 75 + hold) << sample;  // nothing loaded: length 0
    }
    queue({{329}, {}, {}, {330}});
    rig.at(100);
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    rig.at(200);
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    // Once 329 is spent, both empty cues go in the same call and the rest moves down, so 330 is
    // now at index 0.
    EXPECT_EQ(object.cue_queue.count, 1u);
    EXPECT_EQ(object.cue_queue.cues[0].samples[0], 330);
    // Here only an empty cue follows the spent one, so skipping runs off the end of the queue and
    // must also clear the playing mark.
    queue({{329}, {}});
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    rig.at(300);
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    EXPECT_EQ(object.cue_queue.count, 0u);
    EXPECT_EQ(object.cue_queue.playing, 0u);
}

TEST_F(CueQueues, HeldSoundsAdvanceTheQueueSilentlyAndBrokenQueuesAreRefused) {
    // The hold stays on for the rest of this test, so the refusals below also show that a queue is
    // checked while sounds are held.
    rig.shared->device.race_sounds_held = 1;
    queue({{329, 330}});
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    rig.at(2000);
    ASSERT_TRUE(play_cue_queue(object, rig.step).ok());
    EXPECT_EQ(object.cue_queue.position, 1u);
    EXPECT_TRUE(rig.sent().empty());

    queue({{329}});
    // The count is spoiled after a valid queue is built, so it is the only thing wrong. The next
    // two cases rebuild the queue for the same reason.
    object.cue_queue.count = 17;
    EXPECT_EQ(play_cue_queue(object, rig.step).error().text, "a cue queue of more than 16");
    queue({{329}});
    object.cue_queue.cues[0].count = 7;
    EXPECT_EQ(play_cue_queue(object, rig.step).error().text, "a cue of more than six sounds");
    queue({{1275}});
    EXPECT_EQ(play_cue_queue(object, rig.step).error().text, "a sample past the 0x1CD records");
}

// Eight cars: the player's car (voice 0) and seven unheard ones around the listener, each
// moving, revving and changing surface; the commands of ten steps 20 ms apart.
TEST_F(CarSoundsAll, WholeStepsOverEightCarsSendAPinnedStream) {
    // Samples 154, 155, 158 and 159 are not loaded here, yet the first step sends commands for
    // them: a command goes out whether or not its sample has data.
    for (std::uint32_t s : {100u, 110u, 120u, 130u, 131u, 150u, 156u, 170u, 176u, 329u, 453u, 454u})
        test::load_test_sample(*rig.shared, s);
    rig.sounds->stage.duel_level_a = 40;
    rig.sounds->stage.duel_level_b = 12;
    {
        auto player = rig.sounds->objects[0].write();
        player->cue_queue.count = 1;
        player->cue_queue.cues[0] = {{329}, 3, 1};
    }
    std::vector<std::vector<audio::TraceForm>> steps;
    audio::SoundHash hash;
    std::vector<std::string> lines;
    for (int n = 0; n < 10; ++n) {
        // The inputs depend only on n and k, which keeps the hashes repeatable. At n = 0 cars 3
        // and 4 are nearest to the origin, at squared distances 5.25 and 8.25. Adding n slides
        // every car along x, so by n = 9 car 2 is the nearest, at 25.25, and the near slots have
        // to change hands on the way.
        for (std::uint32_t k = 0; k < 8; ++k) {
            auto object = rig.sounds->objects[k].write();
            const float spread = static_cast<float>(k) - 3.5f;
            object->position = {spread * 4.0f + static_cast<float>(n), 0.5f, static_cast<float>(k * 3) - 10.0f};
            object->revs = 2000 + 300 * static_cast<std::int32_t>(k) + 150 * n;
            object->new_revs_sample = n % 2 == 0 ? 1 : 0;
            object->throttle_target = k % 2 == 0 ? 256 : 0;
            object->gear = 1 + n / 4;
            object->speed = 10.0f * static_cast<float>(k + 1);
            for (std::size_t w = 0; w < 4; ++w)
                object->wheels[w] = {1.0f, 0.2f * static_cast<float>(w + 1), 0.1f, n < 5 ? 0u : 1u};
        }
        rig.sounds->objects[0].write()->car_voice = 0;
        rig.sounds->sound_stamp = clock;
        ASSERT_TRUE(frame().ok()) << n;
        steps.push_back(rig.sent());
        // This has to stop the test on failure, because `back()` on an empty list is undefined.
        ASSERT_FALSE(steps.back().empty());
        EXPECT_EQ(steps.back().back(), test::sync_form) << n;
        // The hash gives a line only when a step is complete, so ten steps leave ten lines. Each
        // line holds the number of commands, the sync mark included, and then the hash.
        for (const auto& form : steps.back())
            if (const auto line = hash.feed(form)) lines.push_back(fmt::format("{} {:016x}", line->second, line->first));
        clock += 20;
    }
    // The first step: the player's three layers and two surface passes, the two near slots' shared
    // layer, the co-driver's call, the duel sounds, then the sync mark.
    std::vector<std::uint32_t> first;
    for (const auto& form : steps[0]) first.push_back(form[1]);
    // The shared voices -2 and -1 take the surface lists' third and fourth samples.
    EXPECT_EQ(first, (std::vector<std::uint32_t>{100, 110, 120, 150, 156, 130, 154, 158, 131, 155, 159, 329, 453, 454,
                                                 0}))
        << fmt::format("{}", fmt::join(first, ", "));
    // The sound hash lines of the ten steps, as ZELK_SOUND_HASH would log them.
    // The sixth step changes the surface: each heard car stops its two old surface samples.
    EXPECT_EQ(lines, (std::vector<std::string>{"15 b90d55e3bee53978", "14 e43d0b3db111e083", "14 10fbd09c323fba01",
                                               "14 7833b678c9c0cef2", "14 de7a3c434dc34515", "20 dd208fcb69c2ab19",
                                               "14 bec6249a17e7692c", "14 10b8d7096720f7c8", "14 8e2b0f30a6523d77",
                                               "14 ebeb873df217024b"}))
        << fmt::format("\"{}\"", fmt::join(lines, "\", \""));
}

}  // namespace
}  // namespace zelk::sound

namespace zelk::sound {
namespace {

TEST_F(CarSoundsAll, MarkingVoicesAndTheStepsRefusals) {
    rig.sounds->mark_by_drivers = 1;
    rig.sounds->sound_object_count = 0;
    EXPECT_EQ(frame().error().text, "a sound object count of 0 or over 8");
    rig.sounds->sound_object_count = 9;
    // The clock stands still in this test, so both times go back to 0 before another frame;
    // otherwise the gate could end the frame before the check under test.
    rig.sounds->last_car_sounds = 0;
    rig.sounds->race_clock.time = 0;
    EXPECT_EQ(frame().error().text, "a sound object count of 0 or over 8");
    // The count is still 9, but with the marking off a different check answers, and its text does
    // not mention a count of 0.
    rig.sounds->mark_by_drivers = 0;
    rig.sounds->last_car_sounds = 0;
    rig.sounds->race_clock.time = 0;
    EXPECT_EQ(frame().error().text, "a sound object count over 8");

    rig.sounds->sound_object_count = 2;
    rig.sounds->player_objects = {8, 1};
    rig.sounds->last_car_sounds = 0;
    rig.sounds->race_clock.time = 0;
    EXPECT_EQ(frame().error().text, "a player's car past 7");

    // With the window being closed the step leaves through the close.
    rig.sounds->player_objects = {0, 1};
    // The step reads the closing flag through the pointer set in `SetUp`. Leaving this way is a
    // success, not an error, and the hook runs once.
    closing = 1;
    int left = 0;
    context.leave_on_close = [&left] { ++left; };
    rig.sounds->last_car_sounds = 0;
    rig.sounds->race_clock.time = 0;
    ASSERT_TRUE(frame().ok());
    EXPECT_EQ(left, 1);
}

TEST_F(CarSoundsAll, EffectsAreDueEveryFortyMillisecondsAndStopOnceInAReplay) {
    // Player 0 races car block 1 with force feedback on; its car moves on surface kind 6.
    const std::unique_ptr<Session> session = session::build_session();
    session::car_blocks_mut(*session)->set_f32(blocks::car_size + 332, 2.0f);
    input::InputStore store;
    store.players[0].enabled = 1;
    store.players[0].force_feedback_on = 1;
    store.input_on = 1;
    rig.sounds->player_count = 1;
    rig.sounds->player_objects = {1, 0};
    {
        auto object = rig.sounds->objects[1].write();
        object->car_surface = 6;
        object->surface_rumble = 300;
    }
    context.session = session.get();
    context.input = &store;
    context.player_cars = {0xCB000001u, 0, 0, 0};
    // Exchanging with 0 takes the word and clears it, so a command is counted in the frame that
    // wrote it and not again in the next.
    const auto take_vibration = [&store] { return store.players[0].effect_commands[1].exchange(0); };
    int updates = 0;
    for (int n = 0; n < 6; ++n) {
        rig.sounds->sound_stamp = clock;
        ASSERT_TRUE(frame().ok());
        if (take_vibration() != 0) ++updates;
        clock += 20;
    }
    // The frames run at 1000, 1020 and so on to 1100, and the effects are due at 1000, 1040 and
    // 1080. That makes three updates and leaves the effects clock at 1080.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(store.effects_clock.load(), 1080u);
    // The car's forward speed reached the road push.
    EXPECT_EQ(rig.sounds->objects[1].read()->effects.previous_q, 20);

    context.replay_mode = 2;
    // The words are cleared so that nothing left from the race frames is taken for the replay's
    // stop. The clock runs on from 1120, 40 ms after the last effects pass, so the first frame is
    // already due.
    for (auto& word : store.players[0].effect_commands) word = 0;
    int stops = 0;
    for (int n = 0; n < 6; ++n) {
        rig.sounds->sound_stamp = clock;
        ASSERT_TRUE(frame().ok());
        const std::uint32_t word = take_vibration();
        if (word == 4) ++stops;
        else EXPECT_EQ(word, 0u);
        clock += 20;
    }
    EXPECT_EQ(stops, 1);

    // An effects pass with a clock of 0 is refused.
    context.replay_mode = 0;
    clock = 0;
    // The unsigned difference wraps: 0 - 0xFFFFFF00 is 256 ms, well over 40, so the effects are
    // due just when the clock reads 0.
    store.effects_clock = 0xFFFFFF00u;
    rig.sounds->sound_stamp = clock;
    EXPECT_EQ(frame().error().text, "a clock of 0 when the effects are due: the original traps");
}

}  // namespace
}  // namespace zelk::sound
