// The Kstar modes page: the game's own debug mode (off, 5 or 8) and the sections of the data the
// modes use. Built so far: the mode's choice, the car's lights and the sun's section.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zelk {
struct Session;
}

namespace zelk::dev_window {

// The nine lights the lights section edits, by choice number; one place serves a pair.
inline constexpr std::size_t light_choices = 9;
// The process-wide choice of the light edited (start 0).
std::atomic<std::uint32_t>& light_choice();
// The byte of axis a (0 x, 1 y, 2 z) of light c of car model m in the course's light table, or
// none past its end.
std::optional<std::size_t> light_place(std::uint32_t model, std::uint32_t choice, std::size_t axis);
// A 16.16 word as a float, and a float as a 16.16 word (truncated, saturating, NaN 0).
float fixed_to_float(std::int32_t word);
std::int32_t float_to_fixed(float value);

// The sun's point as the race frame left it: on the screen or not, and its place.
struct SunReading {
    bool on_screen = false;
    std::array<std::int32_t, 2> place{};
};
SunReading sun_reading(const std::optional<std::array<std::int32_t, 2>>& noted);

void draw_kstar_page(Session& session, const SunReading& sun);

}  // namespace zelk::dev_window
