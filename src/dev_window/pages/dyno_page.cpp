/*
 * Measures the car's full-throttle drive at 400 speeds in each gear and draws the result with
 * ImGui beside live data. draw_dyno_page holds the state's lock, fills the stored measurement
 * through measure_car when it is empty or the button is pressed, and passes it to the drawing
 * code. Measuring works by writing a gear into the live car record and asking dyno::drive_at for
 * the drive, so a dyno::KeptWords object must exist before the first write. The stored curves stay
 * as they were measured, while the present point and the acceleration samples are read from the
 * session at every draw.
 */
#include "dev_window/pages/dyno_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "dev_window/pages/dyno.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::dev_window {

namespace {

namespace dyno_car = physics::car;
namespace ep = sections::engine_parameters;

// What a measurement reads of the car: the engine limit, the gear count, the engine parameters
// words 518..520 as the shift-up, clutch and shift-down fractions of the limit, and the drag
// words (v^2 x five / the drive divisor + the road drag).
struct DynoCarFigures {
    float limit = 0;
    std::uint32_t gear_count = 0;
    float shift_up = 0, clutch = 0, shift_down = 0;
    float k2 = 0, d1 = 0, d2 = 0;
};

DynoCarFigures dyno_car_figures(Session& session) {
    DynoCarFigures f;
    f.limit = session.current_car.read()->f32(dyno_car::engine_speed_max);
    f.gear_count = session::physics_record_ref(session)->u32(physics::record::gear_count);
    {
        auto engine = session.engine_parameters.read();
        // The fields are named for shifting, but here they serve as the zone borders that
        // dyno_zone compares with, each a fraction of the limit.
        f.shift_up = engine->f32(ep::upshift);
        f.clutch = engine->f32(ep::downshift_revs);
        f.shift_down = engine->f32(ep::downshift_braking);
    }
    f.k2 = session.physics_constants.at(constants::drive_divisor);
    f.d1 = session.physics_constants.at(constants::five);
    f.d2 = session.physics_constants.at(constants::road_drag);
    return f;
}

// Indexed by the numeric value of DynoZone, as are the names below, so both arrays must keep the
// order of the enum.
const ImVec4 dyno_zone_colours[] = {{1.0f, 0.35f, 0.3f, 1.0f},
                                   {0.35f, 0.9f, 0.4f, 1.0f},
                                   {1.0f, 0.85f, 0.3f, 1.0f},
                                   {0.4f, 0.7f, 1.0f, 1.0f}};
constexpr const char* dyno_zone_names[] = {"over shift up", "normal", "clutch", "shift down"};
// Entries 0 to 5 belong to the gears of the same number; the last one serves any other gear value,
// negative ones included.
const ImVec4 dyno_gear_colours[] = {{0.7f, 0.7f, 0.7f, 1.0f}, {1.0f, 0.35f, 0.3f, 1.0f}, {1.0f, 0.6f, 0.2f, 1.0f},
                                   {1.0f, 0.9f, 0.3f, 1.0f}, {0.35f, 0.9f, 0.4f, 1.0f}, {0.4f, 0.7f, 1.0f, 1.0f},
                                   {0.8f, 0.5f, 1.0f, 1.0f}};
const ImVec4 dyno_drag_colour{0.9f, 0.5f, 0.9f, 1.0f};
const ImVec4 dyno_white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr ImU32 dyno_plot_fill = 0xFF110C0C, dyno_grid_colour = 0xFF4C3F3F, dyno_label_colour = 0xFF999999, dyno_now_colour = 0x99FFFFFF;

void dyno_grey(const std::string& text) {
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    ImGui::TextDisabled("%s", text.c_str());
}

void dyno_coloured(const ImVec4& colour, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// A plot frame at the cursor, reserved with a dummy, and its mapping of values to the screen.
struct DynoPlotFrame {
    ImVec2 origin, size;
    float x0, x1, y0, y1;
    ImVec2 at(float x, float y) const {
        // A range without width gives 0 instead of a division by zero, which puts the point on the
        // left or bottom edge. Values outside the range are not clamped and land outside the
        // frame.
        const float sx = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0f;
        const float sy = y1 > y0 ? (y - y0) / (y1 - y0) : 0.0f;
        // Screen y grows downwards, so the height is subtracted from the bottom edge. With
        // origin.y 100, size.y 200 and a range of 0 to 10, the value 2.5 gives 100 + 200 - 50 =
        // 250.
        return {origin.x + sx * size.x, origin.y + size.y - sy * size.y};
    }
};

DynoPlotFrame open_dyno_plot(float height, float x0, float x1, float y0, float y1, float x_step, float y_step) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size{std::max(ImGui::GetContentRegionAvail().x, 1.0f), height};
    draw->AddRectFilled(origin, {origin.x + size.x, origin.y + size.y}, dyno_plot_fill);
    // Draw list calls do not move the cursor; the dummy takes up the space so that the next widget
    // comes below the plot.
    ImGui::Dummy(size);
    const DynoPlotFrame frame{origin, size, x0, x1, y0, y1};
    // x_step must be above 0, or the loop would not end; the callers pass 10 and 50.
    for (float x = x0; x <= x1; x += x_step) {
        draw->AddLine(frame.at(x, y0), frame.at(x, y1), dyno_grid_colour);
        draw->AddText(frame.at(x, y0), dyno_label_colour, fmt::format("{:.0f}", x).c_str());
    }
    // Limits the horizontal lines to about 64 however large the range is. A range of 1010 with a
    // y_step of 2 gets a step of about 15.8 instead.
    const float least_step = (y1 - y0) / 64.0f;
    const float step = std::max(y_step, least_step);
    if (step > 0 && std::isfinite(step)) {
        // Starts at the first multiple of the step inside the range, so that a line falls on zero
        // or very near it: y0 = -7 with step 2 begins at ceil(-3.5) x 2 = -6.
        for (float y = std::ceil(y0 / step) * step; y <= y1; y += step) {
            draw->AddLine(frame.at(x0, y), frame.at(x1, y), dyno_grid_colour);
            draw->AddText(frame.at(x0, y), dyno_label_colour, fmt::format("{:.0f}", y).c_str());
        }
    }
    return frame;
}

void draw_dyno_curve(const DynoPlotFrame& frame, const std::vector<DynoPlotPoint>& points, ImU32 colour) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Joins each point to the one before it, so a list of no points or one point draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        draw->AddLine(frame.at(points[i - 1].speed, points[i - 1].value), frame.at(points[i].speed, points[i].value),
                      colour, 1.5f);
}

