#include "physics/course/model_eyes.hpp"

#include <algorithm>
#include <bit>

namespace zelk::physics {

namespace {

constexpr std::int32_t metre_units = 0x10000;

constexpr std::uint32_t eye_units(double metres) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(metres * metre_units));
}

}  // namespace

ModelCameraWords empty_row_camera_words() {
    return {
        eye_units(-0.4), eye_units(1.3), eye_units(0.3),  // the driver's eye: across, up, forward
        0,                                                // not read
        eye_units(0.0), eye_units(1.0), eye_units(0.7),   // the dashboard's eye
        std::bit_cast<std::uint32_t>(0.01f),              // the dashboard view's turn down
        eye_units(0.3),                                   // the bonnet's eye forward (cars with in-car views)
        std::bit_cast<std::uint32_t>(2.3f),               // the bonnet's eye up
        std::bit_cast<std::uint32_t>(0.3f),               // the bonnet's eye forward (the other cars)
    };
}

bool empty_model_row(std::span<const std::uint8_t> row) {
    return std::all_of(row.begin(), row.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace zelk::physics
