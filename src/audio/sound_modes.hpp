// The choice of the modes words from the player's sound quality, and the output format a modes
// word asks for.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {

inline constexpr std::uint32_t unknown_channels_code = 0x80A28541u;
inline constexpr std::uint32_t unknown_size_code = 0x80A28542u;

struct OutputFormat {
    std::uint32_t rate = 0, bytes_per_second = 0, channels = 0, block = 0, bits = 0;
    platform_sound::Format platform() const { return {channels, bits, rate}; }
};

// The format of a modes word at a base rate; a Fatal with the channels or sample-size code for a
// field it does not know.
Result<OutputFormat> format_of(std::uint32_t modes, std::uint32_t base_rate);

// With a choice made (the front end's options), the race's modes word from the quality and the
// two switches ("a sound quality past the table" above 3); without one, the quality and switches
// read back from the race's modes word. Any thread.
Status choose_sound_modes(AudioShared& shared);

}  // namespace zelk::audio
