/*
 * Builds the menu's size list and applies the player's pick from it. screen_mode_choices is the
 * way in: until choices_ready is 1 it builds the list whatever was asked, and afterwards it
 * refills or applies. A fill goes from table words to records, adds sizes from the display, the
 * custom size and the kept window size, trims to the desktop, sorts, and writes the result into
 * owner.modes. Applying reads a record's key back from there, so size_choice must refer to the
 * list as last written.
 */
#include "gfx/screen_modes/screen_mode_choices.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "gfx/screen_modes/display_sizes.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t farthest_size_choice = 4095;
constexpr std::uint32_t race_size_bits = 0xFF000FFF;  // size code, pixel kind, registered number
// Above the 1 that apply_mode_choice accepts, so applying gives false while this value stands.
constexpr std::uint32_t no_kind_choice = 15;

bool same_race_size(std::uint32_t key, std::uint32_t race_key) {
    // Window and kind bits are left out of the comparison: 0x301802 and 0x321802 both reduce to
    // 0x802 and count as the same size.
    return (key & race_size_bits) == (race_key & race_size_bits);
}

bool fits(const ChoiceRecord& record, const DisplaySizes& display) {
    // An unknown desktop has sides of 0 and nothing would fit, so desktop_flag must be checked
    // first.
    return record.width <= display.desktop_width && record.height <= display.desktop_height;
}

bool has_size(const ChoiceRecord& record, const SizeFlagged& size) {
    return size.flag == 1 && record.width == size.width && record.height == size.height;
}

void sort_by_size(std::vector<ChoiceRecord>& records) {
    // Stable, so modes of one size that differ in pixel kind keep their order from the table.
    std::stable_sort(records.begin(), records.end(), [](const ChoiceRecord& a, const ChoiceRecord& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
}

// The dword numbers of the listed modes of window kind w; none when no mode has it.
Result<std::optional<std::vector<std::uint32_t>>> listed_of_window_kind(ScreenModes& modes, std::uint32_t w) {
    session::borrow_for_reading(modes.table_flag);
    session::ReadHold hold(modes.table_flag);
    // The first dwords of the table hold the window kinds' bits, so w serves as the index itself.
    const std::uint32_t kind = mode_table_dword(modes.table, w);
    const std::uint32_t count = mode_table_dword(modes.table, listed_count_dword);
    std::vector<std::uint32_t> listed;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t number = static_cast<std::uint32_t>(first_listed_dword) + 2 * i;
        if ((mode_table_dword(modes.table, number) & kind) == kind) listed.push_back(number);
    }
    // An error is kept apart from an empty result: no mode of this kind makes fill_mode_choices
    // return false with an empty list.
    if (listed.size() > choice_records) return Error::bad_input(std::string(too_many_modes));
    if (listed.empty()) return std::optional<std::vector<std::uint32_t>>{};
    return std::optional<std::vector<std::uint32_t>>{std::move(listed)};
}

// Drops the sizes past the desktop (unless they are the custom or the kept size) and moves a
// saved race size that no longer fits to the largest size that does.
void keep_sizes_of_the_desktop(ScreenModes& modes, std::vector<ChoiceRecord>& records, const DisplaySizes& display,
                               const SizeFlagged& custom, const SizeFlagged& kept_added) {
    if (display.desktop_flag != 1) return;
    const auto allowed = [&](const ChoiceRecord& r) {
        return fits(r, display) || has_size(r, custom) || has_size(r, kept_added);
    };
    // If no record is allowed the list stays whole, as trimming would leave the menu empty.
    if (std::none_of(records.begin(), records.end(), allowed)) return;
    const auto race = std::find_if(records.begin(), records.end(),
                                   [&](const ChoiceRecord& r) { return same_race_size(r.key, modes.race_key); });
    // Copied out because the erase below makes the iterator invalid.
    const std::optional<ChoiceRecord> saved =
        race == records.end() ? std::nullopt : std::optional<ChoiceRecord>(*race);
    std::erase_if(records, [&](const ChoiceRecord& r) { return !allowed(r); });
    sort_by_size(records);
    // The search from the back relies on the sort just above and gives the widest size that fits,
    // the taller one at equal width. It can find nothing when just the custom or the kept size was
    // allowed; race_key then stays.
    const auto largest = std::find_if(records.rbegin(), records.rend(),
                                      [&](const ChoiceRecord& r) { return fits(r, display); });
    if (!saved || allowed(*saved) || largest == records.rend()) return;
    logfile::write_program_line(fmt::format(
        "screen: the saved race size {} x {} is larger than the desktop {} x {}: {} x {} used", saved->width,
        saved->height, display.desktop_width, display.desktop_height, largest->width, largest->height));
    // Size, pixel kind and registered number come from the new record, the window and kind bits
    // from the old key: 0x02321800 with a record key of 0x00301802 becomes 0x00321802.
    modes.race_key = (modes.race_key & 0xFFF000) | (largest->key & race_size_bits);
}

void write_choice_fields(ScreenModes& modes, const std::vector<ChoiceRecord>& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        set_choice_record(modes, i, records[i]);
        // Counts up from the 0 that fill_mode_choices set; a caller that skips that reset would
        // get a wrong count.
        ++modes.choice_count;
    }
    modes.have_word = modes.surface_words[1];
    modes.choices_written = 1;
    const auto race = std::find_if(records.begin(), records.end(),
                                   [&](const ChoiceRecord& r) { return same_race_size(r.key, modes.race_key); });
    // The race size's place in the sorted list, or the first place when the list does not hold it.
    modes.size_choice = race == records.end() ? 0 : static_cast<std::uint32_t>(race - records.begin());
    if (race == records.end()) {
        modes.kind_choice = 0;
    } else {
        const auto v = mode_table_pair(modes.table, modes.race_key & 0xF0000, kind_pairs);
        // Table values 0 and 1 give choice 0, 2 gives 1 and 3 gives 2; a kind missing from the
        // table gives no_kind_choice.
        modes.kind_choice = !v ? no_kind_choice : *v >= 2 ? *v - 1 : 0;
    }
    // Drops needed bits that are not there: need 3 with have 1 becomes 1. need_word is then no
    // larger than have_word, so the comparison in apply_mode_choice passes until one of them
    // changes.
    modes.need_word &= modes.have_word;
    modes.choices_ready = 1;
}

