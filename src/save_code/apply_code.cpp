/*
 * Turns a save code's text into save files and live state in two stages. prepare_save_code reads
 * the code, refuses what cannot be used and ranks the new best lists on copies in memory;
 * apply_save_code then asks the player and hands the result to Replace. Replace puts the options
 * and best times in force first, because their files are written from the live state, then stages
 * each file and commits them together. PreparedBest keeps the old tables and options until the
 * end, so that a failure before the first rename can be undone.
 */
#include "save_code/apply_code.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game_data/drivers_store.hpp"
#include "save_code/gather.hpp"
#include "save_code/page_text.hpp"
#include "save_code/stage_records.hpp"
#include "saves/best_times_file.hpp"
#include "saves/loaded_options.hpp"
#include "fatal/local_time.hpp"
#include "saves/options_file.hpp"
#include "saves/options_state.hpp"
#include "saves/rally_time.hpp"
#include "saves/slot_names.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/options/old_options_file.hpp"
#include "zelk/core/options/toml_file.hpp"
#include "zelk/core/saves/setup_words.hpp"
#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/ranking.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::save_code {
namespace {

namespace code = saves::code;

constexpr std::string_view set_up_template = "savedata\\carsetup\\carset00";
constexpr std::string_view saved_game_template = "savedata\\savegame\\svgame00";
constexpr std::size_t set_up_file_bytes = 72;
constexpr std::size_t saved_game_file_bytes = 32'768;
// Both kinds of file share one head: magic at 0, version at 8, stamp at 12, name at 16 and body at
// 48. That leaves 32 bytes for the name, and for a set-up file 72 - 48 = 24 bytes of body, which
// is six 32-bit words.
constexpr std::size_t file_name_at = 16, file_body_at = 48;

// The step's refusal text, or the value.
template <typename T>
using Prepared = Result<T, std::string>;

// Writes the lowest byte first, whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01. There is no bounds check, so at + 4 must not pass the end of bytes.
void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::vector<std::uint8_t> file_head(std::size_t size, std::string_view magic, std::uint32_t version, std::uint32_t stamp,
                                    const code::CodeName& name) {
    // The zero fill matters: bytes that no later copy covers, such as the rest of a saved game's
    // body, go to the file as zeros. The magic must fit in the 8 bytes before the version, or
    // put_u32 overwrites its end.
    std::vector<std::uint8_t> bytes(size, 0);
    std::copy(magic.begin(), magic.end(), bytes.begin());
    put_u32(bytes, 8, version);
    put_u32(bytes, 12, stamp);
    std::copy(name.begin(), name.end(), bytes.begin() + file_name_at);
    return bytes;
}

std::vector<std::uint8_t> set_up_file(const code::SetUpEntry& set_up, std::uint32_t stamp) {
    std::vector<std::uint8_t> bytes =
        file_head(set_up_file_bytes, saves::setup_magic, saves::setup_version, stamp, set_up.name);
    // Word k goes to byte 48 + 4k, so word 5 fills bytes 68 to 71, the last of the file.
    for (std::size_t k = 0; k < set_up.values.size(); ++k) put_u32(bytes, file_body_at + 4 * k, set_up.values[k]);
    return bytes;
}

std::vector<std::uint8_t> saved_game_file(const code::SavedGameEntry& game, std::uint32_t stamp) {
    std::vector<std::uint8_t> bytes =
        file_head(saved_game_file_bytes, saves::savegame_magic, saves::savegame_version, stamp, game.name);
    // The state may hold at most 32,768 - 48 = 32,720 bytes, since the copy does not check the
    // room left.
    std::copy(game.state.begin(), game.state.end(), bytes.begin() + file_body_at);
    return bytes;
}

// The rally pass: the code's rally times ranked into the six rally lists of the model.
std::optional<std::string> rank_rally_times(options::OptionsModel& model, const code::BestLists& best,
                                            const std::vector<std::string>& drivers) {
    // The spans look into the model's own records, so the ranking changes the model in place and
    // there is no result to copy back.
    std::vector<std::span<std::uint8_t>> lists;
    for (auto& rally : model.records.rallies) lists.push_back(rally.all_mut());
    std::vector<saves::entries::RallyTime> times;
    for (const code::RallyTimeRow& row : best.rally_times) times.push_back({row.record, row.rally, row.list});
    // rally_time calls this for the rows of a list. It rebuilds each row as a raw record and
    // passes them to the ranking the code's best lists use, with the rally rule. It reports no
    // failure of its own, so a refusal comes from rally_time itself.
    const auto reader = [&](std::span<std::uint8_t> image, std::size_t size, std::size_t list,
                            std::span<const saves::entries::TypedRow> rows,
                            const saves::entries::RowsDescription&) -> std::optional<saves::entries::CodeFailure> {
        std::vector<std::vector<std::uint8_t>> records;
        std::vector<std::span<const std::uint8_t>> incoming;
        for (const saves::entries::TypedRow& row : rows) {
            std::vector<std::uint8_t> record(row.carried.begin(), row.carried.end());
            // The row's reference replaces bytes 12 to 15 of the carried record, which therefore
            // has to be at least 16 bytes long.
            put_u32(record, 12, row.ref.encode());
            records.push_back(std::move(record));
        }
        // The spans point into the byte vectors held by records, so records has to outlive the
        // call below.
        for (const auto& record : records) incoming.emplace_back(record);
        code::read_best_section(image, size, list, incoming, code::rally_list_rule(), drivers);
        return std::nullopt;
    };
    if (auto refused = saves::entries::rally_time(lists, times, reader)) return refused->text;
    return std::nullopt;
}

// Reads the live tables and options but changes only the copies in PreparedBest, so a refusal at
// any step here needs no undoing. The returned text is the reason the page shows.
Prepared<PreparedBest> prepare_best(Owners& owners, const code::BestLists& best) {
    const std::string unread(own_state_unread);
    auto drivers = drivers_store::driver_names(owners);
    if (!drivers) return unread;
    if (!owners.saves->best_times_store) return std::string(best_times_not_loaded);
    auto tables = saves::saved_table_images(*owners.saves->best_times_store);
    if (!tables) return unread;
    if (!*tables) return std::string(best_times_not_loaded);
    // Old and new tables start as the same images. The ranking below touches new_tables alone, and
    // old_tables stays as it was for put_back.
    PreparedBest prepared{**tables, **tables, {}, {}};
    if (auto refused = code::rank_best_tables(prepared.new_tables, best.best_times, *drivers)) return *refused;
    auto model = saves::options_from_pieces(owners);
    if (!model) return unread;
    // The copy has to come before the move on the next line, which empties model.
    prepared.old_model = *model;
    prepared.new_model = std::move(model).value();
    options::OptionsModel& changed = prepared.new_model;
    if (auto refused = rank_rally_times(changed, best, *drivers)) return *refused;
    take_stage_records(changed.records, best.stage_records);
    // The code's tyre change record takes the place of this machine's without the two times being
    // compared here. A code without one leaves the present record alone.
    if (best.tyre_change) {
        changed.records.tyre_change_holder.put_bytes(0, best.tyre_change->holder);
        changed.records.tyre_change_time = best.tyre_change->time;
    }
    return prepared;
}

// One replace: files staged, then renamed; what was put in force before the renames is put back
// when it fails before them.
class Replace {
  public:
    // The code and the best lists are held by reference, so the caller's PreparedCode must outlive
    // this object. The time is read once, so that all the files of one replace carry the same
    // stamp.
    Replace(ApplyContext& context, const code::ReadSaveCode& read, std::optional<PreparedBest>& best)
        : owners_(*context.owners), read_(read), best_(best), staged_(context.write),
          stamp_(os::packed(os::local_time())) {}

