// The record shared under a mutex whose flag byte is the setting `nonlinearsteering`; the input
// store holds it.
#pragma once

#include <cstdint>

namespace zelk::fields {

struct SteeringShare {
    std::uint8_t nonlinear_steering = 0;
};

}  // namespace zelk::fields
