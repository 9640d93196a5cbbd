// The menu's feedback sounds: one sample every 125 ms at most, the first matching row of the
// table, the group's volume, and nothing sent while the race's sounds are held.
#include "sound/menu_sound.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "zelk/core/audio/audio_command.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

struct Menu {
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::int32_t next = 0;
    std::vector<audio::TraceForm> sent() { return test::sent_forms(*shared); }
};

TEST(MenuSound, TheFirstRowOfTheTableWins) {
    const struct {
        std::uint32_t flags;
        std::int16_t sample;
    } cases[] = {{0x81, 228}, {0x0C, 458}, {0x01, 455}, {0x30, 355}, {0x104, 460}, {0x200, -1}};
    for (const auto& c : cases) EXPECT_EQ(menu_sound_of(c.flags).sample, c.sample) << std::hex << c.flags;
}

TEST(MenuSound, OneSoundEvery125Milliseconds) {
    Menu m;
    play_menu_sound(*m.shared, m.next, 1000, 0x01);
    play_menu_sound(*m.shared, m.next, 1124, 0x01);
    EXPECT_EQ(m.sent().size(), 1u) << "124 ms apart: one sound";
    play_menu_sound(*m.shared, m.next, 1125, 0x02);
    const auto sent = m.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], test::play_form(456, 64, 0, -111)) << "the second group's volume at the centre";

    // No row: nothing sent, yet the next 125 ms are blocked; a call without flags changes nothing.
    play_menu_sound(*m.shared, m.next, 2000, 0x200);
    play_menu_sound(*m.shared, m.next, 2100, 0x01);
    play_menu_sound(*m.shared, m.next, 2100, 0);
    EXPECT_TRUE(m.sent().empty());
    EXPECT_EQ(m.next, 2125);
}

TEST(MenuSound, HeldRaceSoundsAndTheSamplesOwnVolume) {
    Menu m;
    m.shared->device.race_sounds_held = 1;
    play_menu_sound(*m.shared, m.next, 1000, 0x80);
    EXPECT_TRUE(m.sent().empty());
    EXPECT_EQ(m.next, 1125) << "the block starts all the same";
    m.shared->device.race_sounds_held = 0;
    m.shared->group_volumes[0] = -111;
    play_menu_sound(*m.shared, m.next, 1125, 0x80);
    const auto sent = m.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], test::play_form(228, -111, 0, -111)) << "-111: the sample's own volume";
}

}  // namespace
}  // namespace zelk::sound
