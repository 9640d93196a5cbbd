#include "gfx/screen_modes/try_screen_mode.hpp"

#include <fmt/format.h>

#include "gfx/screen/screen.hpp"
#include "gfx/screen/screen_services.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t texture_capability = 0x100000;

bool open_logged(std::uint32_t key, std::uint8_t source, GfxOwner& owner, shell::WindowRecord& window) {
    screen_services::draw_noted();
    const Status opened = shell::open_screen(key, source, false, owner, window);
    if (opened) return true;
    logfile::write_program_line(fmt::format("platform: screen mode {:#x}: {}", key, opened.error().text));
    return false;
}

// Restores the texture flag byte it cleared, whatever the way out.
struct TextureFlagKept {
    std::uint8_t& flag;
    std::uint8_t saved;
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

void reopen_race_frame(GfxOwner& owner, shell::WindowRecord& window) {
    const std::uint32_t race = owner.modes.race_key;
    const Status opened = shell::open_screen(race, 0, true, owner, window);
    if (!opened) {
        logfile::write_program_line(
            fmt::format("platform: the race's frame at {:#x}: {}", race, opened.error().text));
    }
}

Result<bool> try_screen_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window) {
    TextureFlagKept kept(owner.surface.texture_flag);
    {
        ScreenModes& modes = owner.modes;
        session::borrow_for_reading(modes.table_flag);
        session::ReadHold hold(modes.table_flag);
        if ((key & covered_bits) == 0 || !listed_covers(modes.table, key)) return false;
    }
    if (!open_screen_mode(key, owner, window)) return false;
    if ((owner.modes.screen_mode_code & texture_capability) != 0) {
        ZELK_TRY(screen_services::make_test_texture(owner));
        screen_services::release_all_textures(owner);
    }
    return true;
}

Result<bool> try_listed_mode(std::uint32_t key, GfxOwner& owner, shell::WindowRecord& window) {
    owner.modes.race_key = key;
    const std::uint32_t menu = menu_key_of(key);
    const bool opened = ZELK_TRY(try_screen_mode(menu, owner, window));
    if (opened) owner.modes.menu_key = menu;
    return opened;
}

}  // namespace zelk::gfx
