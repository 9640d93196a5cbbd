#include "system/start/settings_step.hpp"

#include "saves/damaged_notice.hpp"
#include "settings/read_settings.hpp"

namespace zelk::settings {

namespace {
constexpr std::uint16_t damaged_file_text = 8525;  // dialog.damaged_file
}  // namespace

Status read_settings(Owners& owners) {
    const auto write_home = [&](std::string_view key, std::uint32_t value) {
        audio::SoundDeviceState& device = owners.audio->device;
        if (key == "imageheapsize") owners.language->image_heap_kb = value;
        if (key == "noaudio" || key == "nosound") device.audio_off.store(value);
        if (key == "nomusic") device.nomusic.store(value);
        if (key == "audiobasefreq") device.audiobasefreq.store(value);
        if (key == "wavheapsize") device.wavheapsize.store(value);
    };
    const auto report = [](std::string_view file, std::string_view reason) {
        saves::damaged_notice(damaged_file_text, file, reason);
    };
    return read_settings_text(write_home, report);
}

}  // namespace zelk::settings