    // The failure text, or none when every file is in place.
    std::optional<std::string> run() {
        std::optional<std::string> failed = write_all();
        // Once one file has been renamed, the disk already holds part of the new state. Putting
        // the old options and tables back in memory would then set memory against those files, so
        // the new ones stay in force.
        if (failed && !staged_.any_renamed()) put_back();
        return failed;
    }

  private:
    std::optional<std::string> write_all() {
        // Without best lists in the code, neither the options nor the best times are touched, and
        // both put-back flags stay false.
        if (best_) {
            if (auto failed = stage_options()) return failed;
            if (auto failed = stage_best_times()) return failed;
        }
        if (read_.set_ups)
            for (const code::SetUpEntry& set_up : *read_.set_ups)
                if (auto failed = stage_slot(set_up_template, set_up.slot, set_up_file(set_up, stamp_),
                                             "a set-up file could not be written"))
                    return failed;
        if (read_.saved_games)
            for (const code::SavedGameEntry& game : *read_.saved_games)
                if (auto failed = stage_slot(saved_game_template, game.slot, saved_game_file(game, stamp_),
                                             "a saved game file could not be written"))
                    return failed;
        // Staging comes before this for every file, so a file that cannot be written stops the
        // replace while the targets are still the old ones.
        if (Status committed = staged_.commit(); !committed) return committed.error().text;
        // The names are read from the files, so this has to follow the commit; earlier it would
        // pick up the old names.
        return refresh_slot_names();
    }

