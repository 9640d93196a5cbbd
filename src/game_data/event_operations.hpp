// Three small operations the event flow runs between its pages: waiting until the sound queue is
// quiet, showing one frame, and the device kind of a controller number for the screens and the
// controller pages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "input/store.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::event_operations {

inline constexpr std::uint32_t drain_slice_ns = 10'000'000;

// Stops the streamed speech, sends the sync mark and waits in slices of 10 ms until the audio
// thread has carried out the queue, pumping the window after each slice. True when the window's
// quit flag ended the wait.
bool quiet_wait(audio::AudioShared& audio, shell::LoopHandles& handles);

// Pumps the window once; unless the quit flag is then set, shows the frame when the screen can
// be locked. True when the quit flag is set.
// Used by: nothing (the event operations are "Used by: nothing"; the flows' 81 step kinds carry no
// show-a-frame operation).
bool show_one_frame(shell::LoopHandles& handles);

// A controller's device: its kind byte (which picks its control profile and picture set) and the
// device record's word beside it. No controller is kind 255 with word 0.
struct ControllerKind {
    std::uint8_t kind = 255;
    std::uint32_t word = 0;
    friend bool operator==(const ControllerKind&, const ControllerKind&) = default;
};

// The players store's identity lookup of a controller number (1-based): none when the number is
// past the list, its slot is empty or its device is gone.
using ControllerLookup = std::function<std::optional<ControllerKind>(std::uint32_t number)>;

// The device kind of controller n; 0 (the keyboard) is no controller and is not looked up.
ControllerKind controller_kind(std::uint32_t number, const ControllerLookup& identity);

// The lookup through the players store's controller identities over the input store: the
// device's kind byte and the low word of its first device key.
ControllerLookup identity_lookup(input::InputStore& store);

}  // namespace zelk::event_operations
