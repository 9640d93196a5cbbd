// What the audio thread does with the commands that start and load sounds.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "zelk/base/error.hpp"
#include "zelk/core/audio/audio_command.hpp"

namespace zelk::audio {

struct AudioThreadState;

// The first word of each section of the sound sets store (sections 0..9; section 10 has none).
inline constexpr std::array<std::uint32_t, 10> set_section_words = {8, 360, 110, 204, 383, 406, 501, 306, 0, 532};

// Where a sound-set command finds its lists: the sound sets store and the ten-entry sample list.
struct SoundSetSources {
    const std::array<std::uint32_t, 619>* sets_store = nullptr;
    const std::array<std::uint32_t, 10>* ten_list = nullptr;
    const std::atomic<std::uint32_t>* quit = nullptr;  // the list load stops between samples when set
};

// Entry n of the list that starts at an entry of a section of the sound sets store: the word n
// places on, counted on through the sections that follow (section 10's one slot gives 0); none
// past the last slot.
std::optional<std::uint32_t> sets_store_entry(const std::array<std::uint32_t, 619>& store, std::uint32_t section,
                                              std::uint32_t entry, std::uint32_t n);

// PlaySample: starts, changes or stops the sample's voice.
Status play_decision(AudioThreadState& state, const AudioCommand& command);
// SoundSet: loads the samples of a list and prepares their voices, while the quit flag is clear.
Status load_sample_list(AudioThreadState& state, const SoundSetSources& sources, const AudioCommand& command);

}  // namespace zelk::audio