void draw_dyno_measurement(Session& session, const DynoMeasurement& m) {
    ImGui::TextUnformatted(fmt::format("{} gears, limit {:.0f}; shift up at {:.2f}, clutch below {:.2f}, down below "
                                       "{:.2f} of it",
                                       m.curves.size(), m.figures[0], m.figures[1], m.figures[2], m.figures[3])
                               .c_str());
    for (std::size_t z = 0; z < 4; ++z) {
        if (z != 0) ImGui::SameLine();
        dyno_coloured(dyno_zone_colours[z], dyno_zone_names[z]);
    }
    ImGui::SameLine();
    dyno_coloured(dyno_drag_colour, "drag");
    ImGui::SameLine();
    dyno_coloured(dyno_white, "best drive less drag");

    // Both start at 0, so the zero line stays in the plot even when the best drive exceeds the
    // drag everywhere. Drag above the drive pulls the bottom below zero.
    float least = 0, greatest = 0;
    for (const DynoPlotPoint& p : m.best_less_drag) least = std::min(least, p.value);
    for (const auto& curve : m.curves)
        for (const DynoCurvePoint& p : curve) greatest = std::max(greatest, p.drive);
    // Leaves 150 pixels for the text and the acceleration plot below, but never goes under 160:
    // 600 left gives 450, 250 left gives 160.
    const float height = std::max(ImGui::GetContentRegionAvail().y - 150.0f, 160.0f);
    const DynoPlotFrame plot = open_dyno_plot(height, 0, dyno_top_speed, least, 1.05f * greatest, 10.0f,
                                     std::max(greatest / 5.0f, 0.001f));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (const auto& curve : m.curves) {
        // Each segment takes the zone colour of its starting point, so a colour changes one sample
        // after the border is crossed.
        for (std::size_t i = 1; i < curve.size(); ++i)
            draw->AddLine(plot.at(curve[i - 1].speed, curve[i - 1].drive), plot.at(curve[i].speed, curve[i].drive),
                          ImGui::GetColorU32(dyno_zone_colours[static_cast<std::size_t>(curve[i - 1].zone)]), 1.5f);
    }
    draw_dyno_curve(plot, m.drag, ImGui::GetColorU32(dyno_drag_colour));
    draw_dyno_curve(plot, m.best_less_drag, ImGui::GetColorU32(dyno_white));

    if (const std::optional<DynoNow> now = dyno_now(session)) {
        const ImVec2 point = plot.at(now->speed, now->drive);
        draw->AddLine({point.x, plot.origin.y}, {point.x, plot.origin.y + plot.size.y}, dyno_now_colour, 1.0f);
        draw->AddLine({plot.origin.x, point.y}, {plot.origin.x + plot.size.x, point.y}, dyno_now_colour, 1.0f);
        draw->AddCircleFilled(point, 4.0f, ImGui::GetColorU32(dyno_white));
        ImGui::TextUnformatted(fmt::format("Now: speed {:.1f}, gear {}, {:.0f}% of the limit, full throttle's drive {:.2f}",
                                           now->speed, now->gear, 100.0f * now->fraction, now->drive)
                                   .c_str());
    } else {
        dyno_grey("Now: neutral, reverse or over the limit");
    }

    // The acceleration test's samples.
    std::array<float, 256> speeds{};
    std::array<std::int32_t, 256> gears{};
    {
        // The two curves are copied out in one read, 256 words each at a stride of 4 bytes, and
        // the view ends with the braces before any drawing.
        auto engine = session.engine_parameters.read();
        for (std::size_t j = 0; j < speeds.size(); ++j) {
            speeds[j] = engine->f32(ep::speed_curve + 4 * j);
            gears[j] = engine->i32(ep::gear_curve + 4 * j);
        }
    }
    float fastest = 0;
    for (const float s : speeds) fastest = std::max(fastest, s);
    // With no sample above 0 there is no speed to scale the plot by, so the message replaces it.
    if (!(fastest > 0)) {
        dyno_grey("The acceleration test has not run for this car.");
        return;
    }
    ImGui::TextUnformatted("The acceleration test: speed by time (one sample in twenty steps), by gear");
    const DynoPlotFrame test = open_dyno_plot(110.0f, 0, 255, 0, 1.05f * fastest, 50.0f, std::max(fastest / 4.0f, 0.001f));
    for (std::size_t j = 0; j + 1 < speeds.size(); ++j) {
        // The segment from j to j + 1 is coloured by the gear of its later sample.
        const std::int32_t gear = gears[j + 1];
        const ImVec4& colour = gear >= 0 && gear <= 5 ? dyno_gear_colours[gear] : dyno_gear_colours[6];
        draw->AddLine(test.at(static_cast<float>(j), speeds[j]), test.at(static_cast<float>(j + 1), speeds[j + 1]),
                      ImGui::GetColorU32(colour), 1.5f);
    }
}

}  // namespace

