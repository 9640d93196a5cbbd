/*
 * Translates between a modes word, whose bit fields hold sample rate, sample size, channels and
 * mixing switches, and the values the rest of the audio code works with. One direction splits a
 * word into an output format. The other settles the race's word against the player's quality and
 * two switches: a choice already made builds a new word, otherwise the current word is read back
 * into a choice. Both paths meet at the end, where the settled values are stored as chosen and
 * applied.
 */
#include "audio/sound_modes.hpp"

#include <fmt/format.h>

#include "logfile/game_log.hpp"

namespace zelk::audio {

Result<OutputFormat> format_of(std::uint32_t word, std::uint32_t base_rate) {
    OutputFormat format;
    switch (word & modes::channels_mask) {
        case modes::mono:
            format.channels = 1;
            break;
        case modes::stereo:
            format.channels = 2;
            break;
        default:
            return Error::fatal(unknown_channels_code, "");
    }
    switch (word & modes::size_mask) {
        case modes::size_8:
            format.bits = 8;
            break;
        case modes::size_16:
            format.bits = 16;
            break;
        default:
            return Error::fatal(unknown_size_code, "");
    }
    format.rate = base_rate >> (word & modes::rate_shift_mask);
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame, so a rate of 22050 makes 88200 bytes a
    // second.
    format.block = format.channels * format.bits / 8;
    format.bytes_per_second = format.rate * format.block;
    return format;
}

namespace {

// The quality a race's modes word stands for, by its low byte less 0x12.
std::uint32_t quality_of(std::uint32_t word) {
    // A low byte under 0x12 wraps to a huge unsigned index and falls through to 3, like every
    // other unlisted value; 0x21 gives 15 and so quality 2.
    const std::uint32_t index = (word & 0xFF) - 0x12;
    if (index == 0) return 0;
    if (index == 15) return 2;
    if (index == 16) return 1;
    return 3;
}

std::string hex_word(std::uint32_t word) {
    return fmt::format("{:08X}", word);
}

}  // namespace

Status choose_sound_modes(AudioShared& shared) {
    SoundDeviceState& device = shared.device;
    SoundModeChoice& choice = device.choice;
    std::uint32_t quality, channels, software_mix;
    bool chosen;
    {
        // The lock covers only the copying, so the logging and the mode stores below run without
        // it.
        std::lock_guard hold(choice.lock);
        quality = choice.quality;
        channels = choice.channels;
        software_mix = choice.software_mix;
        chosen = choice.chosen != 0;
    }
    if (chosen) {
        if (quality >= quality_words.size()) return Error::bad_input("a sound quality past the table");
        std::uint32_t word = quality_words[quality];
        if (channels != 0) word += modes::sixteen_channels;
        if (software_mix != 0) word += modes::invert_right | modes::software_mix;
        // A default goes in only where the whole four-bit field is still zero, so the addition
        // cannot carry into a neighbouring field.
        if ((word & 0xF0000) == 0) word += modes::own_buffers;
        if ((word & 0xF000) == 0) word += modes::device;
        logfile::write_line("AUD: New modes", false, 2);
        logfile::write_line(hex_word(modes::standard), false, 2);
        logfile::write_line(hex_word(word), true, 2);
        device.menu_sound_mode.store(modes::standard);
        device.race_sound_mode.store(word);
    } else {
        const std::uint32_t word = device.race_sound_mode.load();
        quality = quality_of(word);
        channels = word >> 22 & 1;
        software_mix = word >> 25 & 1;
    }
    std::lock_guard hold(choice.lock);
    choice.quality = quality;
    choice.channels = channels;
    choice.software_mix = software_mix;
    choice.applied_quality = quality;
    choice.applied_channels = channels;
    choice.applied_software_mix = software_mix;
    // Set after a read-back too, so the next call builds the word from these values.
    choice.chosen = 1;
    return ok();
}

}  // namespace zelk::audio
