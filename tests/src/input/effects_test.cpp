// A player's force-feedback effects on a recording backend: made on acquire, changed by the
// effect command words the input thread takes, dropped on release.
#include "input/effects.hpp"

#include <gtest/gtest.h>

#include "input/controller_table.hpp"
#include "input/device_command.hpp"
#include "zelk/test/fake_pads.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk {
namespace {

using input::EffectKind;
using test::EffectCall;

// One listed pad with force feedback and player 0 on it.
struct EffectsRig {
    test::GameLog log;
    test::FakePadsInstalled pads;
    input::InputStore store;
    input::PlayerDevice& player = store.players[0];
    explicit EffectsRig(std::uint32_t strength = 100, std::uint8_t force_feedback = 1) {
        input::DeviceInfo device = test::fake_device("shaker", 3);
        // The flag is set before plugging in, so the listing, and the table entry made from it,
        // carry it too.
        device.force_feedback = force_feedback;
        pads->plug(device);
        EXPECT_TRUE(input::store::add_controller(store, input::store::list_devices()[0]).value());
        // Strength has to be set before acquire(), which decides from it whether to make effects
        // and what gain to send.
        player.strength = strength;
    }
    Status acquire() {
        // acquire() and request() take the player's lock themselves, so a test must not hold it
        // when calling them. Tests that call release_player directly take it on their own.
        std::lock_guard guard(player.lock);
        return input::store::acquire_player(store, player);
    }
    Status request(std::size_t slot, std::uint32_t operation, std::int32_t a, std::int32_t b) {
        // This goes straight to carry_out with decoded values, passing by the command words and
        // the input thread's step.
        std::lock_guard guard(player.lock);
        return input::effects::carry_out(player, slot, {operation, a, b});
    }
};

TEST(Effects, AnAcquiredPadWithForceFeedbackGetsSixStoredEffects) {
    EffectsRig rig(150);
    logfile::set_log_level(2);
    ASSERT_TRUE(rig.acquire().ok());
    EXPECT_NE(rig.log.text().find("INP: using force feedback"), std::string::npos);
    const std::vector<EffectCall> calls = rig.pads->take_calls();
    // Eight calls are one autocentre, one gain and six puts, in that order. Slot k is therefore
    // found at calls[2 + k] below.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0], (EffectCall{EffectCall::Kind::Autocentre, 0, 0, {}, 0}));
    // The gain is in units of 10000 for 100 %, so 150 would be 15000 without the cap.
    EXPECT_EQ(calls[1], (EffectCall{EffectCall::Kind::Gain, 0, 0, {}, 10000}));  // 150 % capped
    const EffectKind kinds[] = {EffectKind::Spring, EffectKind::Sine, EffectKind::Sine,
                                EffectKind::Constant, EffectKind::Damper, EffectKind::Constant};
    for (std::uint32_t k = 0; k < 6; ++k) {
        const EffectCall& put = calls[2 + k];
        EXPECT_EQ(put.kind, EffectCall::Kind::Put);
        EXPECT_EQ(put.value, input::put_stored);
        // The backend's identity equals the slot number because the effects are made in slot order
        // on a freshly opened pad.
        EXPECT_EQ(put.identity, k);
        EXPECT_EQ(put.description.kind, kinds[k]) << k;
        EXPECT_EQ(put.description.playing, 0u);
    }
    // The reset values: the landing shake lasts 500 ms at 10 Hz fading out, the jolt 250 ms, the
    // road push 200 ms fading out; the spring and damper hold on for ever.
    const auto& shake = calls[4].description;
    // For a sine, values[0] is the magnitude and values[3] the period in microseconds, so 100000
    // is 10 Hz. The magnitude stays 0 until a command sets it.
    EXPECT_EQ(shake.values, (std::vector<std::int32_t>{0, 0, 0, 100000}));
    EXPECT_EQ(shake.duration, 500000u);
    // The fade time equals the whole duration, so the shake weakens from its first moment.
    EXPECT_EQ(shake.envelope, (input::EffectEnvelope{1, 0, 0, 0, 500000}));
    EXPECT_EQ(calls[5].description.duration, 250000u);
    EXPECT_EQ(calls[5].description.envelope.present, 0u);
    EXPECT_EQ(calls[7].description.envelope.fade_time, 200000u);
    // Spring and damper differ only in values[1] and values[2], their two coefficients: the spring
    // starts at full force, while the damper does nothing until a set command raises them.
    EXPECT_EQ(calls[2].description.values, (std::vector<std::int32_t>{0, 10000, 10000, 10000, 10000, 0}));
    EXPECT_EQ(calls[6].description.values, (std::vector<std::int32_t>{0, 0, 0, 10000, 10000, 0}));
    EXPECT_EQ(calls[2].description.duration, input::infinite_duration);
    EXPECT_EQ(rig.player.force_feedback_on, 1);
}

TEST(Effects, StrengthZeroLeavesTheAutocentreOnAndMakesNone) {
    EffectsRig rig(0);
    ASSERT_TRUE(rig.acquire().ok());
    // The single call carries 1, autocentre on, where an acquire that makes effects sends 0. No
    // gain is sent either, yet the acquire itself succeeds.
    EXPECT_EQ(rig.pads->take_calls(), (std::vector<EffectCall>{{EffectCall::Kind::Autocentre, 0, 0, {}, 1}}));
    EXPECT_FALSE(rig.player.effects[0].effect.has_value());
    EXPECT_EQ(rig.player.force_feedback_on, 0);
}

TEST(Effects, AHighSensitivityLeavesTheRoadPushUnmade) {
    EffectsRig rig;
    // The level is read while the effects are made, so it must be set before the acquire. Only
    // slot 5 is left out, and slot 4 is still there.
    rig.player.sensitivity_level = 2;
    ASSERT_TRUE(rig.acquire().ok());
    EXPECT_TRUE(rig.player.effects[4].effect.has_value());
    EXPECT_FALSE(rig.player.effects[5].effect.has_value());
}

TEST(Effects, TheVibrationBlendsItsRowAndRefusesWhatTheOriginalCouldNotDo) {
    EffectsRig rig;
    ASSERT_TRUE(rig.acquire().ok());
    // take_calls hands over the recorded calls and empties the record. Without this the acquire's
    // eight calls would be counted with the first request's.
    rig.pads->take_calls();
    struct Case {
        std::int32_t row, blend;
        std::int32_t magnitude, period;
        const char* error;
    };
    // A blend of 256 is the full weight and 128 half. The magnitude is strength * 10000 / 256,
    // fraction dropped: 100 gives 3906 and 24 gives 937. The period is 1000000 divided by the
    // frequency: 15 Hz gives 66666 and 32.5 Hz gives 30769.
    const Case cases[] = {
        {8, 0, 0, 25000, nullptr},
        {4, 256, 3906, 66666, nullptr},    // 100 at 15 Hz
        {0, 128, 937, 30769, nullptr},     // halfway: 24 at 32.5 Hz
        {10, -22, 0, 0, "a blend of 0 (the original's idiv traps)"},
        {14, 0, 0, 0, "a row past the effect's table"},
        {-1, 0, 0, 0, "a row past the effect's table"},
    };
    for (const Case& c : cases) {
        const Status done = rig.request(1, input::effects::operation::set, c.row, c.blend);
        if (c.error) {
            EXPECT_EQ(done.error().text, c.error) << c.row;
            // A refusal must come before anything reaches the pad, so the effect keeps its last
            // description.
            EXPECT_TRUE(rig.pads->take_calls().empty());
            continue;
        }
        ASSERT_TRUE(done.ok());
        const std::vector<EffectCall> calls = rig.pads->take_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].value, input::put_stored);  // updated, not started
        EXPECT_EQ(calls[0].description.values[0], c.magnitude) << c.row;
        EXPECT_EQ(calls[0].description.values[3], c.period) << c.row;
    }
}

