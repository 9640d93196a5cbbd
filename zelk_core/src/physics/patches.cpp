/*
 * Turns the integer settings in the store into physics factors and writes them to the store and
 * the physics record. Settings are first clamped in place, then gravity, three factors for each
 * surface kind and a pair of values are worked out from built-in numbers. The applied flag makes
 * later calls on the same store return at once.
 */
#include "zelk/core/physics/patches.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zelk::physics {

namespace {

constexpr std::size_t physics_gravity = 1744;
constexpr std::size_t surface_size = 48;
constexpr std::size_t factor_word = 20;  // the three factors: bytes 20, 24, 28 of a surface
// Word 8 is byte 32 of a surface, so the places are 7 * 48 + 32 = 368 and 8 * 48 + 32 = 416.
constexpr std::array<std::size_t, 2> pair_places = {368, 416};  // word 8 of surface kinds 7 and 8
constexpr float built_in_gravity = 9.8f;
constexpr float built_in_pair = 10.0f;
// One unit above the nearest f32 to 0.9, as the built-in defaults write it.
const float built_in_second = std::bit_cast<float>(std::uint32_t{0x3F666667});

// The factor V scaling surface kinds 1..12.
constexpr std::array<std::size_t, 12> group_of_kind = {6, 9, 8, 7, 5, 8, 5, 5, 7, 5, 7, 9};

float third_default(std::size_t kind) {
    return kind == 4 || kind == 11 ? 1.2f : 1.7f;
}

}  // namespace

void patches(ImageRef<blocks::PhysicsRecord::size> record, ImageRef<blocks::BlocksStore::size> store, float hundred) {
    if (store.i32(patch::applied) != 0) return;

    auto clamp_at = [&](std::size_t at, std::int32_t low, std::int32_t high) {
        store.set_i32(at, std::clamp(store.i32(at), low, high));
    };
    clamp_at(patch::first_setting, 4, 16);
    store.set_i32(patch::pair_switch, store.i32(patch::pair_switch) > 0 ? 1 : 0);
    clamp_at(patch::second_setting, 0, 100000);
    // The second setting keeps its own wider range, which this clamp would cut to 200.
    for (std::size_t at = patch::gravity_percent; at <= patch::group_percents + 16; at += 4)
        if (at != patch::second_setting) clamp_at(at, 10, 200);

    float gravity = built_in_gravity;
    // Row 0 is unused, so that a kind from 1 to 12 is its own index.
    std::array<std::array<float, 3>, 13> surface{};
    for (std::size_t kind = 1; kind <= 12; ++kind) surface[kind] = {1.0f, built_in_second, third_default(kind)};
    std::array<float, 2> pair = {built_in_pair, built_in_pair};
    std::array<float, patch::factor_count> v{};
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = store.f32(patch::factors + 4 * k);

    auto parameter = [&](std::size_t at) { return static_cast<float>(store.i32(at)); };
    // With hundred at 100, a setting of 250 gives 2.5, while 100 or less keeps the stored factor.
    // When patch::on is set, the loop below works out v[1] afresh.
    if (store.i32(patch::second_setting) > 100) v[1] = parameter(patch::second_setting) / hundred;

    if (store.i32(patch::on) != 0) {
        for (std::size_t k = 0; k < 9; ++k) v[k] = parameter(patch::gravity_percent + 4 * k) / hundred;
        v[9] = static_cast<float>(static_cast<double>(store.i32(patch::gravity_percent + 36)) /
                                  static_cast<double>(hundred));
        gravity = v[0] * built_in_gravity;
        for (std::size_t kind = 1; kind <= 12; ++kind) {
            // Held as a double so that the products below are rounded to f32 once, at the end;
            // rounding in between could change the last bit.
            double group = v[group_of_kind[kind - 1]];
            auto& f = surface[kind];
            f[0] = static_cast<float>(static_cast<double>(v[4]) * (group * f[0]));
            f[1] = static_cast<float>(static_cast<double>(v[3]) * (group * f[1]));
            f[2] = static_cast<float>(static_cast<double>(v[2]) * (group * f[2]));
        }
        if (store.i32(patch::pair_switch) == 0) pair = {0.0f, 0.0f};
    }
    store.set_i32(patch::applied, 1);

    for (std::size_t k = 0; k < v.size(); ++k) store.set_f32(patch::factors + 4 * k, v[k]);
    // The record is written even when patch::on is zero, and then receives the built-in values.
    record.set_f32(physics_gravity, gravity);
    for (std::size_t kind = 1; kind <= 12; ++kind)
        for (std::size_t k = 0; k < 3; ++k)
            record.set_f32(kind * surface_size + factor_word + 4 * k, surface[kind][k]);
    for (std::size_t k = 0; k < pair.size(); ++k) record.set_f32(pair_places[k], pair[k]);
}

}  // namespace zelk::physics
