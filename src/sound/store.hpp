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
    std::function<std::uint32_t()> now;  // the game clock; none reads as 0
};

// Tune 2 at full volume; tunes 3, 4, 6 and 7 at the music volume, each with its next tune.
// Used by: nothing (tune 2: "the volume is fixed at 64"; the tunes' table names no step that plays it).
void play_tune2(StoreContext& context);
void play_tune3(StoreContext& context);
void play_tune4(StoreContext& context);
void play_tune6(StoreContext& context);
void play_tune7(StoreContext& context);
// Sets the playing tune's volume; sends nothing when the tune already has it.
void set_tune_volume(StoreContext& context, std::int32_t volume);

// Runs the replay viewer's return to the menus, and only when it succeeds starts tune 4.
Status return_to_menu_tune(StoreContext& context, const std::function<Status()>& viewer_return);

// A volume item of the menus: its value, how its new level is heard, its menu sound flags and
// its direction.
struct VolumeItem {
    std::function<std::int32_t()> get;
    std::function<void(std::int32_t)> set;
    std::uint32_t preview = 0;  // 0 the menu music, 1 speech, else the menu sounds
    std::uint32_t sound_flags = 0;
    bool up = false;
};
inline constexpr std::uint32_t speech_preview_key = 10191;
// Steps the item one up or down within 0..64 and lets the player hear the new level: the menu
// music at it, the speech sample at it, or the item's menu sound at the first menu-sound volume.
// Used by: nothing (the menus' `Volume` action "steps one of the nine volumes through an option
// step", which hears the new level its own way).
void step_volume_item(StoreContext& context, const VolumeItem& item);

}  // namespace zelk::sound::store
