/*
 * Takes a film from its game path to the end of its playing. The path is read and resolved, the
 * file is loaded whole, its first bytes choose the container set-up, and the resulting packets and
 * sound go to the frame loop. A failure on the way to a set-up is traced and ends in false, the
 * same answer as a key press. The loop reaches the window, screen and keys through a set of
 * function ports, which the last part binds to the shell's handles.
 */
#include "shell/film/play_film.hpp"

#include "input/store.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <thread>

#include "files/open/open_files.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "files/paths/resolve_path.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "shell/film/film_picture.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {
namespace {

constexpr std::string_view film_path_what = "a film's path";
constexpr std::string_view film_neither_text = "neither an AVI nor an MPEG program stream";
constexpr std::size_t film_read_chunk = 1 << 20;

// The film's file by its game path (the file calls resolve it as the player did): whether it is
// there, or the refusal of its path.
Result<bool> film_file_is_there(const std::string& game_path) {
    const files::OpenOutcome opened = files::open_for_game(game_path, files::open_read);
    // A refused path and a file that merely fails to open are kept apart: the first is an error,
    // the second a plain false, and the caller traces them differently.
    if (opened.refused) return opened.error;
    if (!opened.opened()) return false;
    // The file was opened just to test for it and is read through a fresh open later. A failing
    // close also answers false.
    return files::close_for_game(opened.id).ok();
}

// The whole file, or "{path text}: {the system's error}".
Result<std::vector<std::uint8_t>> read_film_file(const std::string& game_path, const std::string& path_text) {
    auto failed = [&](const Error& error) { return Error::bad_input(fmt::format("{}: {}", path_text, error.text)); };
    const files::OpenOutcome opened = files::open_for_game(game_path, files::open_read);
    if (!opened.opened()) return failed(opened.error);
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        // The buffer grows by a full chunk before each read and is cut back to what arrived, so a
        // read of 300 bytes leaves had + 300. A short read does not end the file; a read of zero
        // does.
        bytes.resize(had + film_read_chunk);
        const Result<std::size_t> count =
            files::read_for_game(opened.id, std::span<std::uint8_t>(bytes).subspan(had));
        if (!count) {
            (void)files::close_for_game(opened.id);
            // The read's error is the one reported; the result of the close before it is ignored
            // so that it cannot replace it.
            return failed(count.error());
        }
        bytes.resize(had + count.value());
        if (count.value() == 0) break;
    }
    if (Status closed = files::close_for_game(opened.id); !closed) return failed(closed.error());
    return bytes;
}

Result<FilmSetup> set_up_film(std::vector<std::uint8_t> bytes, const std::string& path_text,
                              const FilmMakers& makers) {
    const FilmContainerChoice choice = choose_film_container(bytes);
    switch (choice.kind) {
        case FilmContainer::avi:
            return makers.avi(std::move(bytes));
        case FilmContainer::mpeg:
            return makers.mpeg(std::move(bytes), path_text);
        case FilmContainer::refused:
            break;
    }
    // Reached for a refused container alone, the one choice that carries a reason.
    return Error::bad_input(choice.reason);
}

}  // namespace

FilmContainerChoice choose_film_container(std::span<const std::uint8_t> bytes) {
    constexpr std::array<std::uint8_t, 4> riff{'R', 'I', 'F', 'F'}, avi{'A', 'V', 'I', ' '}, pack{0, 0, 1, 0xBA};
    auto holds_at = [&](std::size_t at, const std::array<std::uint8_t, 4>& word) {
        // The length is tested before the comparison, so an empty or very short file matches
        // nothing and is refused instead of being read past its end.
        return bytes.size() >= at + 4 && std::equal(word.begin(), word.end(), bytes.begin() + at);
    };
    if (holds_at(0, riff)) {
        // Bytes 4 to 7 are not examined, so a RIFF file needs at least 12 bytes to pass. Other
        // RIFF kinds get their own refusal text.
        if (!holds_at(8, avi)) return {FilmContainer::refused, "not an AVI (RIFF ... AVI)"};
        return {FilmContainer::avi, {}};
    }
    if (holds_at(0, pack)) return {FilmContainer::mpeg, {}};
    return {FilmContainer::refused, std::string(film_neither_text)};
}

