/*
 * Acts on two extra loop keys, one as a key event and one as a held key, and returns a failure of
 * either to the loop.
 */
#include "system/loop_keys.hpp"

#include "input/store.hpp"

#include <optional>

#include "gfx/screen/lock_screen.hpp"
#include "gfx/screenshots/write_screen_pcx.hpp"
#include "strings/compile_lexicon.hpp"

namespace zelk::strings::owner {
namespace {

Status take_screenshot(Owners& owners) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const shell::WindowRecord& window = owners.system->window_record;
    // A surface that was already locked stays locked; only a lock taken here is released.
    const bool locked_here = gfx.surface.locked == 0;
    // Without a lock no picture is written.
    if (locked_here && !gfx::lock_screen(gfx, window)) return ok();
    const Result<bool> written = gfx::write_screen_pcx(std::nullopt, 1, gfx, window);
    // Released before the result is looked at, so a failed write leaves no lock behind.
    if (locked_here) gfx.surface.locked = 0;
    if (!written) return written.error();
    return ok();
}

}  // namespace

Status loop_keys(Owners& owners, std::uint32_t key, const input::InputStore* input) {
    if (key == key_keypad_0 && owners.picture->gfx.screenshot_switch != 0) ZELK_TRY(take_screenshot(owners));
    // A held state, not a press: each call with the key down compiles again.
    const bool plus_held = input && input->key_state[key_keypad_plus].load() != 0;
    if (plus_held && owners.language->lexicon_control > 0)
        ZELK_TRY(lexicon::compile_lexicon(*owners.language, owners.system->scratch));
    return ok();
}

}  // namespace zelk::strings::owner
