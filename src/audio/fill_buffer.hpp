// Preparing one voice of the pool for a sample, once, when a sound-set command loads it: the
// voice record from the sample's row and data, the data made ready for the output format in a
// block of the voice's own, and in own-buffer mode a platform buffer filled with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::audio {

struct AudioThreadState;

// With a shared voice (0: none) the voice plays that voice's data and reads no file.
Status fill_buffer(AudioThreadState& state, std::size_t sample, std::uint32_t voice, std::uint32_t shared_voice);

}  // namespace zelk::audio
