// Loaded options put into force: a model read from the options document (or the old options
// file) goes into the game's option variables, the kept and shown car lists are rebuilt from the
// car numbers it carries, and the menu state is marked as holding loaded options (bit 0 of the
// loop store's records-loaded byte).
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::menu {

// The first error ends it; the mark is set only when both steps succeeded.
Status apply_loaded_options(Owners& owners, const options::OptionsModel& model);

bool loaded_options_in_force(const Owners& owners);

}  // namespace zelk::menu
