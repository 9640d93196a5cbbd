/*
 * Loads the player's options at start-up and stores them back on a save. Loading gathers the
 * options in force as a base model and tries the TOML document first; when that yields neither a
 * model nor a damage report, it turns to the old binary file, whose options are then synced into
 * the document as well. The model found is applied through the menu's owner. Saving runs the other
 * way: the owners' pieces become a model, the model goes into the document, and the old file
 * follows when its switch is given.
 */
#include "saves/options_file.hpp"

#include <algorithm>
#include <cstdio>
#include <variant>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "error_dialog/notices.hpp"
#include "game_data/players_store.hpp"
#include "files/open/open_files.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "menu_state/menu_owner.hpp"
#include "saves/options_state.hpp"
#include "saves/save_game_data.hpp"
#include "saves/damaged_notice.hpp"
#include "saves/loaded_options.hpp"
#include "fatal/local_time.hpp"
#include "standalone/end.hpp"
#include "standalone/process_arguments.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/options/old_options_file.hpp"
#include "zelk/core/options/toml_file.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

namespace {

constexpr std::uint16_t damaged_file_text = 8525;    // dialog.damaged_file
constexpr std::uint16_t settings_reset_text = 8431;  // dialog.settings_reset
constexpr std::string_view document_game_path = "var\\zelk.toml";
constexpr std::string_view old_file_game_path = "var\\tov.dat";
constexpr std::size_t file_buffer_size = 65536;

// Where no instance mapping exists the game path is used as it stands, so the caller gets a host
// path either way.
std::string mapped_host_path(std::string_view game_path) {
    const auto moved = shell::instance_path(game_path);
    return files::host_path(moved ? *moved : std::string(game_path));
}

void to_standard_error(const std::string& text) { std::fprintf(stderr, "options: %s\n", text.c_str()); }

// Meant for use in a return statement: the text is printed first, then the plain error is handed
// back for the caller to pass on.
Error ended(const options::toml_file::OptionsFileError& error) {
    to_standard_error(error.log_text());
    return error.error();
}

}  // namespace

options::toml_file::OptionsPaths options::toml_file::options_paths() {
    return {mapped_host_path(document_game_path), mapped_host_path(old_file_game_path)};
}

options::toml_file::OldOptionsSwitches options::toml_file::old_options_switches() {
    OldOptionsSwitches switches;
    // The flags are or-ed together, so order and repetition do not matter and other arguments are
    // passed over. The arguments are scanned again on each call.
    for (const std::string& argument : system::process_arguments()) {
        switches.load = switches.load || argument == "--load-old-options";
        switches.save = switches.save || argument == "--save-old-options";
    }
    return switches;
}

Result<std::optional<options::OptionsModel>> options::read_options_file(Owners& owners, const OptionsModel& start) {
    // Set again only once the model read here is in force (menu::apply_stored_options).
    owners.screens->loop_store.write()->records_loaded = 0;
    std::vector<std::uint8_t> buffer(file_buffer_size);
    const files::LoadResult loaded = ZELK_TRY(files::load_into(old_file_game_path, buffer));
    // A file that is not there is an ordinary case and gives none without a notice. The failures
    // after this line each set a reason and share the one notice at the end.
    if (!loaded.opened) return std::optional<OptionsModel>{};
    std::string reason;
    if (!loaded.ok) {
        reason = "the file could not be read";
    } else {
        // Just the bytes loaded are judged, not the zeros behind them in the buffer. The result
        // holds either a model or a refusal, which the last branch relies on.
        auto judged = old_file::judge(std::span(buffer).first(loaded.count), start);
        if (auto* model = std::get_if<OptionsModel>(&judged)) {
            // Its player records are indexed by as a saved game's are: out of range is damage.
            const bool in_ranges = std::all_of(model->players.begin(), model->players.end(),
                                               [](const auto& player) { return players_store::record_in_ranges(player.record); });
            if (in_ranges) return std::optional<OptionsModel>{std::move(*model)};
            reason = "a player's record outside its ranges";
        } else {
            reason = std::get<old_file::Refused>(judged).reason;
        }
    }
    saves::damaged_notice(damaged_file_text, "tov.dat", reason);
    return std::optional<OptionsModel>{};
}

