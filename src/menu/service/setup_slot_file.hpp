// A car set-up saved under its name into one of the 100 set-up slots
// ("savedata\carsetup\carset00" with the slot's two digits): 72 bytes, "CRSU", 0, 0x00050000,
// the local time packed, the slot's 32 name bytes as they stand, then the tyre value, the current
// player's set-up word 1, the ride height, the suspension stiffness, the player's set-up word 4
// and the gear ratio. The bytes are assembled in the saves store's set-up head, which keeps the
// set-up written last, and written through a temporary file.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::service {

// Ok(true) when the file could not be written whole (the slot's old file stays); "slot past the
// name table" for a slot past 99, "no current player object: the original reads through null"
// without a current player.
Result<bool> write_setup_slot(Owners& owners, std::uint32_t slot);

}  // namespace zelk::menu::service
