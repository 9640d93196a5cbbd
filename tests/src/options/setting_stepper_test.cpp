// The menus' setting stepper over the Volume, OptionSwitch and StageCounter descriptions: each
// value stepped by its rule and applied as its description says, over a queue no audio thread
// takes.
#include "game_data/setting_stepper.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "zelk/core/audio/audio_command.hpp"
#include "zelk/test/audio_queue.hpp"

namespace zelk::player_settings {
namespace {

class SettingStepper : public ::testing::Test {
  protected:
    std::vector<audio::TraceForm> sent() {
        std::vector<audio::TraceForm> forms;
        for (const auto& command : test::taken_commands(*shared)) forms.push_back(audio::command_trace_form(command));
        return forms;
    }
    SettingPlace place() {
        return {[this] { return value; }, [this](std::uint32_t v) { value = v; }, [this] { return second; },
                [this](std::uint32_t v) { second = v; }};
    }
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::unique_ptr<SoundsOwner> sounds = std::make_unique<SoundsOwner>();
    std::atomic<std::uint32_t> closing{1};  // no wait for an audio thread that is not there
    std::uint32_t clock = 1000;  // moved on between menu sounds, which a quick repeat would skip
    sound::store::StoreContext context{*shared, *sounds, closing, [] {}, [this] { return clock; }};
    std::uint32_t value = 0, second = 0;
};

TEST_F(SettingStepper, VolumesStepWithinTheirRangeAndAreAppliedByTheirKind) {
    struct Case {
        VolumeKind kind;
        std::uint32_t before;
        bool up;
        std::uint32_t after, second;
        std::size_t commands;
    } cases[] = {
        {VolumeKind::General, 30, true, 31, 0, 1},     // the master-volume command
        {VolumeKind::General, 0, false, 0, 0, 1},
        {VolumeKind::MenuMusic, 64, true, 64, 0, 0},   // the tune already has it: nothing sent
        {VolumeKind::MenuMusic, 40, false, 39, 0, 2},  // the tune's volume, then the wait's mark
        {VolumeKind::RaceMusic, 10, false, 9, 9, 0},   // its second word follows
        {VolumeKind::MenuVoices, 63, true, 64, 0, 2},  // the speech sample, then the wait's mark
        {VolumeKind::Engine, 5, true, 6, 0, 1},        // a menu sound
        {VolumeKind::Film, 64, true, 64, 0, 0},
        {VolumeKind::Film, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        clock += 1000;
        value = c.before;
        second = 0;
        EXPECT_EQ(step_volume_setting(context, c.kind, c.up, place()), c.after);
        EXPECT_EQ(value, c.after);
        EXPECT_EQ(second, c.second);
        const auto forms = sent();
        EXPECT_EQ(forms.size(), c.commands) << static_cast<int>(c.kind) << " from " << c.before;
        if (c.kind == VolumeKind::General)
            EXPECT_EQ(forms, (std::vector{audio::command_trace_form(audio::master_volume(static_cast<std::int32_t>(c.after)))}));
    }
    EXPECT_EQ(sounds->settings.value.music_volume, 39);  // the menu music's new volume is in force
}

// The menu sound a volume plays comes by its flags: the co-driver voice's differ up and down,
// the engine's do not, and the two effects volumes have sounds of their own.
TEST_F(SettingStepper, EachVolumesMenuSoundComesByItsFlags) {
    const auto sample_of = [&](VolumeKind kind, bool up) {
        value = 20;
        clock += 1000;
        step_volume_setting(context, kind, up, place());
        const auto forms = sent();
        EXPECT_EQ(forms.size(), 1u) << static_cast<int>(kind);
        return forms.empty() ? 0u : forms[0][1];
    };
    EXPECT_NE(sample_of(VolumeKind::CodriverVoice, true), sample_of(VolumeKind::CodriverVoice, false));
    EXPECT_EQ(sample_of(VolumeKind::Engine, true), sample_of(VolumeKind::Engine, false));
    EXPECT_NE(sample_of(VolumeKind::RaceEffects, true), sample_of(VolumeKind::MenuEffects, true));
    EXPECT_NE(sample_of(VolumeKind::Engine, true), sample_of(VolumeKind::CodriverVoice, true));
}

TEST_F(SettingStepper, SwitchesChangeTheirPairAndCountersWrap) {
    struct Case {
        OptionSwitch which;
        std::uint32_t first, second;
        std::uint32_t after_first, after_second;
        std::vector<SwitchRule> switched;
    } cases[] = {
        {OptionSwitch::RaceMusicOn, 0, 7, 1, 7, {}},
        {OptionSwitch::Mipmapping, 0, 1, 1, 0, {}},
        {OptionSwitch::ScreenModeCard, 1, 1, 0, 0, {SwitchRule::FlipBothRebuild}},
        {OptionSwitch::LensFlare, 1, 1, 0, 0, {}},
        {OptionSwitch::Headlights, 0, 0, 1, 1, {}},
        {OptionSwitch::Dolby, 2, 5, 0, 5, {SwitchRule::FlipAndApply}},
        {OptionSwitch::SoundInBackground, 0, 3, 1, 3, {}},
    };
    for (const Case& c : cases) {
        value = c.first;
        second = c.second;
        std::vector<SwitchRule> switched;
        EXPECT_EQ(step_switch_setting(c.which, place(), [&](SwitchRule rule) { switched.push_back(rule); }),
                  c.after_first);
        EXPECT_EQ(value, c.after_first) << static_cast<int>(c.which);
        EXPECT_EQ(second, c.after_second) << static_cast<int>(c.which);
        EXPECT_EQ(switched, c.switched) << static_cast<int>(c.which);
    }

    value = 6;
    EXPECT_EQ(step_counter_setting(1, true, place()), 1u);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(step_counter_setting(0, false, place()), 0u);
}

}  // namespace
}  // namespace zelk::player_settings
