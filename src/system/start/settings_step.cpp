#include "system/start/settings_step.hpp"

#include "input/input_settings.hpp"
#include "menu_state/setting_words.hpp"
#include "input/store.hpp"
#include "saves/damaged_notice.hpp"
#include "owners/access.hpp"
#include "settings/driver_names.hpp"
#include "settings/read_settings.hpp"
#include "settings/settings_text.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::settings {

Status read_settings(Owners& owners) {
    const auto write_home = [&](std::string_view key, std::uint32_t value) {
        audio::SoundDeviceState& device = owners.audio->device;
        if (key == "imageheapsize") owners.language->image_heap_kb = value;
        if (key == "lexcontrol") owners.language->lexicon_control = static_cast<std::int32_t>(value);
        if (key == "screensnapshot") owners.picture->gfx.screenshot_switch = value;
        if (key == "nopngdecode") owners.picture->gfx.nopngdecode = value;
        // The frame owner's developer switch: the frame rate shown.
        if (key == "framecounter") race::owner_frame::frame::write(*owners.session)->set_u32(race::frame_cell::scratch, value);
        if (key == "videomodemain") owners.picture->gfx.modes.menu_key = value;
        if (key == "videomodegame") owners.picture->gfx.modes.race_key = value;
        if (key == "allsecretcars" || key == "secretcar") owners.players->state = value;
        if (key == "sensiblesaving") menu::setting_words::set_sensiblesaving(*owners.screens, value);
        if (key == "sparksmode") menu::setting_words::set_sparksmode(*owners.screens, value);
        if (key == "noaudio" || key == "nosound") device.audio_off.store(value);
        if (key == "nomusic") device.nomusic.store(value);
        if (key == "audiobasefreq") device.audiobasefreq.store(value);
        if (key == "wavheapsize") device.wavheapsize.store(value);
        if (owners.input) (void)input::set_input_setting(*owners.input->settings.lock(), key, value);
        // The keys whose homes are Session words: the blocks store's patch words, the physics
        // record's automatic-neutral value (each copied first while a worker still holds it).
        if (const fields::SessionField* field = fields::find_setting(key)) {
            GuardedSlot<fields::SteeringShare> no_store;
            fields::SettingsContext context{*owners.session, owners.input ? owners.input->steering : no_store};
            fields::set_setting(*field, context, value);
        }
    };
    const auto report = [](std::string_view file, std::string_view reason) {
        saves::damaged_notice(saves::damaged_file_text, file, reason);
    };
    keep_home_writer(write_home);
    return read_settings_text(owners.system->scratch, write_home, report);
}

Status read_driver_names(Owners& owners) {
    auto text = read_settings_file(owners.system->scratch, "var\\name.cfg");
    if (!text) return text.error();
    if (!*text) return ok();
    const DriverEntries entries = ZELK_TRY(parse_driver_names(**text));
    strings::StringsOwner& strings = owners.language->strings;
    auto block = strings.driver_names.write();
    auto key_text = strings.driver_key_text.write();
    // The two numbers are the words after the driver's name entry.
    constexpr std::size_t number_words[] = {4, 8};
    return system::owner::write(owners.players->drivers, [&](DriversTable& drivers) {
        const DriverTargets targets{block->all_mut(), key_text->all_mut(),
                                    [&](std::size_t driver, std::size_t field, std::uint32_t value) {
                                        drivers.set_u32(driver * driver_record_size + number_words[field], value);
                                    }};
        return apply_driver_names(entries, targets);
    });
}

}  // namespace zelk::settings