Result<bool> apply_mode_choice(GfxOwner& owner, shell::WindowRecord& window) {
    ScreenModes& modes = owner.modes;
    if (modes.size_choice > farthest_size_choice) {
        return Error::bad_input("a size's place far past the choices' list");
    }
    // A choice that is merely out of range is a quiet false, with no mode tried and the screen
    // left as it is.
    if (modes.window_choice > 1 || modes.kind_choice > 1 || modes.size_choice >= modes.choice_count)
        return false;
    const std::uint32_t chosen = ZELK_TRY(choice_dword(modes, std::size_t{modes.size_choice} * 4 + 3));
    // Record key 0x301802 with both choices 0 gives 0x321802. A registered number in the top byte
    // passes through unchanged, which registered_mode_entry relies on below.
    const std::uint32_t key = (modes.window_choice == 0 ? 0x1000u : 0x2000u) | chosen |
                              (modes.kind_choice == 0 ? 0x20000u : 0x40000u) | 0x300000u;
    const bool opened = ZELK_TRY(try_screen_mode(key, owner, window));
    // The mode may have opened by now, so the refusal has to re-open the screen before it returns.
    if (!opened || modes.need_word > modes.have_word) {
        reopen_screen(owner, window);
        return false;
    }
    ZELK_TRY(try_listed_mode(key, owner, window));
    const auto registered = registered_mode_entry(key);
    const SizeFlagged kept = kept_window_size();
    // A mode of a table size has registered number 0 and so no entry, which clears the kept size
    // as well. It stays just when the adopted mode is that very size.
    if (!registered || kept.flag != 1 || FrameSize{kept.width, kept.height} != *registered)
        clear_kept_window_size();
    reopen_screen(owner, window);
    return true;
}

}  // namespace

