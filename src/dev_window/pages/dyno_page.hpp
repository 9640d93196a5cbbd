// The Dyno page: the last car simulated measured at full throttle in each of its gears over the
// speeds 0 to 71, its drag and its best drive less the drag plotted against speed, the car's
// present state on the plot, and the acceleration test's samples by gear.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zelk {
struct Session;
}

namespace zelk::dev_window {

inline constexpr std::size_t dyno_speed_count = 400;
inline constexpr float dyno_top_speed = 71.0f;
inline constexpr std::uint32_t dyno_most_gears = 7;

enum class DynoZone : std::uint8_t { OverShiftUp = 0, Normal = 1, Clutch = 2, ShiftDown = 3 };

struct DynoCurvePoint {
    float speed = 0, drive = 0;
    DynoZone zone = DynoZone::Normal;
};
struct DynoPlotPoint {
    float speed = 0, value = 0;
};

struct DynoMeasurement {
    std::vector<std::vector<DynoCurvePoint>> curves;  // gears 1..G
    std::vector<DynoPlotPoint> drag;
    std::vector<DynoPlotPoint> best_less_drag;
    std::array<float, 4> figures{};  // the limit; the shift-up, clutch and shift-down fractions
};

// The page's measurement, kept for the run behind its lock.
struct DynoState {
    std::mutex lock;
    std::optional<DynoMeasurement> measurement;
};
DynoState& dyno_state();

// The zone of an engine speed fraction against the car's shift-up, clutch and shift-down fractions.
DynoZone dyno_zone(float fraction, float shift_up, float clutch, float shift_down);

// Measures the last car simulated in gears 1..min(gear count, 7); none without a positive limit or
// without gears. Every word it changes is put back before it returns.
std::optional<DynoMeasurement> measure_car(Session& session);

// The drive at the car's present speed (the second of its speed words) and gear, with the words put
// back: none in neutral, reverse, a gear past 7, a speed that is not finite, a limit not above 0 or
// an engine speed past the limit.
struct DynoNow {
    float speed = 0;
    std::int32_t gear = 0;
    float fraction = 0, drive = 0;
};
std::optional<DynoNow> dyno_now(Session& session);

void draw_dyno_page(Session& session, DynoState& state);

}  // namespace zelk::dev_window