// True means the film ran to its end or the window closed; false covers both a key press and a
// film that could not be played, so the caller cannot tell those two apart.
bool play_film_with(const FilmPathReader& read_path, std::uint32_t film_volume, const FilmMakers& makers,
                    const FilmLoopPorts& ports) {
    // A key pressed before the film does not end it.
    (void)ports.take_key();
    auto refused = [&](const Error& error) {
        ports.trace(fmt::format("gfx::play_film: the path refused: {}", error.text));
        return false;
    };
    const Result<std::string> path = read_path(film_path_what);
    if (!path) return refused(path.error());
    const Result<std::string> resolved = files::resolve_path(path.value());
    if (!resolved) return refused(resolved.error());
    const Result<bool> there = film_file_is_there(path.value());
    if (!there) return refused(there.error());
    // This text is for traces and error messages. The file itself is opened by the unresolved game
    // path, which the file calls resolve on their own.
    const std::string path_text =
        files::host_path(shell::instance_path(resolved.value()).value_or(resolved.value()));
    if (!there.value()) {
        ports.trace(fmt::format("gfx::play_film: {} is not there", path_text));
        return false;
    }

    Result<std::vector<std::uint8_t>> bytes = read_film_file(path.value(), path_text);
    // A read failure is carried over as a failed set-up, so both kinds end in the same pair of
    // trace lines.
    Result<FilmSetup> setup = bytes ? set_up_film(std::move(bytes.value()), path_text, makers)
                                    : Result<FilmSetup>(bytes.error());
    if (!setup) {
        ports.trace(fmt::format("gfx::play_film: {} not played: {}", path_text, setup.error().text));
        ports.trace(fmt::format("gfx::play_film: {} skipped", path_text));
        return false;
    }
    FilmSetup& film = setup.value();
    ports.trace(fmt::format("gfx::play_film: {}: {}", path_text, film.info));

    // Declared out here because the loop gets a pointer to it; the sound has to live until the
    // loop returns.
    std::optional<FilmSound> sound;
    if (film.sound) {
        // Copied out before the decoded sound is reset below, as the output still needs both
        // values.
        const std::uint32_t rate = film.sound->sample_rate, channels = film.sound->channels;
        const std::vector<std::int16_t> scaled = scale_film_samples(film.sound->samples, film_volume);
        film.sound.reset();  // the output keeps its own copy
        sound = start_film_sound(scaled, rate, channels, makers.open_sound);
    }
    return run_film_loop({film.decoder.get(), &film.packets, film.frame_period, sound ? &*sound : nullptr}, ports);
}

// Most of the ports hold a reference to the handles, so the handles must outlive the returned
// ports.
FilmLoopPorts film_loop_ports(shell::LoopHandles& handles) {
    FilmLoopPorts ports;
    ports.follow_window = [&handles] { shell::follow_window(handles); };
    ports.quit = [&handles] { return handles.window->closed != 0; };
    // Loop handles without an input store have no keys to give.
    ports.take_key = [&handles]() -> std::uint8_t { return input::take_last_key(handles.store); };
    ports.lock_screen = [&handles] { return lock_screen(*handles.gfx, *handles.window); };
    ports.draw = [&handles](const FilmPicture& picture) {
        shell::ScreenDescription screen;
        {
            session::borrow_for_reading(handles.window->screen_flag);
            session::ReadHold hold(handles.window->screen_flag);
            screen = handles.window->screen;
        }
        draw_film_picture(picture, screen, *handles.gfx);
    };
    ports.show_frame = [&handles] {
        // The frame call works on a copy, so values it assigns to the handle members do not carry
        // over to the handles the other ports use.
        shell::LoopHandles copy = handles;
        (void)shell::show_frame(copy);
    };
    ports.now = [] { return std::chrono::steady_clock::now(); };
    ports.sleep = [](FilmDuration wait) { std::this_thread::sleep_for(wait); };
    ports.trace = [](const std::string& line) { logfile::write_program_line(line); };
    return ports;
}

bool play_film(shell::LoopHandles& handles, const FilmPathReader& read_path, std::uint32_t film_volume) {
    // Default makers are passed here; the function above takes them as a parameter so that
    // containers and sound output can be swapped.
    return play_film_with(read_path, film_volume, FilmMakers{}, film_loop_ports(handles));
}

}  // namespace zelk::gfx
