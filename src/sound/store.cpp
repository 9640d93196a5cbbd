/*
 * Sends tune and speech commands to the audio thread and blocks the caller until they are carried
 * out or the window closes. The tune routines differ in tune number, following tune and volume,
 * and meet in send_and_wait. step_volume_item changes one volume and then plays something by which
 * the new level can be heard.
 */
#include "sound/store.hpp"

#include <algorithm>

#include "owners/access.hpp"
#include "sound/menu_sound.hpp"
#include "sound/requests.hpp"

namespace zelk::sound::store {
namespace {

constexpr std::uint8_t start_mode = 2, volume_mode = 3;

// The wait also ends when the closing flag is set, so a return does not prove that the command was
// carried out.
void send_and_wait(StoreContext& context, const audio::AudioCommand& command) {
    audio::send_audio_command(context.shared, command);
    drain_wait(context.shared, context.closing, context.follow_window);
}

// Read anew at each start, so a changed setting counts from the next tune on.
std::int32_t music_volume(StoreContext& context) {
    return system::owner::read(context.sounds.settings, [](const SoundSettings& s) { return s.music_volume; });
}

// The tunes started at the music volume, with the tune that follows each.
void play_at_music_volume(StoreContext& context, std::uint32_t tune, std::uint32_t next) {
    send_and_wait(context, audio::tune(tune, next, music_volume(context), start_mode));
}

}  // namespace

void play_tune2(StoreContext& context) {
    send_and_wait(context, audio::tune(2, 0, 64, start_mode));
}
void play_tune3(StoreContext& context) {
    play_at_music_volume(context, 3, 3);
}
void play_tune4(StoreContext& context) {
    play_at_music_volume(context, 4, 4);
}
void play_tune6(StoreContext& context) {
    play_at_music_volume(context, 6, 0);
}
// Tune 4 follows this one, while tunes 3 and 4 name themselves as the next.
void play_tune7(StoreContext& context) {
    play_at_music_volume(context, 7, 4);
}

void set_tune_volume(StoreContext& context, std::int32_t volume) {
    std::int32_t present;
    {
        // The lock covers only the copy of the volume. It is released before send_and_wait, so the
        // stream is not held while this thread waits.
        std::lock_guard hold(context.shared.device.tune_stream.lock);
        present = context.shared.device.tune_stream.value.volume;
    }
    if (present == volume) return;
    send_and_wait(context, audio::tune(0, 0, volume, volume_mode));
}

// An empty callback is skipped and the tune starts at once; a failing one returns its error and
// leaves the music alone.
Status return_to_menu_tune(StoreContext& context, const std::function<Status()>& viewer_return) {
    if (viewer_return) ZELK_TRY(viewer_return());
    play_tune4(context);
    return ok();
}

void step_volume_item(StoreContext& context, const VolumeItem& item) {
    const std::int32_t value = item.get ? item.get() : 0;
    // Stepping up at 64 stays at 64 and stepping down at 0 stays at 0. Without a getter the value
    // counts as 0, so up gives 1.
    const std::int32_t level = item.up ? std::min(value + 1, 64) : std::max(value - 1, 0);
    if (item.set) item.set(level);
    switch (item.preview) {
        case 0:
            // Stored as the setting too, so tunes started later use the same level as the one
            // playing now.
            system::owner::write(context.sounds.settings, [level](SoundSettings& s) { s.music_volume = level; });
            set_tune_volume(context, level);
            break;
        case 1:
            send_and_wait(context, audio::stream_sample(speech_preview_key, level, start_mode));
            break;
        default:
            // The level is stored before the menu sound is started, so that the sound can be heard
            // at it. Any preview value above 1 comes here.
            context.shared.group_volumes[1] = level;
            play_menu_sound(context.shared, context.sounds.next_menu_sound_time, context.now ? context.now() : 0,
                            item.sound_flags);
            break;
    }
}

}  // namespace zelk::sound::store
