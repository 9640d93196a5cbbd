/*
 * Advances a car's wear gauges by one step from its motion, controls, ground and collisions.
 * wear_step first derives its inputs into the WearRecord, then applies them to the gauges through
 * Gauges, and last rebuilds the summary gauges from their parts. The numbered parts depend on
 * their order: suspension settings come from the wear of the step before, later parts read heat
 * and excess revs set by earlier ones, and the totals need finished parts. Arithmetic runs in
 * Value, and each f32() narrows to float, so moving one can change results.
 */
#include "physics/course/wear.hpp"

#include <cmath>
#include <string>

#include "physics/car_vectors.hpp"
#include "physics/contact_layout.hpp"
#include "physics/helpers.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::physics {

namespace {

using x87::Value;

// The car's fields the wear reads besides its gauges.
namespace at {
constexpr std::size_t brake_balance = 44;  // b bal 1, 256 = 1.0
constexpr std::size_t ride_height = 56;    // set h 1
constexpr std::size_t stiffness = 60;      // set s 1
constexpr std::size_t wetness = 504;       // wetns
constexpr std::size_t ride_heights = 896;  // actsh1..4
constexpr std::size_t stiffnesses = 912;   // actss1..4
constexpr std::size_t mean_stiffness = 928;  // actss
constexpr std::size_t mean_height = 932;     // actsh
}  // namespace at

constexpr float bottom = 0.0f, top = 100.0f;
constexpr float h = 0.01f;       // the heat step
constexpr float w = 0.000167f;   // the wear step
constexpr float rough = 0.01f;   // the roughness, heat, gear, tyre and landing factor
constexpr float settings_divisor = 256.0f;
constexpr float speed_scale = 70.0f;
constexpr float mile = 1609.3457f;

// Each ramp is start x, start y, end x, end y, flat outside that span.
constexpr WearRamp revs_ramp{80, 0, 100, 100};
constexpr WearRamp cooling_limit_ramp{50, 100, 100, 50};
constexpr WearRamp suspension_ramp{50, 0, 100, 100};
constexpr WearRamp spin_ramp{0, 1.0f, 0.2f, 3.0f};
constexpr WearRamp hard_ramp{0, 0.5f, 100, 1.0f};
constexpr WearRamp low_ride_ramp{0, 1.0f, 100, 0.5f};
constexpr WearRamp soft_ramp{0, 1.0f, 100, 0.5f};

// Rows by tyre kind + 1; columns 9 to 15 hold 100.
constexpr std::array<std::array<std::int32_t, 9>, 7> wear_table{{
    {100, 20, 40, 20, 35, 15, 30, 60, 5},
    {100, 20, 40, 10, 15, 15, 30, 60, 5},
    {100, 20, 35, 8, 13, 12, 25, 50, 4},
    {100, 18, 40, 6, 10, 10, 20, 40, 3},
    {100, 15, 35, 28, 35, 15, 30, 60, 8},
    {100, 12, 30, 22, 28, 15, 25, 50, 7},
    {100, 12, 18, 10, 12, 10, 15, 40, 3},
}};
// (dry column, wet column) by surface kind.
constexpr std::array<std::array<std::uint32_t, 2>, 16> surface_columns{{
    {0, 0}, {1, 2}, {3, 4}, {3, 4}, {7, 7}, {7, 7}, {5, 6}, {5, 6},
    {8, 8}, {7, 7}, {3, 4}, {7, 7}, {7, 7}, {0, 0}, {0, 0}, {0, 0},
}};
// The gear rates of gears -1 to 7.
constexpr std::array<float, 9> gear_rates{1.0f, 0.0f, 1.8f, 1.2f, 0.6f, 0.3f, 0.15f, 0.08f, 0.06f};
// The tyre factors of drive types 0 and 1: front, rear.
constexpr std::array<std::array<float, 2>, 2> drive_tyre_factors{{{1.2f, 1.0f}, {1.0f, 1.0f}}};

// |v| held to the divisor, as a share of it times `scale`.
float share_of(float v, float divisor, float scale) {
    float m = magnitude(v);
    if (m > divisor) m = divisor;
    return ((Value(m) / Value(divisor)) * Value(scale)).f32();
}

class Gauges {
  public:
    explicit Gauges(CarImage car) : car_(car) {}
    float get(std::size_t g) const { return car_.f32(gauge::at(g)); }
    void set(std::size_t g, float v) { car_.set_f32(gauge::at(g), v); }
    // Adds the amount and clamps to bottom .. top (top from its value on).
    void add(std::size_t g, Value amount) {
        // The clamp follows each single addition, so splitting a gain and a loss into two calls
        // matters. A gauge at 100 that gains 1 and then loses 0.03 ends at 99.97, where one call
        // with the net amount would leave it at 100.
        float v = (Value(get(g)) + amount).f32();
        if (v < bottom) v = bottom;
        if (v >= top) v = top;
        set(g, v);
    }
    // Adds without a clamp.
    void raise(std::size_t g, Value amount) { set(g, (Value(get(g)) + amount).f32()); }

