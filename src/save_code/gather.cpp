/*
 * Collects the contents of a save code in two stages. First the options, the driver names and the
 * best-time tables are read, and best_lists filters them down to the entries worth carrying. Then
 * each_slot_file walks the save slots twice, once for saved games and once for car set-ups,
 * handing each accepted file to a callback. Records are copied out along the way, because the
 * tables, the options model and the file buffers last no longer than the gathering.
 */
#include "save_code/gather.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "files/open/open_files.hpp"
#include "game_data/drivers_store.hpp"
#include "save_code/stage_records.hpp"
#include "saves/options_state.hpp"
#include "saves/slot_names.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/core/saves/slot_store.hpp"

namespace zelk::save_code {

// The steps' own names, apart from those of the files the program's batches join to this one.
namespace gathering {

namespace code = saves::code;

constexpr std::size_t set_up_file_size = 72;

// The text before the first zero byte, or the whole field when it has none. The view points into
// the field and must not outlive it.
std::string_view name_text(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

// Copied by memcpy because the offset need not be aligned for a 32-bit read. The caller must see
// that at + 4 lies within the bytes.
std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

code::CodeBytes copied(std::span<const std::uint8_t> bytes) {
    return code::CodeBytes(bytes.begin(), bytes.end());
}

// Takes the bytes as they are, including those after a terminating zero. The field must be at
// least as long as the name.
code::CodeName name_of(std::span<const std::uint8_t> field) {
    code::CodeName name;
    std::copy_n(field.begin(), name.size(), name.begin());
    return name;
}

// The records of a run, a trailing partial record left out.
template <typename Fn>
void each_record(std::span<const std::uint8_t> run, std::size_t size, Fn&& fn) {
    // With a size of 40, a run of 100 bytes gives records 0 and 1 and leaves the last 20 bytes.
    // The size must be above 0, or the loop would not end.
    for (std::size_t n = 0; (n + 1) * size <= run.size(); ++n) fn(run.subspan(n * size, size), n);
}

code::BestLists best_lists(const std::array<Bytes, 6>& tables, const options::OptionsModel& model,
                           const std::vector<std::string>& drivers) {
    code::BestLists best;
    for (std::size_t table = 0; table < tables.size(); ++table)
        each_record(tables[table], code::best_time_record_sizes[table], [&](auto record, std::size_t n) {
            if (is_computers_time(record, code::layout_of_table(table), drivers)) return;
            // n counts the skipped computer times too, so the division still gives the list the
            // record stood in. The place within the list is not stored.
            best.best_times.push_back({copied(record), static_cast<std::uint16_t>(n / code::records_a_list),
                                       static_cast<std::uint8_t>(table)});
        });
    for (std::size_t rally = 0; rally < model.records.rallies.size(); ++rally)
        each_record(model.records.rallies[rally].all(), code::rally_time_record_size,
                    [&](auto record, std::size_t n) {
                        if (is_computers_time(record, TimeLayout::B, drivers)) return;
                        best.rally_times.push_back({copied(record), static_cast<std::uint8_t>(rally),
                                                    static_cast<std::uint8_t>(n / code::records_a_list)});
                    });
    std::vector<std::string> players;
    for (const auto& player : model.players)
        if (const auto name = name_text(player.name.all()); !name.empty()) players.emplace_back(name);
    const auto stage_table = [&](std::span<const std::uint8_t> run, std::uint8_t kind, std::uint8_t table) {
        each_record(run, code::stage_record_size, [&](auto record, std::size_t n) {
            // Stage records are chosen the other way round from the times above: kept when a
            // player holds them, not dropped when a computer driver does. n is stored undivided,
            // as the record's own place in its table.
            if (held_by_a_player(record, players))
                best.stage_records.push_back({copied(record), static_cast<std::uint16_t>(n), kind, table});
        });
    };
    // Kind 0 is the championship's single table; kind 1 is the events, numbered by table.
    stage_table(model.records.championship.all(), 0, 0);
    for (std::size_t table = 0; table < model.records.events.size(); ++table)
        stage_table(model.records.events[table].all(), 1, static_cast<std::uint8_t>(table));
    // Taken over without looking at who holds it.
    best.tyre_change = code::TyreChangeEntry{name_of(model.records.tyre_change_holder.all()),
                                             model.records.tyre_change_time};
    return best;
}

// Each slot's file read into a buffer cleared first; the slot is taken when the file was read
// whole without failure and its head names its kind.
template <typename Take>
Status each_slot_file(std::string_view path_template, std::span<std::uint8_t> buffer, std::string_view magic,
                      std::uint32_t version, Take&& take) {
    for (std::uint32_t slot = 0; slot < code::code_slots; ++slot) {
        const std::string path = ZELK_TRY(files::paths::slot_path(path_template, slot));
        // One buffer serves all slots, so clearing it keeps a previous slot's bytes from being
        // taken for this one's.
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        const files::LoadResult loaded = ZELK_TRY(files::load_into(path, buffer));
        // A slot without a readable file is passed over, while an error from the path or the load
        // itself ends the walk.
        if (!loaded.opened || !loaded.ok) continue;
        // The magic is the first 4 bytes and the version the word at byte 8, so the buffer needs
        // at least 12 bytes and the magic 4 characters.
        if (std::memcmp(buffer.data(), magic.data(), 4) != 0 || word_at(buffer, 8) != version) continue;
        // The callback must copy what it wants now, as the next slot overwrites the buffer.
        take(static_cast<std::uint8_t>(slot));
    }
    return ok();
}

}  // namespace gathering

using namespace gathering;

std::uint32_t made_at_of(std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<std::uint32_t>(seconds);
}

Result<GatheredSaves> gather_save_code(Owners& owners) {
    const options::OptionsModel model = ZELK_TRY(saves::options_from_pieces(owners));
    const std::vector<std::string> drivers = ZELK_TRY(drivers_store::driver_names(owners));
    const auto tables = ZELK_TRY(saves::saved_table_images(*owners.saves->best_times_store));
    GatheredSaves gathered;
    // Without loaded tables the whole of best stays unset, the rally times, stage records and tyre
    // change included, though those come from the options model.
    if (tables) gathered.best = best_lists(*tables, model, drivers);
    gathered.made_at = made_at_of(std::chrono::system_clock::now());
    gathered.program = std::string(code::this_program);

    // Emplaced before any slot is read, so a machine without saved games yields an empty list, not
    // an absent one. The set-ups below do the same.
    auto& games = gathered.saved_games.emplace();
    std::vector<std::uint8_t> game_file(saves::savegame_size);
    ZELK_TRY(each_slot_file("savedata\\savegame\\svgame00", game_file, saves::savegame_magic,
                            saves::savegame_version, [&](std::uint8_t slot) {
                                const std::span<const std::uint8_t> file(game_file);
                                // The name field is bytes 16 to 47 and the game state begins at
                                // byte 48.
                                games.push_back({slot, name_of(file.subspan(16, 32)),
                                                 copied(file.subspan(48, code::game_state_size))});
                            }));
    auto& set_ups = gathered.set_ups.emplace();
    std::array<std::uint8_t, set_up_file_size> set_up_file{};
    ZELK_TRY(each_slot_file("savedata\\carsetup\\carset00", set_up_file, saves::setup_magic,
                            saves::setup_version, [&](std::uint8_t slot) {
                                code::SetUpEntry entry;
                                entry.name = name_of(std::span(set_up_file).subspan(16, 32));
                                // The values are 32-bit words from byte 48 on. The 72-byte file
                                // has room for six, (72 - 48) / 4, so an entry with more values
                                // would need a larger buffer.
                                for (std::size_t k = 0; k < entry.values.size(); ++k)
                                    entry.values[k] = word_at(set_up_file, 48 + 4 * k);
                                entry.slot = slot;
                                set_ups.push_back(entry);
                            }));
    return gathered;
}

}  // namespace zelk::save_code
