/*
 * Gives access to the game variables by settings key name. A constant table pairs a key with a
 * writer and a reader over the owners; a key not found there is offered to the input owner's
 * settings, then to the session's settings fields. owners_key_homes wraps both directions in
 * closures that try these places in the same order, so a value is read back from where it was
 * written.
 */
#include "system/start/key_homes.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "input/input_settings.hpp"
#include "input/store.hpp"
#include "menu_state/setting_words.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::settings {
namespace {

// One key's game variable: its writer and its getter.
struct KeyHome {
    std::string_view key;
    void (*write)(Owners&, std::uint32_t);
    std::uint32_t (*read)(Owners&);
};

// A plain word of an owner, reached through `Place`.
template <auto Place>
constexpr KeyHome home_word(std::string_view key) {
    // The value is cast to the place's own type on the way in and to 32 unsigned bits on the way
    // out. For the signed lexcontrol word, 0xFFFFFFFF is stored as -1 and reads back as
    // 0xFFFFFFFF.
    return {key, [](Owners& o, std::uint32_t v) { Place(o) = static_cast<std::remove_reference_t<decltype(Place(o))>>(v); },
            [](Owners& o) { return static_cast<std::uint32_t>(Place(o)); }};
}
// An atomic word of an owner, reached through `Place`.
template <auto Place>
constexpr KeyHome home_atomic(std::string_view key) {
    // Kept apart from home_word because an atomic goes through store and load, so another thread
    // sees a whole value, never a torn one.
    return {key, [](Owners& o, std::uint32_t v) { Place(o).store(v); }, [](Owners& o) { return Place(o).load(); }};
}

// These lambdas capture nothing, so they can serve as template arguments. The reference in the
// return type matters: one place is both the target of the write and the source of the read, and a
// returned copy could not be assigned to.
constexpr auto home_image_heap = [](Owners& o) -> std::uint32_t& { return o.language->image_heap_kb; };
constexpr auto home_lexicon_control = [](Owners& o) -> std::int32_t& { return o.language->lexicon_control; };
constexpr auto home_bundle_heap = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.bundleheapsize; };
constexpr auto home_game_gfx_heap = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.gamegfxheapsize; };
constexpr auto home_text_flash = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.textflashmode; };
constexpr auto home_screenshot = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.screenshot_switch; };
constexpr auto home_no_png_decode = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.nopngdecode; };
constexpr auto home_menu_mode = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.modes.menu_key; };
constexpr auto home_race_mode = [](Owners& o) -> std::uint32_t& { return o.picture->gfx.modes.race_key; };
constexpr auto home_task_switch = [](Owners& o) -> std::uint32_t& { return o.system->notaskswitch; };
constexpr auto home_v3_driver_fix = [](Owners& o) -> std::uint32_t& { return o.system->v3driverfix; };
// Stands behind both allsecretcars and secretcar, so the later write wins; secret_cars_step tests
// this word for 0 and 1.
constexpr auto home_secret_cars = [](Owners& o) -> std::uint32_t& { return o.players->state; };
constexpr auto home_save_game_keys = [](Owners& o) -> std::uint32_t& { return o.saves->use_save_game_keys; };
constexpr auto home_films_off = [](Owners& o) -> std::uint32_t& { return o.screens->nofmv; };
constexpr auto home_replay_keys = [](Owners& o) -> std::uint32_t& { return o.session->race.replay_keys; };
constexpr auto home_season_code = [](Owners& o) -> std::uint32_t& { return o.session->race.season_code; };
// Stands behind noaudio and nosound alike: writing 1 to noaudio and then 0 to nosound leaves 0
// under both names.
constexpr auto home_audio_off = [](Owners& o) -> std::atomic<std::uint32_t>& { return o.audio->device.audio_off; };
constexpr auto home_no_music = [](Owners& o) -> std::atomic<std::uint32_t>& { return o.audio->device.nomusic; };
constexpr auto home_base_frequency = [](Owners& o) -> std::atomic<std::uint32_t>& { return o.audio->device.audiobasefreq; };
constexpr auto home_wave_heap = [](Owners& o) -> std::atomic<std::uint32_t>& { return o.audio->device.wavheapsize; };

