// The step after the views of a race frame: it hands the frame's sound spots to the car sounds,
// burns out overheated lamps, lays the overlays, lays the skid marks of every race car into the
// skid ring, draws the name plates, takes the third and fourth views' plate requests as done and
// draws the tyre-change dial. Game thread only; it reads the cars through their snapshots.
#pragma once

#include <cstdint>
#include <string_view>

#include "hud/frame/frame_owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/memory/skid_ring.hpp"

namespace zelk::race {

inline constexpr std::string_view too_many_spots = "more than 36 sound spots";
inline constexpr std::string_view too_many_race_cars = "more than eight race cars";
inline constexpr std::string_view null_car_block = "a null car block";
inline constexpr std::string_view current_car_past = "g_currentCar past the eight";
inline constexpr std::string_view race_car_without_block = "a race car without its block";
inline constexpr std::string_view skid_slot_outside = "a skid point or its links outside the ring";
inline constexpr std::string_view last_skid_outside = "the last skid point outside the ring";

// Car block words of the lamps, the skids and the name plates.
namespace skid_car {
inline constexpr std::size_t lamps = 1584;         // six i32
inline constexpr std::size_t lamp_failed = 3360;   // six bytes, 1 = burnt out
inline constexpr std::size_t last_points = 3212;   // four i32, one a wheel, -1 none
inline constexpr std::size_t plate_wanted = 1608;  // i32 text id
inline constexpr std::size_t plate_repaint = 1612;
inline constexpr std::size_t plate_drawn = 1616;
inline constexpr std::size_t plate_valid = 3388;  // byte
}  // namespace skid_car

// The blocks store's byte whose non-zero word keeps the overlays off.
inline constexpr std::size_t overlays_off_byte = 4904;

Status lay_skids(Session& session, FrameContext& context);

// Which of the after-views parts the switches let run: the overlays (neither while the blocks
// store's overlays-off word is set nor while the finish scene runs), the skids (neither while the
// glow is frozen nor with the skids switched off, the race settings' bytes) and the tyre-change
// dial (not while a replay plays back).
struct AfterViewsParts {
    bool overlays = true, skids = true, dial = true;
    friend bool operator==(const AfterViewsParts&, const AfterViewsParts&) = default;
};
AfterViewsParts after_views_parts(Session& session);

// The inputs of laying one wheel: its snapshot fields, the car's orientation and the angle
// factors; the result is the wheel's new last point (unchanged when nothing was laid).
struct WheelInputs {
    bool squeezed = false;
    float grip = 0.0f, threshold = 0.0f;  // the wheel marks at a grip at or above the threshold
    bool present = false;
    std::array<std::int32_t, 3> ground{};
    std::array<float, 15> orientation{};
    float angle_factor = 0.0f, unit_factor = 0.0f;
};
Result<std::int32_t> lay_wheel(skid_ring::PayloadMut ring, engine_tables::Payload tables, const WheelInputs& in,
                               std::uint32_t wheel, std::int32_t last);

}  // namespace zelk::race