Result<bool> fill_mode_choices(GfxOwner& owner, const std::optional<std::vector<std::uint32_t>>& listed) {
    ScreenModes& modes = owner.modes;
    // Cleared before anything can fail, so an early return leaves an empty list marked as not
    // written.
    modes.choices_written = 0;
    modes.choice_count = 0;
    if (!listed) return false;

    std::vector<ChoiceRecord> records;
    {
        // This hold ends with the block, before the display is queried and the other stores are
        // used.
        session::borrow_for_reading(modes.table_flag);
        session::ReadHold hold(modes.table_flag);
        for (const std::uint32_t number : *listed) {
            const std::uint32_t word = mode_table_dword(modes.table, number);
            const auto size = table_size(modes.table, word & 0xFF);
            const auto bits = mode_table_pair(modes.table, word & 0xF00, pixel_kind_pairs);
            // One unknown code fails the whole fill, as a record needs both its size and its bits.
            if (!size || !bits) return Error::bad_input(std::string(bad_listed_mode));
            records.push_back({size->width, size->height, *bits, word});
        }
    }
    if (records.empty()) return false;
    // The first listed mode lends its pixel kind and other bits to all added sizes. Both values
    // are copied, since later pushes can move the records and sorting can put another one first.
    const std::uint32_t first_bits = records.front().bits;
    const std::uint32_t first_word = records.front().key;

    const DisplaySizes display = display_sizes();
    const std::vector<FrameSize> sorted = unique_sorted_sizes(display.modes);
    with_screen_sizes([&](ScreenSizes& s) {
        s.display_sizes = sorted;
        s.desktop_flag = display.desktop_flag;
        s.desktop_width = display.desktop_width;
        s.desktop_height = display.desktop_height;
    });

    std::vector<SizeEntry> entries;
    std::vector<FrameSize> listed_sizes;
    for (const ChoiceRecord& r : records) {
        entries.push_back({r.width, r.height, r.key & 0xFF});
        listed_sizes.push_back({r.width, r.height});
    }
    const SizeFlagged custom = with_screen_sizes([](ScreenSizes& s) { return s.custom_size; });
    for (const FrameSize& size : screen_size_choices(listed_sizes, sorted, display, custom)) {
        const auto key = key_for_size(first_word, entries, size.width, size.height);
        // No key means the room for registered sizes is used up. The candidates come in ascending
        // order, so the smaller ones get their numbers first.
        if (!key) break;
        records.push_back({size.width, size.height, first_bits, *key});
    }

    const SizeFlagged kept = kept_window_size();
    // Compared with the records as they stand after the additions, so a kept size that is already
    // offered is not added twice.
    const bool kept_is_new =
        kept.flag == 1 && std::none_of(records.begin(), records.end(), [&](const ChoiceRecord& r) {
            return r.width == kept.width && r.height == kept.height;
        });
    const SizeFlagged kept_added = kept_is_new ? SizeFlagged{1, kept.width, kept.height} : SizeFlagged{};
    with_screen_sizes([&](ScreenSizes& s) { s.kept_size_added = kept_added; });
    if (kept_added.flag == 1) {
        if (const auto key = key_for_size(first_word, entries, kept.width, kept.height))
            records.push_back({kept.width, kept.height, first_bits, *key});
    }

    keep_sizes_of_the_desktop(modes, records, display, custom, kept_added);
    // Needed even after the trimming, which returns without sorting when the desktop is unknown or
    // no record is allowed.
    sort_by_size(records);
    // Cutting after the sort drops the widest sizes. If the race size is among them,
    // write_choice_fields falls back to place 0.
    if (records.size() > choice_records) records.resize(choice_records);
    write_choice_fields(modes, records);
    return true;
}

Result<bool> screen_mode_choices(GfxOwner& owner, shell::WindowRecord& window, bool apply) {
    ScreenModes& modes = owner.modes;
    std::optional<std::vector<std::uint32_t>> listed;
    if (modes.choices_ready != 1 || (!apply && modes.window_choice < 2)) {
        // On the first build the race key's window kind picks the list: 0 when it equals the
        // table's first dword, else 1. Later the player's window_choice decides.
        const std::uint32_t w = modes.choices_ready == 1            ? modes.window_choice
                                : (modes.race_key & 0xF000) == mode_table_dword(modes.table, 0) ? 0u
                                                                                               : 1u;
        listed = ZELK_TRY(listed_of_window_kind(modes, w));
        if (modes.choices_ready != 1) {
            modes.window_choice = w;
            return fill_mode_choices(owner, listed);
        }
    }
    if (modes.size_choice > farthest_size_choice) {
        return Error::bad_input("a size's place far past the choices' list");
    }
    // Run for its error alone, before a refill can empty the records. On a refill with
    // window_choice 2 or more, listed is still unset, so the list is emptied and the result is
    // false.
    ZELK_TRY(choice_dword(modes, std::size_t{modes.size_choice} * 4 + 3));
    if (!apply) return fill_mode_choices(owner, listed);
    return apply_mode_choice(owner, window);
}

}  // namespace zelk::gfx
