// The stages' best times after a new stage result: one ranking pass moving event n's new last row
// up its ten best times.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::event_store {

// The menus' name field serves as the pass's swap name and takes the name the pass leaves.
Status exchange_stage_best_name(Owners& owners, std::uint32_t n);

}  // namespace zelk::event_store
