// The Kstar modes page: the game's own debug mode (off, 5 or 8) and a section for the data each
// mode uses: the cars' face groups (5), the viewed camera's record (6), the kept places (7), the
// car's lights and the flare place (8), the road's heights (0xC), the course from above (0x12)
// and the sun (0x11). The scene, the cameras and the lights read that data in their own steps;
// the page only reads and writes it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "zelk/core/race/scene_points.hpp"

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

// The camera kinds by number, and the record a car's view kind edits (clamped to 0..51).
inline constexpr std::size_t camera_kind_count = 52;
std::string_view camera_kind_name(std::uint32_t kind);
std::uint32_t camera_kind_of(std::int32_t view_kind);

// The number of the place kept or gone to last, for the run.
struct KeptPlacesState {
    std::mutex lock;
    std::optional<std::uint32_t> last_index;
};
KeptPlacesState& kept_places_state();
// Keeps car 0's place in the first free kept place and gives its number; none when all 256 are in
// use. Going to a place writes it back into car 0.
std::optional<std::uint32_t> keep_car_place(Session& session, KeptPlacesState& state);
void go_to_kept_place(Session& session, KeptPlacesState& state, std::uint32_t place);

// The road's heights around checkpoint c of n: for each of the 12 checkpoints behind to the 12
// ahead that lie on the course and have a point, (y - y0) / 65536 with y0 checkpoint c's height;
// none when c has no point.
std::optional<std::vector<float>> heights_around(Session& session, std::uint32_t c, std::uint32_t n);
// The step between the checkpoints drawn from above (n / 2000 when 2 or more, else 1), and their points.
std::uint32_t course_step(std::uint32_t n);
std::vector<race::scene_points::Point> course_from_above(Session& session, std::uint32_t n);

// The sun's point as the race frame left it: on the screen or not, and its place.
struct SunReading {
    bool on_screen = false;
    std::array<std::int32_t, 2> place{};
};
SunReading sun_reading(const std::optional<std::array<std::int32_t, 2>>& noted);

void draw_kstar_page(Session& session, const SunReading& sun);

}  // namespace zelk::dev_window
