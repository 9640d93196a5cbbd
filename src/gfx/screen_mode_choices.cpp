/*
 * Fills the owner's choice records from the listed modes, or turns the player's choice numbers
 * into a mode key and tries it. Both halves meet in owner.modes: filling writes the records and
 * their count, and applying reads one record's key back, so a fill has to come first. A tried mode
 * that does not open and one that is adopted both end in reopen_screen.
 */
#include "gfx/screen_mode_choices.hpp"

#include "gfx/screen_sizes.hpp"
#include "gfx/try_screen_mode.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t farthest_size_choice = 4095;

// STAND-IN until the choices from the display's sizes land: one record for each listed mode
// of a table size, in table order.
Result<bool> fill_mode_choices(GfxOwner& owner) {
    ScreenModes& modes = owner.modes;
    session::borrow_for_reading(modes.table_flag);
    session::ReadHold hold(modes.table_flag);
    modes.choices_written = 0;
    std::uint32_t count = 0;
    const std::uint32_t listed = modes.table[listed_count_dword];
    if (listed > listed_room) screen_mode_table_read_failed();
    // Ends at the last listed mode or when the records are full, whichever comes first; a mode
    // whose size code is not in the table takes no record.
    for (std::uint32_t i = 0; i < listed && count < choice_records; ++i) {
        const std::uint32_t word = modes.table[first_listed_dword + 2 * i];
        const auto size = table_size(modes.table, word & 0xFF);
        if (!size) continue;
        // Just the low 12 bits are kept, since apply_mode_choice adds the window and kind bits
        // again: 0x301802 is stored as 0x802.
        set_choice_record(modes, count++, {size->width, size->height, 32, word & 0xFFF});
    }
    modes.choice_count = count;
    modes.have_word = modes.surface_words[1];
    modes.choices_ready = 1;
    modes.choices_written = 1;
    return true;
}

Result<bool> apply_mode_choice(GfxOwner& owner, shell::WindowRecord& window) {
    ScreenModes& modes = owner.modes;
    if (modes.size_choice > farthest_size_choice) {
        return Error::bad_input("a size's place far past the choices' list");
    }
    if (modes.window_choice > 1 || modes.kind_choice > 1 || modes.size_choice >= modes.choice_count)
        return false;
    const std::uint32_t chosen = ZELK_TRY(choice_dword(modes, std::size_t{modes.size_choice} * 4 + 3));
    // Record key 0x802 with window and kind choices 0 gives 0x802 | 0x1000 | 0x20000 | 0x300000 =
    // 0x321802.
    const std::uint32_t key = (modes.window_choice == 0 ? 0x1000u : 0x2000u) | chosen |
                              (modes.kind_choice == 0 ? 0x20000u : 0x40000u) | 0x300000u;
    const bool opened = ZELK_TRY(try_screen_mode(key, owner, window));
    if (!opened || modes.need_word > modes.have_word) {
        reopen_screen(owner, window);
        return false;
    }
    ZELK_TRY(try_listed_mode(key, owner, window));
    // The kept window size outlives the change just when the adopted mode is that same registered
    // size.
    const auto registered = registered_mode_entry(key);
    const SizeFlagged kept = kept_window_size();
    if (!registered || kept.flag != 1 || FrameSize{kept.width, kept.height} != *registered)
        clear_kept_window_size();
    reopen_screen(owner, window);
    return true;
}

}  // namespace

Result<bool> screen_mode_choices(GfxOwner& owner, shell::WindowRecord& window, bool apply) {
    if (apply) return apply_mode_choice(owner, window);
    return fill_mode_choices(owner);
}

}  // namespace zelk::gfx
