/*
 * Picks one sample for a set of menu event flags by a table scan and sends it to the audio queue,
 * spaced by a time that the caller keeps.
 */
#include "sound/menu_sound.hpp"

#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::sound {
namespace {

struct Row {
    std::uint32_t flag;
    std::int16_t sample;
    std::uint32_t group;
};
// Row order is the priority: flags 0x11 give sample 355, because 0x10 stands before 0x01.
constexpr Row rows[] = {{0x80, 228, 0}, {0x10, 355, 1}, {0x20, 407, 1},  {0x40, 459, 1}, {0x100, 460, 2},
                        {0x08, 458, 2}, {0x02, 456, 2}, {0x04, 457, 2}, {0x01, 455, 2}};

}  // namespace

MenuSound menu_sound_of(std::uint32_t flags) {
    for (const Row& row : rows)
        if (flags & row.flag) return {row.sample, row.group};
    return {};
}

void play_menu_sound(audio::AudioShared& shared, std::int32_t& next_time, std::uint32_t now, std::uint32_t flags) {
    if (flags == 0) return;
    // The signed difference keeps the order right when the 32-bit clock wraps.
    if (static_cast<std::int32_t>(now - static_cast<std::uint32_t>(next_time)) < 0) return;
    const MenuSound sound = menu_sound_of(flags);
    next_time = static_cast<std::int32_t>(now + menu_sound_gap_ms);
    if (sound.sample < 0) return;
    const std::int32_t volume = shared.group_volumes[sound.group].load();
    if (shared.device.race_sounds_held.load() != 0) return;
    audio::send_audio_command(shared, audio::play_sample(sound.sample, volume));
}

}  // namespace zelk::sound