DynoState& dyno_state() {
    // Built on the first call and shared by every later caller; the language runs the
    // initialisation once even when threads race for it.
    static DynoState state;
    return state;
}

DynoZone dyno_zone(float fraction, float shift_up, float clutch, float shift_down) {
    // The order of the tests matters, since a fraction below shift_down is usually below clutch
    // too and would be reported as Clutch. With borders 0.9, 0.5 and 0.3, 0.9 is OverShiftUp, 0.6
    // Normal, 0.3 Clutch and 0.2 ShiftDown.
    if (fraction >= shift_up) return DynoZone::OverShiftUp;
    if (fraction < shift_down) return DynoZone::ShiftDown;
    if (fraction < clutch) return DynoZone::Clutch;
    return DynoZone::Normal;
}

std::optional<DynoMeasurement> measure_car(Session& session) {
    const DynoCarFigures f = dyno_car_figures(session);
    // Written as a negation so that a limit that is not a number is refused as well.
    if (!(f.limit > 0) || f.gear_count == 0) return std::nullopt;
    const std::uint32_t gears = std::min(f.gear_count, dyno_most_gears);
    DynoMeasurement m;
    m.figures = {f.limit, f.shift_up, f.clutch, f.shift_down};
    // The lowest float marks a speed at which no gear has given a valid drive yet.
    std::vector<float> best(dyno_speed_count, std::numeric_limits<float>::lowest());
    {
        // Must be made before the first gear is written; it lives until the closing brace, after
        // the last gear has been tried.
        const dyno::KeptWords kept(session);
        for (std::uint32_t g = 1; g <= gears; ++g) {
            session.current_car.write()->set_i32(dyno_car::gear, static_cast<std::int32_t>(g));
            // Added even if no speed proves valid in this gear, so the number of curves equals the
            // number of gears measured.
            std::vector<DynoCurvePoint>& curve = m.curves.emplace_back();
            for (std::size_t i = 0; i < dyno_speed_count; ++i) {
                // The steps are 71 / 400 = 0.1775 apart: i = 200 gives 35.5 and the last, i = 399,
                // gives 70.8225, so 71 itself is not sampled.
                const float v = static_cast<float>(i) / static_cast<float>(dyno_speed_count) * dyno_top_speed;
                const dyno::DynoPoint p = dyno::drive_at(session, v);
                if (p.valid == 0) continue;
                curve.push_back({v, p.drive, dyno_zone(p.fraction, f.shift_up, f.clutch, f.shift_down)});
                best[i] = std::max(best[i], p.drive);
            }
        }
    }
    for (std::size_t i = 0; i < dyno_speed_count; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(dyno_speed_count) * dyno_top_speed;
        // The sum is carried in x87::Value and turned into a float at the end.
        const float drag = (x87::Value(v) * v * f.d1 / f.k2 + f.d2).f32();
        m.drag.push_back({v, drag});
        // Speeds that no gear reaches are left out, so this list can be shorter than the drag
        // list.
        if (best[i] > std::numeric_limits<float>::lowest()) m.best_less_drag.push_back({v, best[i] - drag});
    }
    return m;
}

