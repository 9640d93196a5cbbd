/*
 * Fills the physics constants from a built-in table, where position alone decides the slot.
 */
#include "zelk/base/memory/physics_constants.hpp"

#include <array>

namespace zelk {

namespace {

// Equal values are separate slots: 0.85 stands at index 2 and again at 56, so merging or inserting
// entries would shift those after them. Too many values will not compile; too few leave zeros at
// the end.
constexpr std::array<float, PhysicsConstants::count> built_in = {
    1.0f,     0.9f,         0.85f,  1.0f,    1609.3457f, 0.01f,       2.25f,  16.0f,      20.0f,  100.0f,
    1000.0f,  32.0f,        1.0f,   2.0f,    3.0f,       4.0f,        5.0f,   6.0f,       8.0f,   10.0f,
    12.0f,    60.0f,        64.0f,  384.0f,  800.0f,     600.0f,      -1.0f,  0.2f,       0.01f,  0.0f,
    65536.0f, 1.52587890625e-05f, 0.25f, 1.5f, 3.1415927f, 0.31830987f, 0.1f,   0.15915494f, 0.1f,  0.2f,
    0.3f,     0.4f,         0.5f,   0.6f,    0.7f,       0.8f,        0.9f,   2.56f,      1.6093457f, 4096.0f,
    4096.0f,  4096.0f,      256.0f, 10000.0f, 0.5f,      98304.0f,    0.85f,  0.75f,      2.5f,   7.5f,
    5.0f,     10.0f,        0.9f,   8500.0f, 2.5f,       0.05f,       0.5f,   0.5f,       1.5f,   0.1f,
    1.0f,     0.85f,        2.0f,   0.25f,   5.0f,       0.75f,       5.0f,   0.005f,     1.2f,   0.0025f,
    0.05f,    0.01f,
};

}  // namespace

PhysicsConstants::PhysicsConstants() {
    // Index 2 lands at byte 8, index 56 at byte 224.
    for (std::size_t k = 0; k < count; ++k) words_.set_f32(4 * k, built_in[k]);
}

}  // namespace zelk