    std::optional<std::string> stage_options() {
        // The flag is raised before the call, not after it, so that options applied only in part
        // before an error are put back too.
        options_in_force_ = true;
        if (Status applied = menu::apply_stored_options(owners_, best_->new_model); !applied) return applied.error().text;
        // The model is gathered again from the live state instead of using new_model, so that the
        // file says what is really in force after the apply.
        auto model = saves::options_from_pieces(owners_);
        if (!model) return model.error().text;
        const auto paths = options::toml_file::options_paths();
        auto text = options::toml_file::options_document_text(paths.document, *model);
        if (!text) return text.error().error().text;
        if (Status staged = staged_.stage_private(paths.document, *text); !staged) return staged.error().text;
        // The old-format options file joins the same staged set only when its save switch is on,
        // and so it is renamed together with the new document.
        if (options::toml_file::old_options_switches().save) {
            const std::vector<std::uint8_t> image = options::old_file::image_of(*model, stamp_);
            if (Status staged = staged_.stage_private(paths.old_file, std::string(image.begin(), image.end())); !staged)
                return staged.error().text;
        }
        return std::nullopt;
    }

    std::optional<std::string> stage_best_times() {
        saves::BestTimesStore& store = *owners_.saves->best_times_store;
        // Raised before the first table changes: if the third table fails, the first two are
        // already new and put_back has to restore them.
        tables_put_ = true;
        // k counts the prepared images, while saved_tables[k] gives the table's number in the
        // store. put_back must use the same pairing, or images would land in the wrong tables.
        for (std::size_t k = 0; k < saves::saved_tables.size(); ++k)
            if (Status put = store.table(saves::saved_tables[k]).from_bytes(best_->new_tables[k]); !put)
                return put.error().text;
        const auto head = saves::best_times_head(stamp_);
        std::vector<std::uint8_t> file(head.all().begin(), head.all().end());
        // The file is the stamped head followed by the tables in saved_tables order, each written
        // out again from the store that was just filled.
        for (const std::size_t t : saves::saved_tables) {
            auto image = store.table(t).to_bytes();
            if (!image) return image.error().text;
            file.insert(file.end(), image->begin(), image->end());
        }
        return stage_file(saves::best_times_path, file, "the best times file could not be written");
    }

    std::optional<std::string> stage_slot(std::string_view path_template, std::uint8_t slot,
                                          const std::vector<std::uint8_t>& bytes, std::string_view not_whole) {
        auto path = files::paths::slot_path(path_template, slot);
        if (!path) return path.error().text;
        return stage_file(*path, bytes, not_whole);
    }

    std::optional<std::string> stage_file(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                          std::string_view not_whole) {
        auto staged = staged_.stage(path, bytes);
        if (!staged) return staged.error().text;
        // Staging can fail in two ways: with an error that has its own text, or with an outcome
        // other than Written, for which the caller's not_whole text is shown.
        if (*staged != files::Staged::Written) return std::string(not_whole);
        return std::nullopt;
    }

    // The menus' slot names read again from the new files.
    std::optional<std::string> refresh_slot_names() {
        saves::SlotStore& slots = owners_.saves->slots;
        if (read_.set_ups)
            for (const code::SetUpEntry& set_up : *read_.set_ups)
                if (auto named = saves::carsetup_slot_name(slots, set_up.slot); !named) return named.error().text;
        if (read_.saved_games)
            for (const code::SavedGameEntry& game : *read_.saved_games)
                if (auto named = saves::savegame_slot_name(slots, game.slot); !named) return named.error().text;
        return std::nullopt;
    }

