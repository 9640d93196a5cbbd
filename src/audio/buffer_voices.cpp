/*
 * Drives voices that each play through a sound buffer of their own. The pass copies the playing
 * and stopping lists and checks them before changing anything, then walks the playing list itself,
 * because voices leave it on the way. Marks set on a voice since the last pass are turned into
 * buffer operations here, and a voice found ended goes to the stopping list. The stray check only
 * reads the voices and lists; its memory between calls is one process-wide set, used under a lock.
 */
#include "audio/buffer_voices.hpp"

#include <mutex>
#include <set>

#include <fmt/format.h>

#include "audio/thread_state.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;

// The voices reported stray and not since found on a list, under the report lock.
std::mutex& stray_report_lock() {
    static std::mutex lock;
    return lock;
}
std::set<std::uint32_t>& reported_strays() {
    static std::set<std::uint32_t> reported;
    return reported;
}

Status check_lists(AudioThreadState& state, const std::vector<std::uint32_t>& playing,
                   const std::vector<std::uint32_t>& stopping) {
    for (std::uint32_t id : playing) {
        const Voice& voice = voice_at(state, id);
        if (voice.kind != SoundKind::Looping && (voice.channel == 0 || voice.buffer == 0)) {
            return Error::bad_input("a playing voice without its channel or buffer");
        }
        // A looping voice may be on the list without a buffer; its volume and pan are then not
        // checked, as the pass sends nothing for it.
        const bool marked = (voice.changed || voice.restart) && (voice.kind != SoundKind::Looping || voice.buffer != 0);
        // The limit is on the product: scale 64 with volume 64 gives 4096 and passes, 64 with 65
        // gives 4160 and is refused.
        if (marked && (voice.volume_scale * voice.volume >= 4160 || voice.pan < -64 || voice.pan > 64)) {
            return Error::bad_input("a volume or pan past the volume table");
        }
    }
    for (std::uint32_t id : stopping) {
        const Voice& voice = voice_at(state, id);
        if (voice.state == VoiceState::Sounding && voice.buffer == 0) return Error::bad_input("a voice to stop without its buffer");
    }
    return ok();
}

}  // namespace

Status buffer_voices_pass(AudioThreadState& state) {
    VoicePool& pool = state.pool;
    const std::vector<std::uint32_t> playing = ZELK_TRY(list_voices(state, pool.playing));
    const std::vector<std::uint32_t> stopping = ZELK_TRY(list_voices(state, pool.stopping));
    ZELK_TRY(check_lists(state, playing, stopping));
    ZELK_TRY(free_stopping_voices(state));
    std::uint32_t before = 0;
    // The count ends the walk even if the links form a ring.
    for (std::uint32_t id = pool.playing, walked = 0; id != 0 && walked <= VOICES; ++walked) {
        Voice& voice = voice_at(state, id);
        // Read before stop_voice can relink this voice into the other list.
        const std::uint32_t next = voice.next;
        if (voice.buffer != 0 && (voice.any_mark())) {
            // Rate, volume and pan go first, so a new voice is not heard with old figures. A
            // restart of a sounding voice only rewinds it; Play is for one not yet sounding.
            if (voice.rate_changed) ZELK_TRY(voice_buffer_op(voice, BufferOp::Rate));
            if (voice.volume_changed) ZELK_TRY(voice_buffer_op(voice, BufferOp::Volume));
            if (voice.pan_changed) ZELK_TRY(voice_buffer_op(voice, BufferOp::Pan));
            if (voice.restart || voice.state != VoiceState::Sounding) ZELK_TRY(voice_buffer_op(voice, BufferOp::Rewind));
            if (voice.state != VoiceState::Sounding) {
                ZELK_TRY(voice_buffer_op(voice, BufferOp::Play));
                voice.state = VoiceState::Sounding;
            }
            voice.clear_marks();
        }
        bool stopped = false;
        if (voice.kind != SoundKind::Looping) {
            if (voice.buffer == 0) return Error::bad_input("a voice without its buffer");
            if (!ps::is_playing(voice.buffer)) {
                stop_voice(state, id, before);
                state.device.busy_channels.store(state.device.busy_channels.load() - 1);
                stopped = true;
            }
        }
        // After a stop the predecessor stays: in 3, 7, 9 with 7 stopped, 9's predecessor is 3.
        if (!stopped) before = id;
        id = next;
    }
    return free_stopping_voices(state);
}

void stray_voice_check(AudioThreadState& state) {
    const auto playing = voice_list_set(state, state.pool.playing);
    const auto stopping = voice_list_set(state, state.pool.stopping);
    const std::uint32_t created = std::min(state.device.voices_created.load(), VOICES);
    std::lock_guard hold(stray_report_lock());
    std::set<std::uint32_t> found;
    for (std::uint32_t id = 1; id <= created; ++id) {
        const Voice& voice = voice_at(state, id);
        if (voice.stray_mark != 0 || voice.buffer == 0 || playing.count(id) != 0 || stopping.count(id) != 0) continue;
        if (!ps::is_playing(voice.buffer)) continue;
        // Known strays are noted too, since this set replaces the reported one below. With 4
        // reported and 4 and 9 now stray, only 9 is logged; once 4 is no longer stray it is
        // forgotten, and would be logged anew.
        found.insert(id);
        if (!reported_strays().insert(id).second) continue;
        logfile::write_program_line(fmt::format(
            "audio: stray voice {} (sound {:#x}, kind {}, state {}, channel {:#x}, next {:#x}, volume {:#x}, priority {}) "
            "plays on neither list; the playing list holds {}, the stopping list {}",
            id - 1, static_cast<std::uint32_t>(voice.sound), sound_kind_name(voice.kind), voice_state_name(voice.state),
            voice.channel, voice.next, voice.volume, voice.priority, playing.size(), stopping.size()));
    }
    reported_strays() = std::move(found);
}

}  // namespace zelk::audio
