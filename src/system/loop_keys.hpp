// The keys that the lobby and list-screen loops hand on when they do not take them themselves:
// keypad 0 takes a screenshot while screenshots are on, and keypad + held recompiles the lexicon
// from the language file while the lexicon control is on, so an edited text shows at once.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/error.hpp"

namespace zelk::strings::owner {

inline constexpr std::uint32_t key_keypad_0 = 0x52;
inline constexpr std::uint32_t key_keypad_plus = 0x4E;

// One key of a loop. `input` gives the held keys of the input store (none: no key counts as held). The settings
// text's `screensnapshot` and `lexcontrol` switch the two keys on. A screenshot that cannot be read
// from the screen, or a compile that fails, is returned to the loop.
Status loop_keys(Owners& owners, std::uint32_t key, const input::InputStore* input);

}  // namespace zelk::strings::owner
