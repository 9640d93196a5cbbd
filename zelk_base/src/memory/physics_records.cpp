/*
 * Builds a car state with its starting curves, scale factors and weights, all stored as floats at
 * byte offsets named in car_state.
 */
#include "zelk/base/memory/physics_records.hpp"

#include <array>
#include <utility>

namespace zelk::sections {

CarState initial_car_state() {
    namespace cs = car_state;
    CarState state;
    // Pairs a curve's offset with its four floats, which the loop below writes to consecutive
    // words: the third number of a curve lies 8 bytes past its offset. Fields not named in this
    // function keep what the CarState constructor gave them.
    const std::pair<std::size_t, std::array<float, 4>> curves[] = {
        {cs::damper_curve, {0, 95, 100, 100}},     {cs::tyre_curve, {0, 100, 100, 80}},
        {cs::steering_curve, {50, 0, 100, 0.3f}},  {cs::clutch_curve, {45, 0, 100, 0.01f}},
        {cs::gearbox_stick_curve, {70, 0, 100, 0.005f}}, {cs::gearbox_drop_curve, {50, 0, 100, 0.003f}},
        {cs::handbrake_curve, {85, 0, 100, 0.005f}},     {cs::off_curve, {35, 0, 100, 0.05f}},
        {cs::back_curve, {35, 0.05f, 100, 0}},
    };
    for (const auto& [at, curve] : curves)
        for (std::size_t k = 0; k < 4; ++k) state.set_f32(at + 4 * k, curve[k]);
    state.set_f32(cs::draw_scale, 65536.0f);
    state.set_f32(cs::grade_top, 1.0f);
    state.set_f32(cs::full_wear, 100.0f);
    state.set_f32(cs::grade_bottom, 0.0f);
    state.set_f32(cs::percent, 0.01f);
    state.set_f32(cs::turbo_factor, 0.6f);
    const float weights[] = {0.6f, 0.2f, 0.3f, 1.0f, 0.4f, 0.2f};
    for (std::size_t k = 0; k < 6; ++k) state.set_f32(cs::weights + 4 * k, weights[k]);
    return state;
}

}  // namespace zelk::sections