  private:
    CarImage car_;
};

std::size_t gear_gauge(std::int32_t gear) {
    // Widened before adding 1 so that the largest 32-bit gear cannot overflow ahead of the range
    // check. Gear -1 maps to offset 0 and gear 7 to offset 8.
    const std::int64_t index = std::int64_t{gear} + 1;
    if (index < 0 || index >= 9) panic("a gear's wear gauge: the gear is not -1 .. 7");
    return gauge::gearrvs + static_cast<std::size_t>(index);
}

}  // namespace

// Interpolates linearly between the ramp's two points and holds the end values outside them. With
// the revs ramp 80, 0, 100, 100, an x of 90 gives 50 and an x of 70 gives 0.
float wear_ramp(float x, const WearRamp& r) {
    if (x < r[0]) return r[1];
    if (x >= r[2]) return r[3];
    const float span = (Value(r[2]) - Value(r[0])).f32();
    if (span == bottom || std::isnan(bottom)) return r[1];
    return (Value(r[1]) + (Value(x) - Value(r[0])) / Value(span) * (Value(r[3]) - Value(r[1]))).f32();
}

Status wear_step(float factor, CarImage car, const WearSources& in, WearRecord& r) {
    Gauges g(car);
    // 1. Settings.
    r.susph = (Value(car.i32(at::ride_height)) / Value(settings_divisor)).f32();
    r.susps = (Value(car.i32(at::stiffness)) / Value(settings_divisor)).f32();
    // A share of braking where 256 stands for 1.0: a setting of 154 puts about 0.6 of the pad wear
    // in front and 0.4 at the rear.
    r.brkbal = (Value(car.i32(at::brake_balance)) / Value(settings_divisor)).f32();

    // 2. The corners' stiffness and ride height.
    Value stiff_sum = 0.0, height_sum = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const float s = g.get(gauge::susp1 + i);
        const float ramp = wear_ramp(s, suspension_ramp);
        // Wear up to 50 costs no stiffness, and beyond that it costs two points for each point of
        // wear. A setting of 192 (0.75) with a gauge at 75 leaves 75 - 50 = 25.
        float stiffness = (Value(r.susps) * Value(100.0f) - Value(ramp)).f32();
        if (stiffness < 0) stiffness = 0;
        if (stiffness > 100) stiffness = 100;
        float height = (Value(r.susph) * Value(100.0f)).f32();
        // A fully worn corner drops to the bottom and turns rigid, overriding the settings. The
        // exact comparison works because Gauges::add clamps to exactly 100.
        if (s == 100.0f) stiffness = 100.0f, height = 0.0f;
        car.set_f32(at::stiffnesses + 4 * i, stiffness);
        car.set_f32(at::ride_heights + 4 * i, height);
        stiff_sum = Value(stiff_sum.f32()) + Value(stiffness);
        height_sum = Value(height_sum.f32()) + Value(height);
    }
    car.set_f32(at::mean_stiffness, (Value(0.25f) * Value(stiff_sum.f32())).f32());
    car.set_f32(at::mean_height, (Value(0.25f) * Value(height_sum.f32())).f32());

    // 3. Inputs.
    r.drivetype = static_cast<std::int32_t>(in.drive_type);
    const float rev_limit = car.f32(car::engine_speed_max);
    const float engine_speed = car.f32(car::engine_speed);
    r.revs = share_of(engine_speed, rev_limit, 100.0f);
    const float forward = car.f32(car::forward_speed);
    r.speed = share_of(forward, speed_scale, 100.0f);
    r.roughness = in.roughness;
    const float front = car.f32(car::front_wheel_speed), rear = car.f32(car::rear_wheel_speed);
    r.fwhlspin = share_of((Value(forward) - Value(front)).f32(), speed_scale, 1.0f);
    r.rwhlspin = share_of((Value(forward) - Value(rear)).f32(), speed_scale, 1.0f);
    // Slip counts five times on top of the wheel's own speed. With the car at 20 and the wheel at
    // 22 this is (2 * 5 + 22) / 70, about 0.46, against 0.29 for a wheel rolling at 20; it drives
    // the tyre heat in part 8.
    r.fwhlspd = share_of(((Value(front) - Value(forward)) * Value(5.0f) + Value(front)).f32(), speed_scale, 1.0f);
    r.rwhlspd = share_of(((Value(rear) - Value(forward)) * Value(5.0f) + Value(rear)).f32(), speed_scale, 1.0f);
    r.tyrecontact = car.u8(car::all_wheels_off) != 0 ? 0.0f : 1.0f;
    const std::int32_t brake = car.i32(car::brake);
    // A brake input below 16 of 256, or a car slower than 1, counts as no braking, so a held brake
    // at rest neither heats nor wears anything.
    r.brakeon = magnitude(forward) >= 1.0f && brake >= 16 ? (Value(brake) / Value(settings_divisor)).f32() : 0.0f;
    r.turboon = engine_speed <= (Value(0.5f) * Value(rev_limit)).f32() ? 0.0f : 1.0f;
    // The clutch state tells the change: 0 while the box settles after a change (a little wear),
    // 1 after an over-rev correction (much), 2 while engaged (none). The gear-changed flag
    // only ever goes to 1, so it cannot tell an engaged box from one changing.
    const std::uint8_t change = car.u8(car::clutch);
    r.gearch = change == 0 ? 1 : change == 2 ? 0 : -1;
    r.gearin = car.i32(car::gear);
    // A car without a tyre kind gets -1, which part 11 turns into row 0 of the wear table.
    r.tyretype = car.u8(car::tyre_kind_present) == 0 ? -1 : in.tyre_kind;
    r.surface = in.surface;
    r.water = in.surface == 5 ? 1.0f : 0.0f;
    r.wetness = car.f32(at::wetness);

    // 4. The collision corner and amount.
    const float impulse = car.f32(car::strongest_impulse);
    r.colcrnr = 0;
    if (impulse != 0.0f) {
        const float x = car.f32(car::contact_point), z = car.f32(car::contact_point + 8);
        // Numbers the corners 1 and 2 for z at or above zero and 3 and 4 below it, the odd one
        // having x below zero. Part 17 treats 1 and 2 as the front; 0 means no impulse.
        r.colcrnr = (z >= 0 ? 2 : 4) - (x < 0 ? 1 : 0);
    }
    // Grows with the square of the impulse: 4 gives 16 / 3150, about 0.005, and 10 gives about
    // 0.032. These sit around the two thresholds of part 17.
    r.collamt = (Value(impulse) * Value(impulse) / Value(45.0f) / Value(speed_scale)).f32();

    // 5. Landings.
    float v = (-Value(car.f32(car::up_velocity)) - Value(0.05f)).f32();
    // Written as a negated test so that a NaN also becomes 0. With the cap at 8, the landing
    // strength below stays within 4 * 8 * 8 = 256.
    if (!(v > 0)) v = 0;
    if (v > 8) v = 8;
    const float landing = (Value(4.0f) * Value(v) * Value(v)).f32();
    Value land_sum = 0.0;
    bool any = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool was_down = car.u32(car::previous_squeeze + 4 * i) != 0;
        // A wheel that was already pressed down in the previous step is not landing, so driving
        // over bumps on the ground adds nothing here.
        r.landamts[i] = was_down ? 0.0f : (Value(car.f32(car::squeeze + 4 * i)) * Value(landing)).f32();
        any = any || r.landamts[i] != 0.0f;
        land_sum = Value(land_sum.f32()) + Value(r.landamts[i]);
    }
    r.landamt = 0.0f;
    if (any) {
        r.landamt = (Value(0.25f) * Value(land_sum.f32())).f32();
        // Half of each wheel's landing is shared with the others. Amounts 8, 0, 0, 0 have a mean
        // of 2 and become 5, 1, 1, 1, so wheels that did not land take some wear too.
        for (float& l : r.landamts) l = (Value(0.5f) * Value(l) + Value(r.landamt) * Value(0.5f)).f32();
    }

    // 6. A collision held off.
    if (r.collamt != 0.0f && in.hold_off != nullptr && *in.hold_off != 0) {
        // Clearing the amount here, before part 17, suppresses all the collision wear. Each hit
        // during the hold sets the counter back to 100, so continued contact prolongs it.
        r.collamt = 0.0f;
        *in.hold_off = 100;
    }

    // 7.
    r.framernd = in.frame_random;
    r.rexp = wear_ramp(r.revs, revs_ramp);

    // 8. Brakes and dampers.
    g.add(gauge::bwet, Value(r.water) * Value(100.0f) * Value(h));
    g.add(gauge::bwet, -(Value(3.0f) * Value(h)));
    g.add(gauge::bwet, -(Value(r.brakeon) * Value(7.0f) * Value(h)));
    for (std::size_t b : {std::size_t{gauge::btmpf}, std::size_t{gauge::btmpr}}) {
        g.add(b, Value(r.brakeon) * Value(2.0f) * Value(h));
        // Cooling is constant while heating follows the brake, so the gauge rises only with a
        // brake share above 0.4; full braking nets 0.02 - 0.008 = 0.012 a step.
        g.add(b, -(Value(h) * Value(0.8f)));
    }
    g.add(gauge::ttmpf, Value(r.fwhlspd) * Value(5.0f) * Value(h));
    g.add(gauge::ttmpf, -(Value(0.01f) * Value(h)));
    g.add(gauge::ttmpr, Value(r.rwhlspd) * Value(5.0f) * Value(h));
    g.add(gauge::ttmpr, -(Value(0.01f) * Value(h)));

    // 9. Coolant.
    r.rlim = wear_ramp(g.get(gauge::cooling), cooling_limit_ramp);
    r.rexs = (Value(r.revs) - Value(r.rlim)).f32();
    if (r.rexs < 0) r.rexs = 0;
    g.add(gauge::ctmp, Value(r.rexs) * Value(0.2f) * Value(h));
    g.add(gauge::ctmp, -(Value(1.0f) * Value(h)));
    // Driving speed cools as well: at a speed share of 50 this takes off another 0.01, as much as
    // the constant loss above.
    g.add(gauge::ctmp, -(Value(r.speed) * Value(0.02f) * Value(h)));

    // 10. Suspension feel and roughness.
    const float mean_stiffness = car.f32(at::mean_stiffness), mean_height = car.f32(at::mean_height);
    auto squared = [](float x) { return (Value(x) * Value(x)).f32(); };
    // Squaring spreads the ramps from 0.25 to 1. Soft and hard run against each other: a mean
    // stiffness of 0 gives 1 and 0.25, 100 gives 0.25 and 1, and 50 gives 0.5625 for both.
    r.softsusp = squared(wear_ramp(mean_stiffness, soft_ramp));
    r.hardsusp = squared(wear_ramp(mean_stiffness, hard_ramp));
    r.lowmul = squared(wear_ramp(mean_height, low_ride_ramp));
    // Tyre wear triples once the wheel and the car differ by 0.2 of the speed scale, which is 14,
    // and goes no higher.
    r.spin_factors = {wear_ramp(r.fwhlspin, spin_ramp), wear_ramp(r.rwhlspin, spin_ramp)};
    const float rough_speed = (Value(0.015f) * Value(r.roughness) * Value(r.speed)).f32();
    r.ruffspd = (Value(rough_speed) * Value(r.tyrecontact)).f32();
    // Soft and low suspension passes rough ground on to the body, steering and drivetrain, while
    // the hard variant below is what wears the suspension itself.
    r.rufflosoftspd = (Value(r.tyrecontact) * Value(r.softsusp) * Value(rough_speed) * Value(r.lowmul)).f32();
    r.ruffhardspd = (Value(r.hardsusp) * Value(r.ruffspd)).f32();

    // 11. Tyre miles.
    const std::int32_t row = r.tyretype + 1;
    // A refusal here comes after the corner settings and the heat gauges have been written, so a
    // failed step leaves the car partly updated.
    if (row < 0 || row > 6) return Error::bad_input(std::string(tyre_kind_outside));
    const auto& columns = surface_columns[static_cast<std::uint32_t>(r.surface) & 15];
    std::array<float, 2> values{};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::uint32_t index = static_cast<std::uint32_t>(row) * 16 + columns[k];
        if (index > 111) return Error::bad_input(std::string(column_past_table));
        values[k] = static_cast<float>(columns[k] < 9 ? wear_table[row][columns[k]] : 100);
    }
    // Blends the dry and wet columns by wetness. Tyre kind 0 on surface 1 has 20 and 40; at
    // wetness 0.25 that is 2.5 * (10 + 15) = 62.5. A larger result means slower tyre wear.
    r.tyremiles = (Value(2.5f) * (Value(values[1]) * Value(r.wetness) +
                                  (Value(1.0f) - Value(r.wetness)) * Value(values[0])))
                      .f32();

    // 12. General wear.
    const std::size_t current_gear = gear_gauge(r.gearin);
    g.add(gauge::clutch, Value(0.075f) * Value(w));
    g.add(gauge::diff, Value(0.125f) * Value(w));
    g.add(gauge::elect, Value(0.5f) * Value(w));
    for (std::size_t l = 0; l < 6; ++l) g.add(gauge::lights1 + l, Value(0.25f) * Value(w));
    g.add(gauge::steer, Value(0.25f) * Value(w));
    for (std::size_t s = 0; s < 4; ++s) g.add(gauge::susp1 + s, Value(0.1f) * Value(w));
    g.add(gauge::engine, Value(0.075f) * Value(w));
    g.add(gauge::exhaust, Value(0.15f) * Value(w));
    g.add(gauge::turbo, Value(r.turboon) * Value(0.009f) * Value(r.revs) * Value(w));
    g.add(gauge::cooling, Value(0.075f) * Value(w));
    // Gear 0 has a rate of 0 and gains nothing here, while first gear at full revs gains 1.8 * 100
    // * 0.00001 = 0.0018 a step.
    g.add(current_gear, Value(gear_rates[current_gear - gauge::gearrvs]) * Value(r.revs) * Value(0.001f) *
                            Value(0.01f));
    g.add(gauge::pad_front, Value(35.0f) * Value(r.brkbal) * Value(r.brakeon) * Value(w));
    g.add(gauge::pad_rear, Value(35.0f) * (Value(1.0f) - Value(r.brkbal)) * Value(r.brakeon) * Value(w));
    g.add(gauge::elect, Value(r.water) * Value(50.0f) * Value(w));
    for (std::size_t l = 0; l < 6; ++l) g.add(gauge::lights1 + l, Value(r.water) * Value(25.0f) * Value(w));

    // 13. Tyres.
    const float tyre_wear =
        (Value(100.0f) * (Value(r.speed) / (Value(mile) * Value(r.tyremiles))) * Value(r.tyrecontact)).f32();
    if (in.drive_type > 1) panic("a kind table: the kind is not 0 or 1");
    const auto& factors = drive_tyre_factors[in.drive_type];
    const float front_factor = (Value(tyre_wear) * Value(factors[0])).f32();
    const float rear_factor = (Value(tyre_wear) * Value(factors[1])).f32();
    for (std::size_t t = 0; t < 2; ++t) g.add(gauge::tyre1 + t, Value(r.spin_factors[0]) * Value(front_factor) * Value(rough));
    for (std::size_t t = 2; t < 4; ++t) g.add(gauge::tyre1 + t, Value(rear_factor) * Value(r.spin_factors[1]) * Value(rough));

    // 14. Engine heat.
    g.add(gauge::engine, Value(0.0002f) * Value(r.rexp) * Value(rough));
    g.add(gauge::cooling, Value(0.0003f) * Value(r.rexp) * Value(rough));
    if (r.rexs >= 0) {
        g.add(gauge::engine, Value(0.0005f) * Value(g.get(gauge::ctmp)) * Value(rough));
        g.add(gauge::cooling, Value(0.005f) * Value(r.rexs) * Value(rough));
    }

    // 15. Gear changes.
    if (r.gearch == 1) {
        // These additions skip the clamp, so a gauge at 99.9 can stand at 100.1 until a later add
        // brings it back to 100.
        g.raise(gauge::clutch, Value(0.02f));
        g.raise(current_gear, Value(0.008f));
    } else if (r.gearch == -1) {
        g.raise(gauge::clutch, Value(0.2f));
        g.raise(current_gear, Value(0.15f));
    }

    // 16. Rough ground.
    for (std::size_t k = 0; k < 4; ++k) g.add(gauge::whl1 + k, Value(0.15f) * Value(r.ruffspd) * Value(rough));
    g.add(gauge::steer, Value(0.08f) * Value(r.rufflosoftspd) * Value(rough));
    for (std::size_t k = 0; k < 4; ++k) g.add(gauge::susp1 + k, Value(0.125f) * Value(r.ruffhardspd) * Value(rough));
    g.add(gauge::bdywrk, Value(0.05f) * Value(r.rufflosoftspd) * Value(rough));
    g.add(gauge::engine, Value(0.06f) * Value(r.rufflosoftspd) * Value(rough));
    g.add(gauge::exhaust, Value(0.3f) * Value(r.rufflosoftspd) * Value(rough));
    for (std::size_t gear = gauge::gearrvs; gear < gauge::gearbox; ++gear)
        if (gear != gauge::gear0) g.add(gear, Value(0.08f) * Value(r.rufflosoftspd) * Value(rough));
    g.add(gauge::diff, Value(0.32f) * Value(r.rufflosoftspd) * Value(rough));

    // 17. Collisions.
    if (r.collamt >= 0.005f) g.add(gauge::bdywrk, Value(8.0f) * Value(r.collamt));
    if (r.collamt >= 0.02f) {
        // From here on the damage scales with the caller's factor, and the record keeps the scaled
        // amount.
        r.collamt = (Value(factor) * Value(r.collamt)).f32();
        const Value amount = r.collamt;
        const std::int32_t corner = r.colcrnr;
        if (corner >= 1 && corner <= 4) {
            const auto c = static_cast<std::size_t>(corner - 1);
            g.add(gauge::lights1 + c, Value(80.0f) * amount);
            g.add(corner <= 2 ? gauge::lightsf : gauge::lightsb, Value(40.0f) * amount);
        }
        g.add(gauge::steer, Value(16.0f) * amount);
        g.add(gauge::elect, Value(15.0f) * amount);
        g.add(gauge::clutch, Value(15.0f) * amount);
        g.add(gauge::diff, Value(10.0f) * amount);
        g.add(gauge::turbo, Value(12.0f) * amount);
        for (std::size_t gear = gauge::gearrvs; gear < gauge::gearbox; ++gear) g.add(gear, Value(10.0f) * amount);
        // Comes on top of the 10 each gear has just received, so the engaged gear takes 35 times
        // the amount in all, up to the clamp.
        g.add(current_gear, Value(25.0f) * amount);
        if (corner >= 1 && corner <= 4) {
            const auto c = static_cast<std::size_t>(corner - 1);
            g.add(gauge::whl1 + c, Value(40.0f) * amount);
            g.add(gauge::susp1 + c, Value(10.0f) * amount);
            // A hit on a front corner also reaches the cooling, the engine and the pads of both
            // axles.
            if (corner <= 2) {
                g.add(gauge::cooling, Value(50.0f) * amount);
                g.add(gauge::engine, Value(30.0f) * amount);
                g.add(gauge::pad_front, Value(20.0f) * amount);
                g.add(gauge::pad_rear, Value(20.0f) * amount);
            }
        }
    }

    // 18. Landings.
    for (std::size_t i = 0; i < 4; ++i) g.add(gauge::susp1 + i, Value(6.0f) * Value(r.landamts[i]) * Value(rough));
    g.add(gauge::exhaust, Value(7.0f) * Value(r.landamt) * Value(rough));
    g.add(gauge::steer, Value(3.0f) * Value(r.landamt) * Value(rough));

    // 19. Totals.
    auto sum = [&](std::size_t first, std::size_t count, std::size_t skip = gauge::count) {
        Value total = 0.0;
        for (std::size_t k = first; k < first + count; ++k)
            if (k != skip) total = Value((total + Value(g.get(k))).f32());
        return total;
    };
    g.set(gauge::lights, (sum(gauge::lights1, 6) / Value(6.0f)).f32());
    g.set(gauge::brakes, ((Value(g.get(gauge::pad_front)) + Value(g.get(gauge::pad_rear))) * Value(0.5f)).f32());
    r.tyref = (Value(0.5f) * (Value(g.get(gauge::tyre1)) + Value(g.get(gauge::tyre1 + 1)))).f32();
    r.tyrer = (Value(0.5f) * (Value(g.get(gauge::tyre1 + 2)) + Value(g.get(gauge::tyre1 + 3)))).f32();
    g.set(gauge::tyres, ((Value(r.tyref) + Value(r.tyrer)) * Value(0.5f)).f32());
    // Three halvings divide by eight, the nine gear gauges less gear 0.
    g.set(gauge::gearbox,
          (sum(gauge::gearrvs, 9, gauge::gear0) * Value(0.5f) * Value(0.5f) * Value(0.5f)).f32());
    // A weighted mean over ten parts: the four wheels count one each and the bodywork six, so with
    // the bodywork at 50 and unworn wheels the body stands at 30.
    g.set(gauge::body, (Value(0.1f) * (sum(gauge::whl1, 4) + Value(6.0f) * Value(g.get(gauge::bdywrk)))).f32());
    g.set(gauge::susp, (Value(0.25f) * sum(gauge::susp1, 4)).f32());
    Value stiffness = 0.0;
    for (std::size_t i = 0; i < 4; ++i) stiffness = Value((stiffness + Value(car.f32(at::stiffnesses + 4 * i))).f32());
    car.set_f32(at::mean_stiffness, (Value(0.25f) * stiffness).f32());
    // Done last so that the turbo wear added in the parts above is dropped for drive type 0.
    if (r.drivetype == 0) g.set(gauge::turbo, 0.0f);
    return ok();
}

}  // namespace zelk::physics