TEST(Effects, CommandWordsCarryTheirOperationAndTwoSignedValues) {
    EXPECT_FALSE(input::effects::decode(0).has_value());
    EXPECT_FALSE(input::effects::decode(0x00000105).has_value());
    // The low byte 03 is the operation and the next twelve bits are a, sign-extended, which makes
    // FFF -1.
    const auto word = input::effects::decode(0x00FFF03);  // set, a = 0xFFF
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(word->operation, input::effects::operation::set);
    EXPECT_EQ(word->a, -1);
    // The negative a beside it checks that its sign bits do not spill into b when the word is
    // packed.
    EXPECT_EQ(input::effects::decode(input::effects::encode(2, -256, 300))->b, 300);

    // a = -1 gives g = -10000 >> 8 = -40 on both damper coefficients.
    EffectsRig rig;
    ASSERT_TRUE(rig.acquire().ok());
    rig.pads->take_calls();
    ASSERT_TRUE(rig.request(4, word->operation, word->a, word->b).ok());
    const std::vector<EffectCall> calls = rig.pads->take_calls();
    ASSERT_EQ(calls.size(), 1u);
    // -10000 / 256 is -39.06. The shift rounds down to -40, where a division would cut to -39.
    EXPECT_EQ(calls[0].description.values[1], -40);
    EXPECT_EQ(calls[0].description.values[2], -40);
}

