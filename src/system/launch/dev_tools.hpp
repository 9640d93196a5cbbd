// The developer window's tools as the menus' frame hook runs them: tool n is the developer
// launch n (1 test the course, 2 the finish sequence, 3 the credits race, 4 the last replay) over
// the owners' launch operations, with the Developers page's choices.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::dev {

Status run_tool(Owners& owners, std::uint32_t n);

}  // namespace zelk::dev
