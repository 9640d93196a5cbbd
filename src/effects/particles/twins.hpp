// The twin particles: at most one particle of a twin kind a car and frame, added by the car's
// level for that twin in eighths; it starts at the marks' point fixed to the car and moves with a
// share of the car's motion and a jittered push along the car's second matrix row.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <span>
#include <vector>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::marks {
struct ParticleRing;
}

namespace zelk::effects {

inline constexpr std::string_view level_past_table = "a level past the level table's 9 entries";

// The twin's parameter record (0 or 1 of the marks' two), its ring kind and sprite cell.
struct TwinDescriptor {
    std::uint32_t twin = 0;
    std::uint32_t kind = 0;
    std::uint32_t cell = 0;
};
inline constexpr std::array<TwinDescriptor, 2> twin_descriptors{{{0, 19, 62}, {1, 22, 51}}};

// Ok with a particle added, or none; a twin number above 1 ends the program.
Status emit_twin_particle_first(Session& session, const TwinDescriptor& twin, CarMarksC car);

// The helpers of the twins, each rounded in the thread's mode.
struct PlacedPoint {
    float x = 0, y = 0, floor = 0, z = 0;
};
// p through the matrix (rotation and position); floor = y - d.
PlacedPoint place_lowered_point(const std::array<float, 3>& p, const x87::Matrix4& m, float d);
// a[i] b[i] over the shorter of the two, unrounded to f32.
std::vector<double> products_to_extended(std::span<const float> a, std::span<const float> b);
// (a b) c + d.
float product_sum(float a, float b, float c, float d);
// Velocity component k (0 vel_x, 1 vel_y, 2 vel_z) of the entry; k above 2 ends the program.
Status set_ring_vector_component(marks::ParticleRing& ring, std::uint64_t index, std::size_t k, float value);

}  // namespace zelk::effects
