// The sample data the voices play: blocks of prepared sample bytes, shared by every voice of one
// sound, and the facts about each sample that the audio thread publishes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zelk::audio {

struct AudioThreadState;

using SampleBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Empties the sample data store, letting go of every voice's data block.
void empty_sample_data(AudioThreadState& state);
// Clears every sample's published facts.
void clear_sample_facts(AudioThreadState& state);

}  // namespace zelk::audio
