// Playing one film from its file: the path read and checked, the whole file loaded, the
// container chosen by its first bytes and set up, the sound handed over at the film volume, the
// frame loop over the window and the screen, and everything given back at the end. Every
// refusal is traced to the program log.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/film/film_loop.hpp"
#include "shell/film/film_setup.hpp"
#include "shell/film/film_sound.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

// Gives the film's game path, read for the what-name it is handed, or refuses with a message.
using FilmPathReader = std::function<Result<std::string>(std::string_view what)>;

// What the file's first bytes make it: "RIFF" ... "AVI " an AVI, a pack start code an MPEG
// program stream, anything else refused with its reason.
enum class FilmContainer : std::uint8_t { avi, mpeg, refused };
struct FilmContainerChoice {
    FilmContainer kind = FilmContainer::refused;
    std::string reason;
};
FilmContainerChoice choose_film_container(std::span<const std::uint8_t> bytes);

// The set-ups and the sound output a film is played with; tests put in their own.
struct FilmMakers {
    std::function<Result<FilmSetup>(std::vector<std::uint8_t>)> avi = set_up_avi_film;
    std::function<Result<FilmSetup>(std::vector<std::uint8_t>, const std::string&)> mpeg = set_up_mpeg_film;
    FilmAudioOpener open_sound = open_sdl_film_audio;
};

// The loop's ports over the loop handles: their window pump, quit switch, last key, screen
// lock and frame, the steady clock, sleeping and the program log.
FilmLoopPorts film_loop_ports(shell::LoopHandles& handles);

// Plays the film the reader names over the ports at the film volume (0 silent, 64 and above as
// recorded). True when it ran to its end or the window closed; false when it cannot be played
// or a key ended it.
bool play_film_with(const FilmPathReader& read_path, std::uint32_t film_volume, const FilmMakers& makers,
                    const FilmLoopPorts& ports);

// The same over the loop handles with the built-in set-ups and the SDL sound output.
bool play_film(shell::LoopHandles& handles, const FilmPathReader& read_path, std::uint32_t film_volume);

}  // namespace zelk::gfx
