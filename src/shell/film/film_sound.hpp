// The film's sound handed over to an output of its own: the samples at the film volume, queued
// whole and paused until the first picture, and the film's own SDL playback device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "shell/film/film_loop.hpp"

namespace zelk::gfx {

inline constexpr std::uint32_t film_full_volume = 64;
// The most samples one film's output takes.
inline constexpr std::uint64_t film_sample_limit = 1073741823;

// Each sample times the volume (at most 64) over 64, truncated toward zero.
std::vector<std::int16_t> scale_film_samples(std::span<const std::int16_t> samples, std::uint32_t volume);

// Opens an output with the samples queued, paused; none when it cannot open.
using FilmAudioOpener = std::function<std::unique_ptr<FilmAudioOut>(
    std::span<const std::int16_t> samples, std::uint32_t channels, std::uint32_t rate)>;

// The film's own SDL playback device.
std::unique_ptr<FilmAudioOut> open_sdl_film_audio(std::span<const std::int16_t> samples, std::uint32_t channels,
                                                  std::uint32_t rate);

// The sound as the clock reads it, or none (too many samples, or no output): the film is then
// silent.
std::optional<FilmSound> start_film_sound(std::span<const std::int16_t> samples, std::uint32_t rate,
                                          std::uint32_t channels, const FilmAudioOpener& open);

}  // namespace zelk::gfx
