/*
 * Keeps the automatic saves as a rotation of numbered files whose order is worked out from the
 * time in each head, not from a stored position. list_auto_files reads the heads, choose_slot and
 * slot_order both start from newest_file, and refresh puts the ordered names into the rows from
 * 100 on. A saved game is listed, chosen, named, built, written and refreshed in that order; the
 * refresh has to follow the write, since it reads the heads from disk again.
 */
#include "saves/auto_slots.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "files/open/open_files.hpp"
#include "fatal/local_time.hpp"
#include "saves/replay_slots.hpp"
#include "settings/default_names.hpp"
#include "settings/running_settings.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves::auto_slots {

namespace {

std::uint32_t newest_time(std::span<const SlotKey> keys) {
    std::uint32_t newest = 0;
    for (const SlotKey& key : keys)
        if (key.present) newest = std::max(newest, key.time);
    return newest;
}

// The newest file: from the last number down, the first holding the newest time whose next file
// (round the rotation) does not.
std::uint32_t newest_file(std::span<const SlotKey> keys) {
    // The smallest unit of a packed time is the minute, so saves within one minute tie, and the
    // end of a run of equal times counts as newest. Times 5, 9, 9, 7 give file 2; times 9, 5, 5, 9
    // give file 0, as the run goes on round the end.
    const std::uint32_t n = static_cast<std::uint32_t>(keys.size());
    const std::uint32_t t = newest_time(keys);
    auto newest = [&](std::uint32_t k) { return keys[k].present && keys[k].time == t; };
    for (std::uint32_t k = n; k-- > 0;)
        if (newest(k) && !newest((k + 1) % n)) return k;
    // Reached when no file is present or when all hold the same time. The list must not be empty,
    // or this would wrap; both callers return before that.
    return n - 1;
}

std::string two_digits(std::uint32_t value) {
    return fmt::format("{:02}", value);
}

// The car word of a car name: without a trailing " (...)", then the part after its first space.
std::string car_word(std::string name) {
    // Only a name ending in a bracket is cut, at its last " (": "Alpha Beta Two (B)" becomes
    // "Alpha Beta Two" and then "Beta Two". A single word is kept whole.
    if (!name.empty() && name.back() == ')') {
        const std::size_t open = name.rfind(" (");
        if (open != std::string::npos) name.erase(open);
    }
    const std::size_t space = name.find(' ');
    if (space != std::string::npos && space + 1 < name.size()) return name.substr(space + 1);
    return name;
}

void trim_back(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

SlotOrder slot_order(std::span<const SlotKey> keys) {
    SlotOrder order;
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(keys.size(), 20));
    order.count = n;
    if (n == 0) return order;
    const std::uint32_t a = newest_file(keys.first(n));
    std::vector<std::uint32_t> numbers(n);
    for (std::uint32_t k = 0; k < n; ++k) numbers[k] = k;
    std::stable_sort(numbers.begin(), numbers.end(), [&](std::uint32_t x, std::uint32_t y) {
        if (keys[x].present != keys[y].present) return keys[x].present;
        if (!keys[x].present) return x < y;
        if (keys[x].time != keys[y].time) return keys[x].time > keys[y].time;
        // Counts the steps back from the newest file: with n 4 and a 2, files 2, 1, 0, 3 get 0, 1,
        // 2, 3. Adding n first keeps the unsigned subtraction from wrapping.
        return (n + a - x) % n < (n + a - y) % n;
    });
    for (std::uint32_t k = 0; k < n; ++k) order.numbers[k] = static_cast<std::uint8_t>(numbers[k]);
    return order;
}

std::uint32_t choose_slot(std::span<const SlotKey> keys) {
    const std::uint32_t n = static_cast<std::uint32_t>(keys.size());
    if (std::none_of(keys.begin(), keys.end(), [](const SlotKey& k) { return k.present; })) return 0;
    const std::uint32_t a = newest_file(keys);
    // Gaps are filled before a present file is overwritten: with files 0 to 3 present and 3 the
    // newest, file 4 is next.
    for (std::uint32_t step = 1; step < n; ++step)
        if (!keys[(a + step) % n].present) return (a + step) % n;
    // With ten files of one time the newest is 9 and the order ends at 0, so file 0 is
    // overwritten.
    const SlotOrder order = slot_order(keys);
    return order.numbers[order.count - 1];
}

Result<std::vector<AutoFile>> list_auto_files(bool saved_games) {
    std::vector<AutoFile> files(saved_games ? saved_game_files : replay_auto_files);
    for (std::uint32_t n = 0; n < files.size(); ++n) {
        const std::string name = files::paths::auto_file_name(saved_games, n);
        const std::string path = saved_games ? name : replay_file(name).path;
        std::array<std::uint8_t, 48> head{};
        const files::LoadResult loaded = ZELK_TRY(files::load_into(path, head));
        Image<48> bytes;
        bytes.put_bytes(0, head);
        // Skipping leaves the entry as created, absent with time 0 and a zero name, so an index in
        // files stays equal to the file number.
        if (!loaded.opened || loaded.count != 48) continue;
        if (saved_games ? bytes.text(0).substr(0, 4) != "Q7SG" || bytes.u32(8) != savegame_version
                        : !is_replay_head(head))
            continue;
        files[n].present = true;
        files[n].time = bytes.u32(12);
        std::copy_n(head.begin() + 16, 32, files[n].name.begin());
    }
    return files;
}

Result<NameRecord> auto_save_name(const NameSources& sources, std::uint32_t packed_time, const SaveHead& head) {
    std::string car = sources.car_text ? car_word(ZELK_TRY(sources.car_text())) : std::string();
    std::string stage = sources.stage_text ? ZELK_TRY(sources.stage_text()) : std::string();
    std::string suffix;
    const GameMode mode = head.game_mode;
    if ((mode.choice >= 8 && mode.choice <= 12) || (mode.choice == 14 && mode.number >= 14 && mode.number <= 19))
        suffix = fmt::format(" S{}", head.stage + 1);
    // The minute is in bits 0 to 5 and the hour in bits 6 to 10: 14 * 64 + 7 = 903 gives " 14:07".
    suffix += " " + two_digits(packed_time >> 6 & 31) + ":" + two_digits(packed_time & 63);

    std::string accepted;
    while (true) {
        std::string text = car + (!car.empty() && !stage.empty() ? " " : "") + stage + suffix;
        // At most 31 bytes leave the last of the record's 32 as a closing zero. The width is asked
        // for only once the length fits.
        if (text.size() <= 31) {
            const std::uint32_t width = sources.width ? ZELK_TRY(sources.width(text)) : 0;
            if (width < name_width) {
                accepted = text;
                break;
            }
        }
        // Ends the loop once both parts are down to 3 bytes; the name may then still be too wide,
        // as only the byte limit is forced.
        if (std::max(car.size(), stage.size()) <= 3) {
            accepted = text.substr(0, 31);
            break;
        }
        // On equal lengths the stage is shortened. Trimming keeps a space left at the cut from
        // doubling the one that follows.
        std::string& longer = car.size() > stage.size() ? car : stage;
        longer.pop_back();
        trim_back(longer);
    }
    NameRecord name{};
    std::copy(accepted.begin(), accepted.end(), name.begin());
    return name;
}

namespace {

// Lists and orders the files, keeps the order, writes each row's name (a zero name for an absent
// file) and gives the empty rows their default names, counted from 00.
template <std::size_t N>
Result<SlotOrder> refresh(PlainBuffer<N>& names, std::vector<std::uint64_t>& kept, bool saved_games,
                          std::string_view default_text, std::vector<AutoFile>& files) {
    files = ZELK_TRY(list_auto_files(saved_games));
    std::vector<SlotKey> keys;
    for (const AutoFile& file : files) keys.push_back({file.present, file.time});
    const SlotOrder order = slot_order(keys);
    kept.assign(order.numbers.begin(), order.numbers.begin() + static_cast<std::ptrdiff_t>(order.count));
    for (std::size_t i = 0; i < order.count; ++i) {
        const AutoFile& file = files[order.numbers[i]];
        const std::string_view row(reinterpret_cast<const char*>(file.name.data()), 32);
        // Rows are 32 bytes, so row 100 starts at byte 3200. The zero name of an absent file
        // clears what the row held, which lets default_names fill it below.
        ZELK_TRY(names.write_at((100 + i) * 32, row, "an auto slot's name"));
    }
    ZELK_TRY(settings::default_names(names, default_text, 100, static_cast<std::uint32_t>(100 + order.count)));
    return order;
}

}  // namespace

Status refresh_rows(SlotStore& slots, std::string_view default_text) {
    std::vector<AutoFile> files;
    ZELK_TRY(refresh(slots.savegame_names, slots.auto_files, true, default_text, files));
    return ok();
}

Status refresh_replay_rows(SlotStore& slots, std::string_view default_text) {
    std::vector<AutoFile> files;
    const SlotOrder order = ZELK_TRY(refresh(slots.replay_names, slots.auto_replays, false, default_text, files));
    for (std::size_t i = 0; i < order.count; ++i) {
        const std::uint32_t number = order.numbers[i];
        slots.replay_kinds[100 + i] =
            files[number].present ? replay_file(files::paths::auto_file_name(false, number)).kind : ReplayKind::None;
    }
    return ok();
}

Result<std::optional<std::uint32_t>> write_auto_savegame(Owners& owners, const SaveHead& head,
                                                        const NameSources& sources) {
    if (!settings::running_settings().auto_save_progress.load()) return std::optional<std::uint32_t>();
    const std::vector<AutoFile> files = ZELK_TRY(list_auto_files());
    std::vector<SlotKey> keys;
    for (const AutoFile& file : files) keys.push_back({file.present, file.time});
    const std::uint32_t number = choose_slot(keys);
    // Taken once, so that the name and the saved game carry the same time.
    const std::uint32_t stamp = os::packed(os::local_time());
    const NameRecord name = ZELK_TRY(auto_save_name(sources, stamp, head));
    ZELK_TRY(build_savegame(owners, head, name, stamp));
    // A false result is only logged: the rows are still refreshed from disk and the chosen number
    // is returned. An error ends the save before the refresh.
    if (!ZELK_TRY(write_save_buffer(owners, files::paths::auto_file_name(true, number))))
        logfile::write_program_line(fmt::format("saves: the auto saved game {} was not written", number));
    std::string default_text;
    ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, default_text,
                                        settings::savegame_default_text));
    ZELK_TRY(refresh_rows(owners.saves->slots, default_text));
    return std::optional(number);
}

}  // namespace zelk::saves::auto_slots
