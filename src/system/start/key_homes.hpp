// The homes of the settings text's keys in the owners: for each reading key the game variable its
// writer stores and its getter reads back, one table.
#pragma once

#include "owners/owners.hpp"
#include "settings/read_settings.hpp"

namespace zelk::settings {

// The writer and the reader of every key's game variable over the owners (which live as long as
// the process). A key with no entry is ignored.
KeyHomes owners_key_homes(Owners& owners);

}  // namespace zelk::settings