    // best_ is known to hold a value here, because both flags are raised only in steps that
    // write_all runs when it does. A failure is logged and the loop goes on, so one bad table does
    // not keep the others or the options from being restored, and the caller still reports the
    // first failure.
    void put_back() {
        if (tables_put_)
            for (std::size_t k = 0; k < saves::saved_tables.size(); ++k)
                if (Status put = owners_.saves->best_times_store->table(saves::saved_tables[k]).from_bytes(best_->old_tables[k]); !put)
                    logfile::write_program_line("save code: a best-times table was not put back: " + put.error().text);
        if (options_in_force_)
            if (Status put = menu::apply_stored_options(owners_, best_->old_model); !put)
                logfile::write_program_line("save code: the options were not put back: " + put.error().text);
    }

    Owners& owners_;
    const code::ReadSaveCode& read_;
    std::optional<PreparedBest>& best_;
    files::StagedFiles staged_;
    std::uint32_t stamp_;
    bool options_in_force_ = false, tables_put_ = false;
};

// The first of the code's set-ups with a word past the values the service area gives, as the
// refusal's reason: such a set-up is no usable set-up file, and a race with it would read past
// its tables.
std::optional<std::string> set_up_past_its_values(const code::ReadSaveCode& read) {
    if (!read.set_ups) return std::nullopt;
    // Slots count from 0 in the code and from 1 in the text, so slot 0 is reported as slot 1. The
    // first bad set-up ends the search.
    for (const code::SetUpEntry& set_up : *read.set_ups)
        if (const auto past = saves::setup_words::first_word_past(set_up.values))
            return fmt::format("the set-up for slot {} is not one the service area gives: {}", set_up.slot + 1,
                               saves::setup_words::word_past_text(*past));
    return std::nullopt;
}

}  // namespace

Result<PreparedCode, std::string> prepare_save_code(Owners& owners, std::string_view text) {
    code::CodeResult<code::ReadSaveCode> read = code::read_save_code(text);
    if (!read) return read.error().text();
    // Checked before this machine's state is gathered, so a code with an unusable set-up is
    // refused whatever that state is.
    if (std::optional<std::string> refused = set_up_past_its_values(*read)) return *refused;
    const Result<code::GatheredSaves> here = gather_save_code(owners);
    if (!here) return std::string(own_state_unread);
    // read is moved into prepared here, so the code's own summary has to be made from
    // prepared.read on the next line.
    PreparedCode prepared{std::move(read).value(), {}, summarize_saves(*here), std::nullopt};
    prepared.code = summarize_saves(prepared.read);
    if (prepared.read.best) {
        Prepared<PreparedBest> best = prepare_best(owners, *prepared.read.best);
        if (!best) return best.error();
        prepared.best = std::move(best).value();
    }
    return prepared;
}

Status apply_save_code(ApplyContext& context, SaveCodeQr& qr, std::string_view text) {
    Owners& owners = *context.owners;
    strings::LanguageOwner* language = context.question.language;
    Result<PreparedCode, std::string> prepared = prepare_save_code(owners, text);
    // A refused code, a kept state and a failed replace all end with ok(): the page learns of them
    // through qr.message, and the rest of qr stays as it was.
    if (!prepared) {
        qr.message = fill_first_placeholder(page_text(language, text_id::bad_code), prepared.error());
        return ok();
    }
    // Any answer but replace drops the prepared state, which so far exists only in memory, so
    // nothing has to be undone.
    if (ask_replace(context.question, prepared->code, prepared->now) != ReplaceAnswer::replace) {
        qr.message.clear();
        return ok();
    }
    if (std::optional<std::string> failed = Replace(context, prepared->read, prepared->best).run()) {
        qr.message = fill_first_placeholder(page_text(language, text_id::failed), *failed);
        return ok();
    }
    // This assignment replaces the whole record, so the message has to be set after it or it would
    // be lost.
    qr = ZELK_TRY(build_code_qr(owners));
    qr.message = page_text(language, text_id::done);
    return ok();
}

}  // namespace zelk::save_code
