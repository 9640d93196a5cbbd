// The front end's tune routines: each sends its command and waits until the audio thread has
// carried it out, pumping the window's events between waits and giving up once the window is
// being closed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "owners/owners.hpp"
#include "zelk/core/audio/audio_shared.hpp"

namespace zelk::sound::store {

struct StoreContext {
    audio::AudioShared& shared;
    SoundsOwner& sounds;
    const std::atomic<std::uint32_t>& closing;  // the window is being closed
    std::function<void()> follow_window;
};

// Tune 2 at full volume; tunes 3, 4, 6 and 7 at the music volume, each with its next tune.
void play_tune2(StoreContext& context);
void play_tune3(StoreContext& context);
void play_tune4(StoreContext& context);
void play_tune6(StoreContext& context);
void play_tune7(StoreContext& context);
// Sets the playing tune's volume; sends nothing when the tune already has it.
void set_tune_volume(StoreContext& context, std::int32_t volume);

}  // namespace zelk::sound::store
