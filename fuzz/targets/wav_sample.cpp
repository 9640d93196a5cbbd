// Any bytes as a sample's WAV file, loaded into the sample memory as the audio thread does: a
// file that cannot be used leaves the sample silent, never a fault.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "../support/work_folder.hpp"
#include "audio/audio_thread.hpp"
#include "audio/sample_data.hpp"
#include "audio/sample_table.hpp"
#include "audio/thread_state.hpp"
#include "files/paths/directories.hpp"
#include "files/paths/resolve_path.hpp"
#include "owners/owners.hpp"

namespace {

constexpr std::size_t move_sample = 455;  // one sample of the table; any would do

struct SampleFolder {
    zelk::fuzz::WorkFolder folder;
    std::unique_ptr<zelk::AudioOwner> shared = std::make_unique<zelk::AudioOwner>();
    std::unique_ptr<zelk::audio::AudioThreadState> state;
    std::string relative;  // where the sample's file lies below the folder

    SampleFolder() {
        using namespace zelk;
        install::reset_directories();
        if (!install::set_folder(0, folder.path().string() + "/").ok()) std::abort();
        install::set_install_mode(0);
        for (std::size_t i = 0; i < audio::sample_count; ++i)
            shared->name_keys[i] = audio::sample_records_table()[audio::record_of_sample(i)].name_key;
        shared->names_store = audio::names_store_bytes();
        state = std::make_unique<audio::AudioThreadState>(*shared);
        if (!audio::replace_sample_memory(*state, 0, 1 << 20).ok()) std::abort();
        const std::string name(audio::sample_name(shared->names_store, shared->name_keys[move_sample]).value());
        std::string resolved = files::resolve_path(name).value();
        std::replace(resolved.begin(), resolved.end(), '\\', '/');
        std::transform(resolved.begin(), resolved.end(), resolved.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        relative = resolved.substr(folder.path().string().size() + 1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SampleFolder samples;
    samples.folder.write(samples.relative, std::span<const std::uint8_t>(data, size));
    (void)zelk::audio::load_sample(*samples.state, move_sample);
    zelk::audio::empty_sample_data(*samples.state);
    return 0;
}
