/*
 * Works out what the current car can still do from its wear words, then its handling values from
 * its set-up words. A car whose driver byte is 2 gets fixed grades and has its wear and failure
 * flags wiped. For any other car the wear goes through weighted products and curves into the
 * car-state section, and the chances stored there are then compared with bit ranges of one random
 * word to set or clear failure flags. The handling pass follows for both kinds of car and reads
 * the set-up, not the wear.
 */
#include "physics/grades.hpp"

#include <array>
#include <bit>

#include "physics/handling.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

using x87::Value;
namespace cs = sections::car_state;

namespace {

// Current-car fields of the grades.
namespace field {
inline constexpr std::size_t brake_balance = 44;
inline constexpr std::size_t ride_height = 56;
inline constexpr std::size_t stiffness = 60;
inline constexpr std::size_t steering = 64;
// The named fields from brakes_wet at 528 to brakes at 704 lie inside this block, so one fill over
// it clears them together. The fields from steer_pull on lie outside and need their own writes.
inline constexpr std::size_t wear_first = 528;  // the fifty wear words 528..724
inline constexpr std::size_t wear_count = 50;
inline constexpr std::size_t brakes_wet = 528;
inline constexpr std::size_t damper_front = 532;
inline constexpr std::size_t damper_rear = 536;
inline constexpr std::size_t brake_heat_front = 540;
inline constexpr std::size_t brake_heat_rear = 544;
inline constexpr std::size_t engine = 552;
inline constexpr std::size_t exhaust = 556;
inline constexpr std::size_t turbo = 560;
inline constexpr std::size_t clutch = 568;
inline constexpr std::size_t differential = 572;
inline constexpr std::size_t gear_wear = 576;  // nine: reverse, neutral, gears 1..7
inline constexpr std::size_t neutral_wear = 580;
inline constexpr std::size_t gearbox = 612;
inline constexpr std::size_t electrics = 640;  // then the four lamps, the spot lamps, the brake lamps
inline constexpr std::size_t steering_wear = 672;
inline constexpr std::size_t brake_word_front = 696;
inline constexpr std::size_t brake_word_rear = 700;
inline constexpr std::size_t brakes = 704;
inline constexpr std::size_t steer_pull = 888;
inline constexpr std::size_t ride_heights = 896;  // four, then the mean at 932
inline constexpr std::size_t stiffnesses = 912;   // four, then the mean at 928
inline constexpr std::size_t broken_down = 3374;
inline constexpr std::size_t parts_off = 3375;    // seven bytes
inline constexpr std::size_t handbrake_failed = 3382;
static_assert(wear_first + 4 * (wear_count - 1) == 724);
}  // namespace field

// Seven wear words from electrics (640 to 664) pair with the seven bytes from parts_off (3375 to
// 3381). An eighth byte would be handbrake_failed at 3382.
constexpr std::size_t part_count = 7;
constexpr std::uint32_t all_wheel_bits = 0xFFFFFFFFu;
// The set-up's height of the centre of gravity, in metres, at the middle steering grade.
constexpr float centre_height = 1.0f;

// The first test is negated so that a NaN gives 0 instead of slipping past both comparisons. So
// -0.2 and NaN give 0, and 1.3 gives 1.
float clamped_grade(float g) {
    if (!(g >= 0.0f)) return 0.0f;
    if (g >= 1.0f) return 1.0f;
    return g;
}

// The threshold of a chance and whether a 16-bit draw falls under it.
bool fires(std::uint32_t draw, float chance, float scale) {
    // With a scale of 65536, a chance of 0.25 gives the threshold 16384: the draw 16383 fires and
    // 16384 does not. A chance of 0 never fires, since a 16-bit draw less 0 is not negative. The
    // unsigned subtraction wraps instead of overflowing.
    std::int32_t n = (Value(scale) * chance).i32();
    return static_cast<std::int32_t>(draw - static_cast<std::uint32_t>(n)) < 0;
}

void bot_grades(CarImage& c) {
    // The set-up words count in 256ths and become percentages: 128 gives 50.0 and 256 gives 100.0.
    float h = (Value(static_cast<double>(c.i32(field::ride_height))) / 256.0 * 100.0).f32();
    float s = (Value(static_cast<double>(c.i32(field::stiffness))) / 256.0 * 100.0).f32();
    c.set_u8(field::broken_down, 0);
    c.fill(field::wear_first, 4 * field::wear_count, 0);
    for (std::size_t k = 0; k < 5; ++k) c.set_f32(car::engine_power + 4 * k, 1.0f);
    for (std::size_t k = 0; k < 5; ++k) c.set_f32(field::stiffnesses + 4 * k, s);  // four wheels, then the mean
    for (std::size_t k = 0; k < 4; ++k) c.set_f32(field::ride_heights + 4 * k, h);
    // The four ride heights end just before the stiffnesses at 912, so a fifth turn of the loop
    // above would overwrite a stiffness. The mean is reached on its own: 896 + 36 = 932.
    c.set_f32(field::ride_heights + 36, h);  // the mean ride height at 932
    c.set_f32(field::steer_pull, 0.0f);
    c.fill(field::parts_off, part_count, 0);
    c.set_u8(field::handbrake_failed, 0);
    c.set_u8(car::gear_stuck, 0);
    c.set_u8(car::gear_dropped, 0);
    c.set_u32(car::gear_bits, 0);
    c.fill(car::hit_shares, 32, 0);
    c.set_u32(car::state_bits, all_wheel_bits);
}

// Unlike the bots' grades, this leaves the ride heights, stiffnesses, hit shares and state bits as
// they are.
void worn_grades(CarImage& c, ImageRef<cs::size>& state) {
    float p = state.f32(cs::percent);
    auto weight = [&](std::size_t k) { return state.f32(cs::weights + 4 * k); };
    // A curve is four floats in a row in the state, named by the offset of its first.
    auto ramp = [&](std::size_t curve, float x) {
        Ramp r{state.f32(curve), state.f32(curve + 4), state.f32(curve + 8), state.f32(curve + 12)};
        return ramp_value(r, x, p);
    };
    // The result stays in extended precision so that the caller chooses where it is rounded: the
    // engine below goes straight to float, or through double when the turbo factor applies.
    auto one_less = [](std::initializer_list<ProductTriple> triples) {
        x87::X87Extended out;
        one_less_products(out, std::span<const ProductTriple>(triples.begin(), triples.size()));
        return out;
    };

    x87::X87Extended engine = one_less({{c.f32(field::engine), p, weight(0)}, {c.f32(field::exhaust), p, weight(1)}});
    float power = x87::f80_to_f32(engine);
    // The turbo counts only for a non-zero drive type and at a wear of 100 or more. The factor
    // multiplies the engine result before its rounding to float, not the already rounded power.
    if (state.u32(cs::drive_type) != 0 && c.f32(field::turbo) >= 100.0f)
        power = (Value(x87::f80_to_f64(engine)) * state.f32(cs::turbo_factor)).f32();
    c.set_f32(car::engine_power, clamped_grade(power));

    float wetness = state.f32(cs::wetness);
    // Pass 0 is the front axle and pass 1 the rear. Heat and the brake word differ by axle, while
    // brakes_wet and the wetness weigh on both alike.
    for (std::size_t axle = 0; axle < 2; ++axle) {
        x87::X87Extended brake = one_less({{c.f32(field::brake_heat_front + 4 * axle), p, weight(3)},
                                           {c.f32(field::brake_word_front + 4 * axle), p, weight(2)},
                                           {c.f32(field::brakes_wet), p, weight(4)},
                                           {wetness, p, weight(5)}});
        c.set_f32(car::brake_efficiency + 4 * axle, clamped_grade(x87::f80_to_f32(brake)));
    }

    for (std::size_t axle = 0; axle < 2; ++axle) {
        float tyre = ramp(cs::tyre_curve, state.f32(cs::tyre_states + 4 * axle));
        // Both axles share this word, so after the loop it holds the rear one's value.
        state.set_f32(cs::last_tyre_share, tyre);
        float damper = ramp(cs::damper_curve, c.f32(field::damper_front + 4 * axle));
        // The percent factor enters twice, once for each curve result. If it is 0.01, a tyre
        // result of 80 and a damper result of 50 give a grip of 0.4.
        c.set_f32(car::tyre_grip + 4 * axle, (Value(p) * tyre * p * damper).f32());
    }
    float pull = ramp(cs::steering_curve, c.f32(field::steering_wear));
    // Squaring keeps a slight pull slight: 0.1 becomes 0.01, while 0.5 becomes 0.25.
    c.set_f32(field::steer_pull, (Value(pull) * pull).f32());

    // From here to the end of the part loop the chances are stored in the state. The draws below
    // read them back from there, so they must be written first.
    state.set_f32(cs::clutch_stick, ramp(cs::clutch_curve, c.f32(field::clutch)));
    state.set_f32(cs::gearbox_stick, ramp(cs::gearbox_stick_curve, c.f32(field::gearbox)));
    state.set_f32(cs::gearbox_drop, ramp(cs::gearbox_drop_curve, c.f32(field::gearbox)));
    state.set_f32(cs::handbrake_failure, ramp(cs::handbrake_curve, c.f32(field::brakes)));
    for (std::size_t k = 0; k < part_count; ++k) {
        float wear = c.f32(field::electrics + 4 * k);
        state.set_f32(cs::off_chances + 4 * k, ramp(cs::off_curve, wear));
        state.set_f32(cs::back_chances + 4 * k, ramp(cs::back_curve, wear));
    }

    // One random word serves all the draws, through overlapping ranges: part 0 uses bits 4 to 19,
    // part 6 bits 10 to 25, the handbrake bits 13 to 28. The draws of one call are therefore not
    // independent of each other.
    std::uint32_t r = state.u32(cs::frame_random);
    float scale = state.f32(cs::draw_scale);
    // A failed handbrake is not drawn for again and stays failed here; the bots' grades are what
    // clears the flag.
    if (c.u8(field::handbrake_failed) != 1 && fires((r >> 13) & 0xFFFF, state.f32(cs::handbrake_failure), scale))
        c.set_u8(field::handbrake_failed, 1);
    for (std::size_t k = 0; k < part_count; ++k) {
        std::uint32_t draw = std::rotr(r, static_cast<int>(4 + k)) & 0xFFFF;
        std::size_t at = field::parts_off + k;
        // A part that is off is tried only against its chance to come back, and one that is on
        // only against its chance to go off, so a part changes at most once a call.
        if (c.u8(at) != 0) {
            if (fires(draw, state.f32(cs::back_chances + 4 * k), scale)) c.set_u8(at, 0);
        } else if (fires(draw, state.f32(cs::off_chances + 4 * k), scale)) {
            c.set_u8(at, 1);
        }
    }
    bool stuck = fires((r >> 11) & 0xFFFF, state.f32(cs::clutch_stick), scale) ||
                 fires(std::rotl(r, 7) & 0xFFFF, state.f32(cs::gearbox_stick), scale);
    // This flag and the dropped one are written afresh at each call, so neither outlasts the next
    // one.
    c.set_u8(car::gear_stuck, stuck ? 1 : 0);
    c.set_u8(car::gear_dropped, fires(std::rotl(r, 14) & 0xFFFF, state.f32(cs::gearbox_drop), scale) ? 1 : 0);

    // Neutral cannot wear out: its word is cleared before the loop, so bit 1 stays 0.
    c.set_f32(field::neutral_wear, 0.0f);
    std::uint32_t bits = 0;
    // Bit i stands for word i, so reverse and third gear worn out give bits 0 and 4, which is
    // 0x11. The test is for exactly 100, unlike the checks below, which take 100 or more.
    for (std::size_t i = 0; i < 9; ++i)
        if (c.f32(field::gear_wear + 4 * i) == 100.0f) bits |= 1u << i;
    c.set_u32(car::gear_bits, bits);

    bool broken = false;
    for (std::size_t at : {field::engine, field::clutch, field::differential, field::gearbox, field::electrics})
        broken = broken || c.f32(at) >= 100.0f;
    c.set_u8(field::broken_down, broken ? 1 : 0);
    // Dead electrics override the power computed at the top, so this must stay after that write.
    if (c.f32(field::electrics) >= 100.0f) c.set_f32(car::engine_power, 0.0f);
}

void handling(CarWork& w) {
    auto& c = w.car;
    float scale = w.constant(constants::throttle_scale);
    std::int32_t steering = c.i32(field::steering), balance = c.i32(field::brake_balance);
    std::int32_t ride = c.i32(field::ride_height), stiffness = c.i32(field::stiffness);
    // Value 8 has to be set before value 4, which reads it back from the record.
    set_handling(scale, w.record, {8, steering, 1.5f, 0.5f});
    set_handling(scale, w.record, {7, steering, 1.25f, 0.25f});
    set_handling(scale, w.record, {1, balance, 0.9f, 0.1f});
    set_handling(scale, w.record, {2, ride, 0.2f, 0.1f});
    // Handling value 4 is the centre of gravity's height over the wheels' forces, the height the
    // drive wheels' side and lengthways forces act below the car by: value 8 times the set-up's
    // height, a figure of the car's that stays the same wherever the car is on the course.
    float eight = w.record.f32(handling_values + 32);
    // Values are four bytes apart: offset 32 is value 8 and offset 16 is value 4.
    w.record.set_f32(handling_values + 16, (Value(eight) * centre_height).f32());
    set_handling(scale, w.record, {0, stiffness, 0.3f, 0.45f});
    set_handling(scale, w.record, {3, stiffness, 0.1f, 0.15f});
    set_handling(scale, w.record, {5, stiffness, 200.0f, 100.0f});
    set_handling(scale, w.record, {6, stiffness, 2.0f, 1.0f});
}

}  // namespace

// The bots' branch never touches the state, so the chances stored there remain those of the last
// car graded by wear.
Status reset_car_grades(CarWork& work, ImageRef<cs::size> state) {
    if (work.car.u32(car::drive_kind) > 1) return Error::bad_input("a drive kind above 1 (the pair tables hold two)");
    if (work.car.u8(car::driver) == 2) bot_grades(work.car);
    else worn_grades(work.car, state);
    handling(work);
    return ok();
}

}  // namespace zelk::physics
