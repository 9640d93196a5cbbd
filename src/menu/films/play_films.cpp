#include "menu/films/play_films.hpp"

#include <fmt/format.h>

#include "files/paths/regular_file.hpp"
#include "menu/front_end.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/access.hpp"
#include "owners/loop_handles.hpp"
#include "scene/engine_tables_fill.hpp"
#include "scene/loading/film_load_step.hpp"
#include "shell/film/play_film.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

namespace {

constexpr std::uint32_t films_menu_tune = 4;
constexpr std::uint8_t films_tune_mode = 3;

// Keeps the first failure.
void keep_first(Status& result, Status next) {
    if (result.ok() && !next.ok()) result = std::move(next);
}

bool quitting(const FilmsPort& port) {
    return port.quit && port.quit();
}

// A closed window ends the sequence: the films and the race give up at once on it, and asking
// them again would turn the sequence over with nothing shown and nothing to stop it.
void attract_sequence(const FilmsPort& port, Status& result) {
    while (result.ok() && !quitting(port)) {
        const std::string& idle = port.films[2];
        if (!port.nofmv() && port.film_there(idle) && !port.play_film(idle)) break;
        if (quitting(port)) break;
        keep_first(result, port.credits_race());
        if (!result.ok()) break;
        port.stop_tune_and_wait();
        if (port.take_last_key() != 0) break;
    }
}

}  // namespace

Status run_films(const FilmsPort& port, std::uint32_t mode) {
    logfile::write_program_line(fmt::format("menu::play_films: runs (mode {})", mode));
    Status result = ok();
    port.stop_tune_and_wait();
    const bool no_screen_rows = port.zero_height();
    if (no_screen_rows) {
        result = Error::bad_input(std::string(zero_screen_height));
    } else {
        (void)port.take_last_key();
    }
    if ((mode == 0 || port.intro_films_on_request) && result.ok()) {
        for (std::size_t intro = 0; intro < 2; ++intro) {
            if (!port.nofmv() && !quitting(port)) (void)port.play_film(port.films[intro]);
        }
    }
    if (mode == 0) {
        keep_first(result, port.prepare_demonstration());
    } else {
        keep_first(result, port.prepare_demonstration());
        if (result.ok()) keep_first(result, port.release_front_end_scene());
    }
    if (mode != 0 || port.attract_after_intro) attract_sequence(port, result);
    port.quiet_audio();
    if (port.zero_height()) keep_first(result, Error::bad_input(std::string(zero_screen_height)));
    if (mode != 0 && result.ok()) keep_first(result, port.restore_front_end());
    logfile::write_program_line("menu::play_films: done");
    return result;
}

FilmsPort owners_films_port(Owners& owners, std::uint32_t mode) {
    FilmsPort port;
    port.films = owners.screens->films;
    port.quit = [&owners] { return owners.system->window_record.closed != 0 || owners.system->window.quit.load() != 0; };
    // Before the main menu no tune plays yet, and the audio side may not run at all (a front end
    // without sound): the tune's stop is sent without waiting for it to be taken.
    if (mode == 0) {
        port.stop_tune_and_wait = [&owners] { audio::send_audio_command(*owners.audio, audio::tune(0, 0, 0, 0)); };
    } else {
        port.stop_tune_and_wait = [&owners] { stop_tune_and_wait(owners); };
    }
    port.zero_height = [&owners] {
        const shell::ScreenDescription& screen = owners.system->window_record.screen;
        return screen.width != 0 && screen.height == 0;
    };
    port.take_last_key = [&owners] { return screen_world().take_last_key(owners); };
    port.nofmv = [&owners] { return owners.screens->nofmv != 0; };
    port.film_there = [](std::string_view path) { return files::is_regular_file(path); };
    port.play_film = [&owners](std::string_view path) {
        shell::LoopHandles handles = owners::loop_handles(owners);
        const std::uint32_t volume = static_cast<std::uint32_t>(
            system::owner::read(owners.sounds->settings, [](const SoundSettings& s) { return s.film_volume; }));
        const std::string film(path);
        return gfx::play_film(handles, [&film](std::string_view) -> Result<std::string> { return film; }, volume);
    };
    port.prepare_demonstration = [&owners] { return scene::fill_engine_tables(*owners.session); };
    port.release_front_end_scene = [] { return ok(); };
    // Through the scene's film step: every car block is marked racing first, so that the race
    // loop finds its player on the road.
    port.credits_race = [&owners]() -> Status {
        const auto race = front_end_services().credits_race;
        scene::FilmLoad load{*owners.session, *owners.scene, owners.picture->gfx, *owners.plain, {},
                             [&owners, race]() -> Status { return race ? race(owners) : ok(); }};
        ZELK_TRY(scene::film_load_step(load, scene::film_credits_race));
        return ok();
    };
    port.restore_front_end = [&owners]() -> Status {
        ZELK_TRY(scene::fill_engine_tables(*owners.session));
        const std::int32_t volume =
            system::owner::read(owners.sounds->settings, [](const SoundSettings& s) { return s.music_volume; });
        audio::send_audio_command(*owners.audio, audio::tune(films_menu_tune, films_menu_tune, volume, films_tune_mode));
        sync_audio(owners);
        return ok();
    };
    port.quiet_audio = [] {};
    // After the intro films the menus come up at once: the attract sequence waits until the main
    // menu has stood idle (mode 1), so a run that starts the game to play it, or a script that
    // drives it, is not held in the credits race until a key.
    port.attract_after_intro = false;
    return port;
}

Status play_films(Owners& owners, std::uint32_t mode) { return run_films(owners_films_port(owners, mode), mode); }

Status play_intro_films(Owners& owners) {
    constexpr std::uint32_t films_on_request = 1;
    FilmsPort port = owners_films_port(owners, films_on_request);
    port.intro_films_on_request = true;
    return run_films(port, films_on_request);
}

}  // namespace zelk::menu