std::optional<DynoNow> dyno_now(Session& session) {
    std::int32_t gear = 0;
    float speed = 0, limit = 0;
    {
        // The values are copied out and the view ends before KeptWords and drive_at work on the
        // session.
        auto car = session.current_car.read();
        gear = car->i32(dyno_car::gear);
        speed = car->f32(dyno_car::front_wheel_speed);
        limit = car->f32(dyno_car::engine_speed_max);
    }
    if (gear < 1 || gear > 7 || !std::isfinite(speed) || !(limit > 0)) return std::nullopt;
    const dyno::KeptWords kept(session);
    // No gear is written here, so the drive is that of the gear the car is in, checked above to be
    // 1 to 7.
    const dyno::DynoPoint p = dyno::drive_at(session, speed);
    if (p.valid == 0) return std::nullopt;
    return DynoNow{speed, gear, p.fraction, p.drive};
}

void draw_dyno_page(Session& session, DynoState& state) {
    std::lock_guard hold(state.lock);
    const bool pressed = ImGui::Button("Measure the car");
    // A failed measurement empties the state, so an old result does not outlive its car on a
    // button press, and the attempt is repeated at each draw until one succeeds.
    if (pressed || !state.measurement) state.measurement = measure_car(session);
    dyno_grey("the last car simulated, full throttle; measure again after a change of car");
    if (!state.measurement) {
        dyno_grey("No car loaded: open this in a race.");
        return;
    }
    draw_dyno_measurement(session, *state.measurement);
}

}  // namespace zelk::dev_window
