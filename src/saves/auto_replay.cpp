/*
 * Saves the automatic replay by running the slot functions in a fixed order: list the files,
 * choose a number, build the name, call the writer, refresh the rows. The number comes from a
 * listing made on each call. The refresh is last because it lists the files again and so takes in
 * what the writer left.
 */
#include "saves/auto_replay.hpp"

#include <fmt/format.h>

#include <vector>

#include "saves/auto_slots.hpp"
#include "saves/saved_games.hpp"
#include "saves/auto_save.hpp"
#include "fatal/local_time.hpp"
#include "settings/default_names.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {

Result<std::uint32_t> save_auto_replay(Owners& owners, const WriteReplay& write) {
    const auto files = ZELK_TRY(auto_slots::list_auto_files(false));
    std::vector<auto_slots::SlotKey> keys;
    for (const auto& file : files) keys.push_back({file.present, file.time});
    const std::uint32_t number = auto_slots::choose_slot(keys);
    const NameRecord name = ZELK_TRY(auto_slots::auto_save_name(
        auto_name_sources(owners), os::packed(os::local_time()), head_from_menus(owners)));
    // An empty writer counts as having written nothing. An error from the writer returns here,
    // before the log line and the refresh.
    const bool written = write ? ZELK_TRY(write(number, files::paths::auto_file_name(false, number), name)) : false;
    if (!written) logfile::write_program_line(fmt::format("saves: the auto replay {} was not written", number));
    std::string default_text;
    ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, default_text,
                                        settings::replay_default_text));
    ZELK_TRY(auto_slots::refresh_replay_rows(owners.saves->slots, default_text));
    return number;
}

}  // namespace zelk::saves