Result<std::optional<options::toml_file::StoredOptions>> options::toml_file::load_options(Owners& owners) {
    // The base for both formats. A document without a records table, for one, leaves the game's
    // own records in it.
    const OptionsModel game_model = ZELK_TRY(saves::options_from_pieces(owners));
    const OptionsPaths paths = options_paths();
    const OldOptionsSwitches switches = old_options_switches();
    // With --load-old-options the document is not read at all, and the old file's options go into
    // it further down.
    if (!switches.load) {
        auto text = read_options_text(paths.document);
        if (!text) return ended(text.error());
        auto load = load_document(*text, paths.document, game_model);
        if (!load) return ended(load.error());
        if (load->outcome == DocumentLoad::NotValid) {
            // Kept whole beside it now, before the options in force are written over it.
            const std::string bad = paths.document + ".bad";
            // Set once the copy is stored, so the notice names a copy that exists. A failed copy
            // is logged and does not stop the load.
            std::string kept;
            if (auto stored = store_text(bad, **text); stored) {
                kept = bad;
                logfile::write_program_line(fmt::format("options: {} kept as {}", paths.document, bad));
            } else {
                logfile::write_program_line(fmt::format("options: {} not kept: {}", bad, stored.error().text));
            }
            // A damaged document ends the search here: the old file is not tried, and none tells
            // the caller to keep the options in force.
            saves::damaged_notice(damaged_file_text, "zelk.toml", load->reason, kept);
            return std::optional<StoredOptions>{};
        }
        // An outcome that is neither NotValid nor Loaded falls through to the old file.
        if (load->outcome == DocumentLoad::Loaded) {
            if (!load->reset.empty()) {
                error_dialog::show_notice(
                    language::added_text_with(settings_reset_text, fmt::format("{}", fmt::join(load->reset, ", "))));
            }
            return std::optional<StoredOptions>{StoredOptions{std::move(load->model), load->records}};
        }
    }
    auto old = ZELK_TRY(read_options_file(owners, game_model));
    if (!old) return std::optional<StoredOptions>{};
    // Corrected before the sync, so that the document and the model returned hold the same values.
    correct_loaded(*old);
    if (auto synced = sync_options(paths.document, *old); !synced) return ended(synced.error());
    return std::optional<StoredOptions>{StoredOptions{std::move(*old), true}};
}

Status options::load_options_part(Owners& owners) {
    auto stored = ZELK_TRY(toml_file::load_options(owners));
    if (!stored) return ok();
    // Must come before the bit is cleared, because applying sets the records-loaded byte again.
    // The mask then takes away bit 0 alone: 0x03 becomes 0x02.
    ZELK_TRY(menu::apply_stored_options(owners, stored->model));
    // Nothing was loaded into the stage tables: they are still the game's own.
    if (!stored->records) owners.screens->loop_store.write()->records_loaded &= std::uint8_t(~1u);
    return ok();
}

Status saves::write_old_options_file(Owners& owners) {
    const options::OptionsModel model = ZELK_TRY(options_from_pieces(owners));
    const auto paths = options::toml_file::options_paths();
    // The document is stored whatever the switches say, and a failure here returns before the old
    // file is touched.
    if (auto synced = options::toml_file::sync_options(paths.document, model); !synced) return ended(synced.error());
    if (!options::toml_file::old_options_switches().save) return ok();
    // Gathered again for the old file; nothing has run in between, so it is the same game state.
    const options::OptionsModel again = ZELK_TRY(options_from_pieces(owners));
    const std::uint32_t stamp = os::packed(os::local_time());
    const auto image = options::old_file::image_of(again, stamp);
    // Written whole or not at all, through a temporary file and a rename.
    const auto stored = options::toml_file::store_text(paths.old_file, std::string(image.begin(), image.end()));
    if (!stored) {
        // A var\tov.dat that cannot be opened is the save's failure; one opened and not written
        // whole is logged, and the old file stays.
        if (!stored.error().opened) return Error::bad_input(stored.error().text);
        // This still ends in success, since the document already holds the same options.
        logfile::write_program_line("saves: the old options file was not written");
    }
    return ok();
}

void saves::save_on_leaving_page(Owners& owners) {
    if (standalone::saved_data_deleted()) return;
    // The pointer is tested before live() is called through it. Gathering the options reads the
    // rally lists from this store, so the write below needs it present.
    if (!owners.saves->best_times_store || !owners.saves->best_times_store->live()) return;
    // A failure here skips the write, and the one log line below serves both steps.
    Status saved = list_car_numbers(owners);
    if (saved) saved = write_old_options_file(owners);
    if (!saved)
        logfile::write_program_line("saves: the settings were not saved on leaving a page: " + saved.error().text);
}

}  // namespace zelk
