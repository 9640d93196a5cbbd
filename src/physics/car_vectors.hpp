// Three-float vectors of the current car's record and the physics record: read, written, turned
// by one of the car's matrices (orientation: car to world; collision matrix: world to car) and
// crossed, each result rounded to f32 in the thread's mode.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::physics {

using Vec3 = std::array<float, 3>;

template <typename Img>
Vec3 load3(const Img& image, std::size_t at) {
    return {image.f32(at), image.f32(at + 4), image.f32(at + 8)};
}
template <typename Img>
void store3(Img& image, std::size_t at, const Vec3& v) {
    for (std::size_t i = 0; i < 3; ++i) image.set_f32(at + 4 * i, v[i]);
}

// The vector turned by the 4 x 4 matrix at `at` of the image (its translation row added).
template <typename Img>
Vec3 turned_by(const Img& image, std::size_t at, const Vec3& v) {
    std::array<float, 15> m{};
    for (std::size_t i = 0; i < 15; ++i) m[i] = image.f32(at + 4 * i);
    Vec3 out{};
    scene::rotate_f32(out.data(), std::span<const float, 15>(m), v.data());
    return out;
}

// a x b, each component one difference of two products rounded to f32.
Vec3 cross3(const Vec3& a, const Vec3& b);

}  // namespace zelk::physics