// nonetwork and noreplay reduce the number to 0 or 1 before storing it, so noreplay written with 5
// reads back as 1. The key entry reads back just the low 32 bits of the time-code key. A new entry
// needs a name not yet used here, since the search stops at the first match.
const std::array key_home_table{
    home_word<home_task_switch>("notaskswitch"),
    home_atomic<home_audio_off>("noaudio"),
    home_atomic<home_audio_off>("nosound"),
    home_atomic<home_no_music>("nomusic"),
    home_atomic<home_base_frequency>("audiobasefreq"),
    home_atomic<home_wave_heap>("wavheapsize"),
    home_word<home_bundle_heap>("bundleheapsize"),
    home_word<home_image_heap>("imageheapsize"),
    home_word<home_game_gfx_heap>("gamegfxheapsize"),
    home_word<home_text_flash>("textflashmode"),
    home_word<home_menu_mode>("videomodemain"),
    home_word<home_race_mode>("videomodegame"),
    home_word<home_v3_driver_fix>("v3driverfix"),
    home_word<home_no_png_decode>("nopngdecode"),
    KeyHome{"nonetwork", [](Owners& o, std::uint32_t v) { net::store::set_network_off(*o.network, v != 0 ? 1 : 0); },
             [](Owners& o) -> std::uint32_t { return net::store::network_off(*o.network); }},
    KeyHome{"inetport", [](Owners& o, std::uint32_t v) { net::store::set_port(*o.network, v); },
             [](Owners& o) { return net::store::port(*o.network); }},
    home_word<home_screenshot>("screensnapshot"),
    // The frame owner's developer switch: the frame rate shown.
    KeyHome{"framecounter",
             [](Owners& o, std::uint32_t v) {
                 race::owner_frame::frame::write(*o.session)->set_u32(race::frame_cell::scratch, v);
             },
             [](Owners& o) { return race::owner_frame::frame::read(*o.session)->u32(race::frame_cell::scratch); }},
    // The shared owner's no-replay byte.
    KeyHome{"noreplay", [](Owners& o, std::uint32_t v) { o.session->race.no_replay = v != 0 ? 1 : 0; },
             [](Owners& o) -> std::uint32_t { return o.session->race.no_replay; }},
    home_word<home_replay_keys>("replaykeys"),
    home_word<home_films_off>("nofmv"),
    // The replay owner's sealing word: the low half of its time-code key.
    KeyHome{"key", [](Owners& o, std::uint32_t v) { race::owner_replay::set_time_code_key_low(*o.session, v); },
             [](Owners& o) { return static_cast<std::uint32_t>(race::owner_replay::time_code_key(*o.session)); }},
    home_word<home_secret_cars>("allsecretcars"),
    home_word<home_secret_cars>("secretcar"),
    home_word<home_save_game_keys>("usesavegamekeys"),
    KeyHome{"sensiblesaving", [](Owners& o, std::uint32_t v) { menu::setting_words::set_sensiblesaving(*o.screens, v); },
             [](Owners& o) { return menu::setting_words::sensiblesaving(*o.screens); }},
    home_word<home_season_code>("seasoncode"),
    home_word<home_lexicon_control>("lexcontrol"),
    KeyHome{"sparksmode", [](Owners& o, std::uint32_t v) { menu::setting_words::set_sparksmode(*o.screens, v); },
             [](Owners& o) { return menu::setting_words::sparksmode(*o.screens); }},
};

// Compares whole names, case included. Null tells the caller to try the next place; otherwise the
// pointer stays valid, as the table is constant.
const KeyHome* key_home_of(std::string_view key) {
    for (const KeyHome& entry : key_home_table)
        if (entry.key == key) return &entry;
    return nullptr;
}

// The Session's settings words (the blocks store's patch and weather words, the physics record's
// automatic-neutral value, the views owner's replay-writing words) and the steering share.
template <typename F>
auto with_key_home_session(Owners& owners, const fields::SessionField& field, F&& fn) {
    // Takes the place of the steering share when there is no input owner, so no null pointer is
    // followed. It is declared before the context so that it outlives it, and its contents are
    // gone on return.
    GuardedSlot<fields::SteeringShare> no_store;
    fields::SettingsContext context{*owners.session, owners.input ? owners.input->steering : no_store};
    return fn(field, context);
}

}  // namespace

KeyHomes owners_key_homes(Owners& owners) {
    KeyHomes homes;
    // Both closures hold the owners by reference, so the returned homes must not be called once
    // the owners are gone.
    homes.write = [&owners](std::string_view key, std::uint32_t value) {
        if (const KeyHome* entry = key_home_of(key)) return entry->write(owners, value);
        // The guard from lock() is a temporary of this condition, so the settings are locked
        // during the call and released before the session's fields are tried. A true result ends
        // the write here.
        if (owners.input && input::set_input_setting(*owners.input->settings.lock(), key, value)) return;
        // Copied first while a worker still holds the cell.
        if (const fields::SessionField* field = fields::find_setting(key))
            with_key_home_session(owners, *field, [&](const auto& f, auto& context) { fields::set_setting(f, context, value); });
    };
    homes.read = [&owners](std::string_view key) -> std::uint32_t {
        if (const KeyHome* entry = key_home_of(key)) return entry->read(owners);
        if (owners.input) {
            // The optional result tells a stored 0 from a key the input settings do not have; just
            // the latter goes on to the session's fields.
            if (const auto value = input::input_setting(*owners.input->settings.lock(), key)) return *value;
        }
        if (const fields::SessionField* field = fields::find_setting(key))
            return with_key_home_session(owners, *field, [](const auto& f, auto& context) { return fields::get_setting(f, context); });
        // An unknown key reads as 0, which the caller cannot tell from a variable holding 0.
        return 0;
    };
    return homes;
}

}  // namespace zelk::settings