TEST(Effects, TheInputThreadCarriesOutTheWordsOfSlotsThatHoldAnEffect) {
    EffectsRig rig;
    ASSERT_TRUE(rig.acquire().ok());
    rig.pads->take_calls();
    // A jolt of full strength starts at once; the spring starts with the start request.
    rig.player.effect_commands[3] = input::effects::encode(2, 256, 0);
    rig.player.effect_commands[0] = input::effects::encode(1, 0, 0);
    rig.player.effect_commands[2] = 0x105;  // ignored, and taken
    // The words were stored for slots 3, 0 and 2, but the pass goes through the slots in ascending
    // order, so slot 0's call comes first below.
    ASSERT_TRUE(input::device_command(rig.store, {}).ok());
    const std::vector<EffectCall> calls = rig.pads->take_calls();
    // Slot 2's word does not decode and causes no call and no error.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].identity, 0u);
    EXPECT_EQ(calls[0].value, input::put_started);
    EXPECT_EQ(calls[1].identity, 3u);
    EXPECT_EQ(calls[1].value, input::put_started);
    // An a of 256 is full strength, 256 * 10000 / 256 = 10000.
    EXPECT_EQ(calls[1].description.values, (std::vector<std::int32_t>{10000}));
    EXPECT_EQ(calls[1].description.playing, 1u);
    // Each word is set back to 0 when taken, whether it was carried out or ignored, so the next
    // pass does not repeat it.
    for (const auto& word : rig.player.effect_commands) EXPECT_EQ(word.load(), 0u);

    // A stop leaves the description stored, not playing.
    ASSERT_TRUE(rig.request(3, input::effects::operation::stop, 0, 0).ok());
    const std::vector<EffectCall> stopped = rig.pads->take_calls();
    ASSERT_EQ(stopped.size(), 1u);
    // Stopping is a put without the start, not a removal, so the slot still holds its effect.
    EXPECT_EQ(stopped[0].value, input::put_stored);
    EXPECT_EQ(stopped[0].description.playing, 0u);
}

TEST(Effects, ReleaseStopsThenRemovesAllSixAndAReacquireMakesThemAgain) {
    EffectsRig rig;
    ASSERT_TRUE(rig.acquire().ok());
    rig.pads->take_calls();
    {
        // The inner scope drops the lock before rig.acquire() below takes it again.
        std::lock_guard guard(rig.player.lock);
        ASSERT_TRUE(input::store::release_player(rig.store, rig.player).ok());
    }
    const std::vector<EffectCall> calls = rig.pads->take_calls();
    // One autocentre call and a put and a remove for each of six slots make 1 + 2 * 6 = 13. Slot k
    // has calls 1 + 2k and 2 + 2k, so slot 5 ends at index 12.
    ASSERT_EQ(calls.size(), 13u);
    EXPECT_EQ(calls[0], (EffectCall{EffectCall::Kind::Autocentre, 0, 0, {}, 1}));
    for (std::uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(calls[1 + 2 * k].kind, EffectCall::Kind::Put);
        // The put comes first so that an effect still playing is halted before it is removed.
        EXPECT_EQ(calls[1 + 2 * k].value, input::put_stored);
        EXPECT_EQ(calls[2 + 2 * k], (EffectCall{EffectCall::Kind::Remove, 0, k, {}, 0}));
    }
    EXPECT_EQ(rig.player.force_feedback_on, 0);
    // The next race's acquire opens the pad afresh and makes all six again.
    ASSERT_TRUE(rig.acquire().ok());
    const std::vector<EffectCall> again = rig.pads->take_calls();
    // The same eight calls as on a first acquire, with identities counted from 0 again, show that
    // nothing of the released effects lingers.
    ASSERT_EQ(again.size(), 8u);
    EXPECT_EQ(again[2].identity, 0u);
    EXPECT_TRUE(rig.player.effects[5].effect.has_value());
}

TEST(Effects, APadWithoutForceFeedbackInAFlaggedEntryIsRefused) {
    EffectsRig rig(100, 0);
    {
        std::lock_guard guard(rig.store.table_lock);
        // The entry was made from a pad without force feedback, and setting its flag by hand makes
        // table and device disagree. The acquire goes by the entry, tries to make effects, and
        // passes the refusal on as its own error.
        rig.store.table.entries[0].force_feedback = 1;
    }
    EXPECT_EQ(rig.acquire().error().text, "a force-feedback effect on a pad without force feedback");
}

}  // namespace
}  // namespace zelk
