/*
 * Opens screen modes by key through shell::open_screen; a failure becomes a log line, and false
 * where there is a result. Trying a key checks it against the listed modes first, then opens it,
 * and for a mode with the texture capability makes trial textures and releases them again. The
 * shared state is owner.modes: the race key is stored before its menu key is tried, the menu key
 * after that try succeeded.
 */
#include "gfx/screen_modes/try_screen_mode.hpp"

#include <fmt/format.h>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/screen/screen.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t texture_capability = 0x100000;

bool open_logged(std::uint32_t key, std::uint8_t source, GfxOwner& owner, shell::WindowRecord& window) {
    draw_calls::fans::draw_noted_frame();
    const Status opened = shell::open_screen(key, source, false, owner, window);
    if (opened) return true;
    logfile::write_program_line(fmt::format("platform: screen mode {:#x}: {}", key, opened.error().text));
    return false;
}

// Restores the texture flag byte it cleared, whatever the way out.
struct TextureFlagKept {
    std::uint8_t& flag;
    std::uint8_t saved;
    // The initialiser copies the old value before the body clears the flag. The flag is held by
    // reference, so the owner's surface must outlive this object.
    explicit TextureFlagKept(std::uint8_t& f) : flag(f), saved(f) { flag = 0; }
    ~TextureFlagKept() { flag = saved; }
};

}  // namespace

bool open_screen_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window) {
    return open_logged(key, 0, owner, window);
}

void reopen_screen(GfxOwner& owner, shell::WindowRecord& window) {
    open_logged(menu_key_of(owner.modes.race_key), 1, owner, window);
}

// Does not go through open_logged: it passes true to open_screen where open_logged passes false,
// draws no noted frame first, and logs its own text.
void reopen_race_frame(GfxOwner& owner, shell::WindowRecord& window) {
    const std::uint32_t race = owner.modes.race_key;
    const Status opened = shell::open_screen(race, 0, true, owner, window);
    if (!opened) {
        logfile::write_program_line(
            fmt::format("platform: the race's frame at {:#x}: {}", race, opened.error().text));
    }
}

Result<bool> try_screen_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window) {
    // Declared before the first return, so a refused key, a failed opening and a texture error all
    // put the flag back.
    TextureFlagKept kept(owner.surface.texture_flag);
    {
        // The hold on the mode table ends with this block, before the screen is opened.
        ScreenModes& modes = owner.modes;
        session::borrow_for_reading(modes.table_flag);
        session::ReadHold hold(modes.table_flag);
        if ((key & covered_bits) == 0 || !listed_covers(modes.table, key)) return false;
    }
    if (!open_screen_mode(key, owner, window)) return false;
    // Tested after the opening, because screen_mode_code belongs to the owner's modes and not to
    // the key.
    if ((owner.modes.screen_mode_code & texture_capability) != 0) {
        // The trial's textures: 64 on the card and 64 in the system pool, 128 texels square.
        ZELK_TRY(texture_upload::kind_entry(64, 64, 1, 2, 0, owner, 0));
        draw_calls::texture_store::release_all_textures(owner);
    }
    return true;
}

Result<bool> try_listed_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window) {
    // The race key stays changed even when the try fails; the menu key then keeps its earlier
    // value.
    owner.modes.race_key = key;
    const std::uint32_t menu = menu_key_of(key);
    const bool opened = ZELK_TRY(try_screen_mode(menu, owner, window));
    if (opened) owner.modes.menu_key = menu;
    return opened;
}

}  // namespace zelk::gfx
