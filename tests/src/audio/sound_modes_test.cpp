// The choice of the modes words from the player's sound quality, and the output formats.
#include "audio/sound_modes.hpp"

#include <gtest/gtest.h>

namespace zelk::audio {
namespace {

// choose_sound_modes is tested in both directions. With a choice marked as made, it builds the
// race's modes word from quality, channels and software mix; without one, it works those three out
// from the word already there. Either way the applied fields record what was taken. format_of then
// turns such a word and a base rate into an output format.
void choose(AudioShared& shared, std::uint32_t quality, std::uint32_t channels, std::uint32_t software_mix) {
    // The guard ends with this function, so the lock is free again before the test calls
    // choose_sound_modes.
    std::lock_guard hold(shared.device.choice.lock);
    shared.device.choice.quality = quality;
    shared.device.choice.channels = channels;
    shared.device.choice.software_mix = software_mix;
    shared.device.choice.chosen = 1;
}

TEST(SoundModes, AChosenQualityGivesTheRacesModesWord) {
    struct Case {
        std::uint32_t quality, channels, software_mix, race;
    };
    // Quality sets the last three digits: 3 gives 220, 2 gives 221, 1 gives 222 and 0 gives 212.
    // Channels adds 0x400000. Software mix adds 0x2000000 and puts 0x40000 in place of 0x10000, so
    // 2, 1, 1 makes 0x2441221.
    const Case cases[] = {{3, 0, 0, 0x11220},      {2, 0, 0, 0x11221},      {1, 1, 0, 0x411222},
                          {0, 0, 1, 0x2041212},    {2, 1, 1, 0x2441221}};
    for (const Case& c : cases) {
        AudioShared shared;
        choose(shared, c.quality, c.channels, c.software_mix);
        ASSERT_TRUE(choose_sound_modes(shared).ok());
        EXPECT_EQ(shared.device.race_sound_mode.load(), c.race) << c.quality;
        // The menu's word is the same for every case, whatever the player chose.
        EXPECT_EQ(shared.device.menu_sound_mode.load(), 0x11221u);
        EXPECT_EQ(shared.device.choice.applied_quality, c.quality);
        EXPECT_EQ(shared.device.choice.applied_software_mix, c.software_mix);
    }
}

TEST(SoundModes, WithoutAChoiceTheQualityIsReadBackFromTheRacesWord) {
    struct Case {
        std::uint32_t race, quality, channels, software_mix;
    };
    // The last word ends in 205, which none of the four qualities gives, and is read as quality 3.
    const Case cases[] = {{0x11221, 2, 0, 0}, {0x11212, 0, 0, 0}, {0x411222, 1, 1, 0},
                          {0x2041220, 3, 0, 1}, {0x11205, 3, 0, 0}};
    for (const Case& c : cases) {
        AudioShared shared;
        shared.device.race_sound_mode = c.race;
        ASSERT_TRUE(choose_sound_modes(shared).ok());
        const SoundModeChoice& choice = shared.device.choice;
        EXPECT_EQ(choice.quality, c.quality) << std::hex << c.race;
        EXPECT_EQ(choice.applied_channels, c.channels) << std::hex << c.race;
        EXPECT_EQ(choice.applied_software_mix, c.software_mix) << std::hex << c.race;
        EXPECT_EQ(choice.chosen, 1);
        EXPECT_EQ(shared.device.race_sound_mode.load(), c.race);  // the words stay
    }
}

TEST(SoundModes, AQualityPastTheTableChangesNothing) {
    AudioShared shared;
    shared.device.race_sound_mode = 0x11220;
    // Qualities run from 0 to 3, so 4 is the first one refused.
    choose(shared, 4, 0, 0);
    const Status chosen = choose_sound_modes(shared);
    ASSERT_FALSE(chosen.ok());
    EXPECT_EQ(chosen.error().text, "a sound quality past the table");
    EXPECT_EQ(shared.device.race_sound_mode.load(), 0x11220u);
    EXPECT_EQ(shared.device.menu_sound_mode.load(), 0u);
    // Still the value a new AudioShared starts with: neither the refused 4 nor the 3 that 0x11220
    // stands for was stored.
    EXPECT_EQ(shared.device.choice.applied_quality, 2u);
}

TEST(SoundModes, AFormatComesFromTheWordAndTheBaseRate) {
    const auto standard = format_of(0x11221, 44100);
    ASSERT_TRUE(standard.ok());
    EXPECT_EQ(standard->rate, 22050u);
    EXPECT_EQ(standard->block, 4u);
    EXPECT_EQ(standard->bytes_per_second, 88200u);
    // The last three digits are channels, sample size and rate shift: 112 is one channel, 8 bits
    // and 44,100 >> 2 = 11,025 Hz.
    const auto mono = format_of(0x1112, 44100);
    ASSERT_TRUE(mono.ok());
    EXPECT_EQ(mono->channels, 1u);
    EXPECT_EQ(mono->bits, 8u);
    EXPECT_EQ(mono->rate, 11025u);
    // A 3 in the channels digit and a 3 in the size digit fail with different codes, so a caller
    // can tell which was wrong.
    EXPECT_EQ(format_of(0x11321, 44100).error().code, unknown_channels_code);
    EXPECT_EQ(format_of(0x11231, 44100).error().code, unknown_size_code);
}

}  // namespace
}  // namespace zelk::audio
