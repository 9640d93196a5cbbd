// Stored options put into force: a model read from the options document (or the old options
// file, or a save code) goes into the game's option variables, the kept and shown car lists are
// rebuilt from the car numbers it carries, and bit 0 of the loop store's records-loaded byte is set,
// so that the main menu's opening keeps the stage records' holders.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::menu {

// The first error ends it (a refused car-list rebuild as BadInput with its text); the byte is set
// only when both steps succeeded.
Status apply_stored_options(Owners& owners, const options::OptionsModel& model);

}  // namespace zelk::menu
