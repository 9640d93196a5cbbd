/*
 * Computes the cross product, where order matters: (1, 0, 0) x (0, 1, 0) gives (0, 0, 1), and
 * swapping them flips the sign.
 */
#include "physics/car_vectors.hpp"

#include "zelk/base/math/vector.hpp"

namespace zelk::physics {

Vec3 cross3(const Vec3& a, const Vec3& b) {
    return {race::products_difference(a[1], b[2], a[2], b[1]), race::products_difference(a[2], b[0], a[0], b[2]),
            race::products_difference(a[0], b[1], a[1], b[0])};
}

}  // namespace zelk::physics
