/*
 * Prepares the mode table and the two mode keys that the screen code starts from.
 * list_primary_modes appends a mode word for each table size not yet covered, and
 * choose_screen_modes then checks the stored keys against that list, so the listing has to run
 * first. The chosen keys go into owner.modes before screen_mode_choices builds the menu's records
 * from them.
 */
#include "gfx/screen_modes/list_primary_modes.hpp"

#include <fmt/format.h>

#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t window_kind_bits = 0xF000;
constexpr std::uint32_t marked_mode = 0x300000;
constexpr std::uint32_t marked_second = 0x0A00;

// From listed mode `from` on, the first whose word matches; the count when none does.
template <typename Test>
std::uint32_t next_listed(const ModeTable& table, std::uint32_t from, Test test) {
    // A listed mode takes two dwords, the mode word first, hence the step of 2. The count doubles
    // as "not found", so a result must be compared with it before it is used as an index.
    const std::uint32_t count = table[listed_count_dword];
    while (from < count && !test(table[first_listed_dword + 2 * from])) ++from;
    return from;
}

void mark_listed_modes(ModeTable& table) {
    // Read once, as marking changes entries but adds none.
    const std::uint32_t count = table[listed_count_dword];
    std::uint32_t at = 0;
    while (at < count) {
        at = next_listed(table, at, [](std::uint32_t word) { return (word & window_kind_bits) == 0x1000; });
        at = next_listed(table, at, [](std::uint32_t word) { return (word & 0xA00) != 0; });
        if (at >= count) break;
        table[first_listed_dword + 2 * at] |= marked_mode;
        table[first_listed_dword + 2 * at + 1] |= marked_second;
        // Steps past the marked mode; without this the searches would find it again and the loop
        // would not end.
        ++at;
    }
}

}  // namespace

Status list_primary_modes(GfxOwner& owner, const shell::WindowRecord& window) {
    ScreenModes& modes = owner.modes;
    // The write hold lasts to the end of the function, as marking changes the table too.
    session::borrow_for_writing(modes.table_flag);
    session::WriteHold hold(modes.table_flag);
    ModeTable& table = modes.table;
    for (std::size_t i = 0; i < size_pairs.count; ++i) {
        const std::uint32_t word = table[size_pairs.start + 2 * i] | 0x1000 | table[6];
        std::uint32_t& count = table[listed_count_dword];
        // A count past the room is refused before listed_covers gets to walk the list.
        if (count > listed_room) return Error::bad_input(std::string(no_room_for_modes));
        if (listed_covers(table, word)) continue;
        // Tested after the cover check, so a full list is an error just when a further mode really
        // needs a place. Modes appended before the error stay listed.
        if (count == listed_room) return Error::bad_input(std::string(no_room_for_modes));
        table[first_listed_dword + 2 * count] = word;
        ++count;
    }
    if (window.processor_flag == 1) {
        // The second word later becomes have_word, the limit that apply_mode_choice compares
        // need_word with.
        modes.surface_words = {1, 1};
        mark_listed_modes(table);
    }
    return ok();
}

Status choose_screen_modes(GfxOwner& owner, shell::WindowRecord& window) {
    ScreenModes& modes = owner.modes;
    std::uint32_t menu = as_32_bits(modes.menu_key);
    std::uint32_t race = as_32_bits(modes.race_key);
    {
        session::borrow_for_reading(modes.table_flag);
        session::ReadHold hold(modes.table_flag);
        const ModeTable& table = modes.table;
        // The keys stand or fall together: if one has none of the covered bits or is not listed,
        // both are replaced.
        const bool kept = (menu & covered_bits) != 0 && (race & covered_bits) != 0 &&
                          listed_covers(table, menu) && listed_covers(table, race);
        if (!kept) {
            if (!listed_covers(table, 0x100002) || !listed_covers(table, 0x300000)) {
                return Error::fatal(no_screen_mode_code, "");
            }
            menu = default_mode_key;
            // The first listed of three candidates wins. The stored key is the tested one with
            // 0x20000 added, the bit apply_mode_choice sets for kind choice 0: 0x301802 becomes
            // 0x321802.
            if (listed_covers(table, 0x301802)) {
                race = 0x321802;
            } else if (listed_covers(table, 0x301808)) {
                race = 0x321808;
            } else if (listed_covers(table, 0x301801)) {
                race = 0x321801;
            } else {
                return Error::fatal(no_screen_mode_code, "");
            }
        }
    }
    // Stored after the checks, so a fatal return leaves the old keys, and before the choices are
    // built, as those read race_key.
    modes.race_key = race;
    modes.menu_key = menu;
    logfile::write_program_line(
        fmt::format("platform: screen modes {:#x} for the menus, {:#x} for a race", menu, race));
    const auto built = screen_mode_choices(owner, window, false);
    // A failed build is logged and start-up goes on with the keys already stored; a plain false is
    // not logged.
    if (!built) {
        logfile::write_program_line(
            fmt::format("platform: the screen mode choices are not made: {}", built.error().text));
    }
    return ok();
}

}  // namespace zelk::gfx
