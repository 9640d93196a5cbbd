// The sound device: opening it through the platform sound layer, the primary buffer, the output
// of the software mix, and reopening the device with a new modes word. Audio thread only.
#pragma once

#include <atomic>
#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::audio {

struct AudioThreadState;

// Opens the device; gives whether it opened ("AUD: open failed: " and the reason when not). The
// audible test is the window's focus word.
Result<bool> open_sound(AudioThreadState& state, const std::atomic<std::uint32_t>& window_focus);
// The primary buffer's handle (0 without a device), with the output format of the flags word.
Result<std::uint32_t> set_up_primary_buffer(AudioThreadState& state);
Status set_up_output(AudioThreadState& state, std::uint32_t flags);
Status reset_output(AudioThreadState& state, std::uint32_t flags);
void release_primary_buffer(AudioThreadState& state);
// The handler of ReopenSound, and the thread's opening for good.
Status reopen_sound(AudioThreadState& state, const std::atomic<std::uint32_t>& window_focus, std::uint32_t modes);

// Set when the device was reopened; the window events take it.
std::atomic<std::uint8_t>& sound_reopened();

}  // namespace zelk::audio
