// Any bytes as a WAV file, played as the audio thread plays it: loaded into the sample memory as
// a sample of the table and played on a voice through the software mix, and read by the speech
// and tune streams, each run for a few turns of the thread. A file that cannot be used leaves the
// sample silent and the stream stopped, never a fault.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "../support/work_folder.hpp"
#include "audio/audio_thread.hpp"
#include "audio/device.hpp"
#include "audio/mixer.hpp"
#include "audio/sample_data.hpp"
#include "audio/sample_table.hpp"
#include "audio/streams.hpp"
#include "audio/thread_state.hpp"
#include "audio/voices.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "files/paths/resolve_path.hpp"
#include "owners/owners.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace {

namespace audio = zelk::audio;
namespace ps = zelk::platform_sound;

constexpr std::size_t move_sample = 455;      // one sample of the table; any would do
constexpr std::uint32_t tune = 23;            // files\music\23.wav
constexpr std::uint32_t software_mix = 0x2041221;  // 16-bit stereo at 22,050 Hz, mixed by the thread
constexpr int turns = 3;

struct SampleFolder {
    zelk::fuzz::WorkFolder folder;
    std::unique_ptr<zelk::AudioOwner> shared = std::make_unique<zelk::AudioOwner>();
    std::unique_ptr<zelk::SystemOwner> system = std::make_unique<zelk::SystemOwner>();
    std::unique_ptr<zelk::SoundsOwner> sounds = std::make_unique<zelk::SoundsOwner>();
    std::unique_ptr<audio::AudioThreadState> state;
    std::string sample, speech, music;  // where the files lie below the folder

    SampleFolder() {
        using namespace zelk;
        install::reset_directories();
        if (!install::set_folder(0, folder.path().string() + "/").ok()) std::abort();
        if (!install::set_folder(1, "english\\").ok()) std::abort();
        install::set_install_mode(0);
        for (std::size_t i = 0; i < audio::sample_count; ++i)
            shared->name_keys[i] = audio::sample_records_table()[audio::record_of_sample(i)].name_key;
        shared->names_store = audio::names_store_bytes();
        state = std::make_unique<audio::AudioThreadState>(*shared);
        if (!audio::replace_sample_memory(*state, 0, 1 << 20).ok()) std::abort();
        shared->device.flags = software_mix;
        state->device_opened = true;
        state->pool.channel_limit = 8;
        if (!audio::set_up_output(*state, software_mix).ok()) std::abort();
        if (ps::play(state->output_buffer, true) != ps::Code::Done) std::abort();
        sample = below_folder(audio::sample_name(shared->names_store, shared->name_keys[move_sample]).value());
        speech = below_folder(";3files\\%speech\\rally\\st1.wav");
        music = below_folder(";3files\\music\\23.wav");
    }
    std::string below_folder(std::string_view game_path) const {
        std::string resolved = zelk::files::resolve_path(game_path).value();
        std::replace(resolved.begin(), resolved.end(), '\\', '/');
        std::transform(resolved.begin(), resolved.end(), resolved.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return resolved.substr(folder.path().string().size() + 1);
    }
    audio::ThreadInputs inputs() {
        return {[] { return 0u; }, &system->window.quit, &system->window.focus,
                {&sounds->sets_store, &sounds->ten_list, &system->window.quit}};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SampleFolder at;
    audio::AudioThreadState& state = *at.state;
    const std::span<const std::uint8_t> bytes(data, size);
    for (const std::string& file : {at.sample, at.speech, at.music}) at.folder.write(file, bytes);
    zelk::error_dialog::forget_notices();
    const audio::ThreadInputs inputs = at.inputs();
    // Loaded as a one-sample set and played; the speech and the tune started on their files.
    (void)audio::carry_out(state, inputs, zelk::audio::sound_set(zelk::audio::ListKind::OneSample, 0, move_sample, 0));
    (void)audio::carry_out(state, inputs, zelk::audio::play_sample(move_sample, 64));
    (void)audio::play_stream_sample(state, audio::rally_speech_key, 64, 2);
    (void)audio::tune_command(state, tune, 0, 64, 2);
    // The thread's turns: the streams fed, the voices mixed, while the output plays on.
    for (int turn = 0; turn < turns; ++turn) {
        ps::mix(4096);
        (void)audio::play_stream_sample(state, 0, 0, 1);
        (void)audio::tune_command(state, 0, 0, 0, 1);
        (void)audio::mixer_turn(state);
    }
    (void)audio::stop_and_release_streams(state);
    (void)audio::stop_all_voices(state);
    (void)audio::free_stopping_voices(state);
    audio::reset_channels(state);
    audio::empty_sample_data(state);
    return 0;
}
