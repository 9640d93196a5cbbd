// The Kstar modes page: the game's own debug mode (off, 5 or 8) and the sections of the data the
// modes use. Built so far: the mode's choice and the sun's section.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zelk {
struct Session;
}

namespace zelk::dev_window {

// The sun's point as the race frame left it: on the screen or not, and its place.
struct SunReading {
    bool on_screen = false;
    std::array<std::int32_t, 2> place{};
};
SunReading sun_reading(const std::optional<std::array<std::int32_t, 2>>& noted);

void draw_kstar_page(Session& session, const SunReading& sun);

}  // namespace zelk::dev_window
