#include "physics/course/wheel_settle.hpp"

#include <cstddef>

#include "physics/layout.hpp"

namespace zelk::physics {

void settle_on_wheels(CarImage car, RecordImage record) {
    for (std::size_t wheel = 0; wheel < 4; ++wheel)
        if (car.u32(car::squeeze + 4 * wheel) == 0) return;
    const float limit = record.f32(record::motion_limit);
    for (std::size_t axis : {std::size_t{0}, std::size_t{2}}) {
        const std::size_t at = car::motion_vector + 4 * axis;
        // Written only when limited, so a NaN component keeps its own bits.
        if (car.f32(at) > limit) car.set_f32(at, limit);
        if (car.f32(at) < -limit) car.set_f32(at, -limit);
    }
}

}  // namespace zelk::physics
