/*
 * Loads game options from a TOML document and stores them back. Loading lays the user's table over
 * one built from the game's model; if that whole is refused, settings are tried one by one and
 * then in groups, and the loaded model is corrected at the end either way. Storing builds the text
 * from the model, adds user keys that the model does not write but the reader understands, and
 * replaces the file through a temporary file and a rename. A damaged document is an ordinary load
 * outcome with a reason, while a newer version is an error.
 */
#include "zelk/core/options/toml_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "zelk/base/program_log.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/options/model_document.hpp"
#include "zelk/core/toml/text_writer.hpp"

namespace zelk::options::toml_file {

namespace {

using document::Table;
using document::Value;

OptionsFileError not_valid(std::string text) { return {OptionsFileError::NotValid, std::move(text), 0}; }

std::string system_text(int error) { return std::strerror(error); }

// The byte where a 1-based line and column stand.
std::size_t offset_of(std::string_view text, std::size_t line, std::size_t column) {
    std::size_t at = 0;
    for (std::size_t l = 1; l < line && at < text.size(); ++at) {
        if (text[at] == '\n') ++l;
    }
    return std::min(text.size(), at + (column > 0 ? column - 1 : 0));
}

// A parse failure's reason. The host password must not reach a log or a notice: a failing
// `password` line is shown without its value.
std::string parse_reason(const std::string& text, const toml_doc::ParseFailure& failure) {
    if (failure.line == 0) return failure.message;
    auto shown = std::make_shared<std::string>(text);
    const std::size_t at = offset_of(text, failure.line, failure.column);
    // Searching from the byte before the place finds the right line start even when the place is
    // itself a newline. At 0 there is no byte before, and the subtraction would wrap.
    const std::size_t previous = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    const std::size_t line_start = previous == std::string::npos ? 0 : previous + 1;
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string::npos) line_end = text.size();
    std::string_view line = std::string_view(text).substr(line_start, line_end - line_start);
    const std::string_view key = text::trim(line.substr(0, line.find('=')));
    if (key == "password" || key == "\"password\"") {
        const std::size_t equals = line.find('=');
        const std::string hidden = std::string(line.substr(0, equals == std::string_view::npos ? line.size() : equals + 1)) +
                                   (equals == std::string_view::npos ? "" : " (not shown)");
        shown->replace(line_start, line_end - line_start, hidden);
    }
    // The shown line can differ in length from the line in the text, so its end is looked up again
    // and the failure's place is held within it.
    std::size_t shown_end = shown->find('\n', line_start);
    if (shown_end == std::string::npos) shown_end = shown->size();
    const std::size_t shown_at = std::min(at, shown_end);
    document::ReadError error{failure.message, {}, document::TextPosition{shown, shown_at, shown_at + 1}};
    return document::to_text(std::move(error));
}

// True when each step of the path exists in the table; the last step may hold a value of any kind,
// but the steps before it must be tables. An empty path gives false.
bool is_prefix_path(const Table& table, const std::vector<std::string>& path) {
    const Table* current = &table;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto found = current->find(path[i]);
        if (found == current->end()) return false;
        if (i + 1 == path.size()) return true;
        if (!found->second.is_table()) return false;
        current = &found->second.as_table();
    }
    return false;
}

Result<OptionsModel, std::string> model_of(const Table& table) {
    auto doc = document::read_document(Value(table));
    if (!doc) return document::to_text(std::move(doc).error());
    return document::apply_document(std::move(doc).value());
}

std::string dotted(const std::vector<std::string>& path) { return fmt::format("{}", fmt::join(path, ".")); }

// Takes the user's settings one by one over the game's own table; what cannot be used goes
// back to its default and is named.
Result<DocumentLoad, OptionsFileError> recover(const Table& user, const OptionsModel& game_model) {
    Table current = document::write_options_document(game_model);
    std::vector<document::Leaf> refused;
    for (document::Leaf& leaf : document::leaves(user)) {
        // The version is no setting to try, and skipping it also keeps it out of the list of reset
        // settings.
        if (leaf.path == std::vector<std::string>{"version"}) continue;
        // Each setting is tried on a copy, so a refused one leaves the current table as it was.
        // Accepted ones stay, and later settings are judged together with them.
        Table copy = document::set_at_path(current, leaf.path, leaf.value);
        if (document::document_is_valid(copy)) {
            current = std::move(copy);
        } else {
            refused.push_back(std::move(leaf));
        }
    }
    DocumentLoad load;
    load.outcome = DocumentLoad::Loaded;
    // Some settings are valid only together: two keys of one table may each be refused beside the
    // other's default and still pass as a pair. Refused settings are therefore tried again by
    // parent table. The front setting belongs to its own group, so each round shortens the list
    // and the loop ends.
    while (!refused.empty()) {
        const std::vector<std::string> parent(refused.front().path.begin(), refused.front().path.end() - 1);
        std::vector<document::Leaf> group;
        std::vector<document::Leaf> rest;
        for (document::Leaf& leaf : refused) {
            // The length test limits the group to direct children: for parent a, it takes a.x and
            // a.y but not a.b.c. It must also come first, as it keeps std::equal within the leaf's
            // path.
            const bool same = leaf.path.size() == parent.size() + 1 &&
                              std::equal(parent.begin(), parent.end(), leaf.path.begin());
            (same ? group : rest).push_back(std::move(leaf));
        }
        Table copy = current;
        for (const document::Leaf& leaf : group) copy = document::set_at_path(copy, leaf.path, leaf.value);
        if (document::document_is_valid(copy)) {
            current = std::move(copy);
        } else {
            // A group that still fails is dropped as a whole, so each of its settings is named, as
            // in "sound.engine_volume".
            for (const document::Leaf& leaf : group) load.reset.push_back(dotted(leaf.path));
        }
        refused = std::move(rest);
    }
    auto model = model_of(current);
    if (!model) return not_valid(model.error());
    load.model = std::move(model).value();
    return load;
}

}  // namespace

// Io returns its text alone because the places that build such an error already put the path into
// it.
std::string OptionsFileError::log_text() const {
    switch (kind) {
        case NotValid: return "zelk.toml: " + text;
        case Newer: return fmt::format("zelk.toml has version {}, newer than this program's", version);
        case Io: return text;
        case OldFileOutOfDate: return "tov.dat out of date";
    }
    return text;
}

// These messages are fixed and leave out the stored reason and version number, which log_text
// gives. Io leaves the switch for the general message below.
Error OptionsFileError::error() const {
    switch (kind) {
        case NotValid: return Error::bad_input("var/zelk.toml is not a valid options file");
        case Newer: return Error::bad_input("var/zelk.toml is newer than this program");
        case Io: break;
        case OldFileOutOfDate: return Error::fatal(0, "tov.dat out of date");
    }
    return Error::bad_input("an options file could not be read or written");
}

Result<std::optional<std::string>, OptionsFileError> read_options_text(const std::string& path) {
    std::error_code code;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A missing file, or a path that runs through something other than a directory, is no
        // error but an empty optional. Other failures, such as denied access, are reported.
        if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>{};
        return OptionsFileError{OptionsFileError::Io, fmt::format("{}: {}", path, system_text(errno)), 0};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return OptionsFileError{OptionsFileError::Io, fmt::format("{}: {}", path, system_text(errno)), 0};
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // An empty file sets the fail bit on the string stream and not on the file, so it comes back
    // as empty text, distinct from a missing file.
    if (file.bad()) return OptionsFileError{OptionsFileError::Io, fmt::format("{}: {}", path, system_text(EIO)), 0};
    return std::optional<std::string>{bytes.str()};
}

// On success the temporary file is left for the caller to rename or remove. The flag in a failure
// tells how far the work got: false until the temporary file is open, true from then on.
Result<PrivateTemporary, StoreFailure> write_private_temporary(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    struct stat info {};
    // A stale link where the temporary file goes is removed, never followed.
    if (::lstat(temporary.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(temporary.c_str()) != 0) {
        return StoreFailure{false, system_text(errno)};
    }
    // O_TRUNC empties a leftover from an earlier store, and O_NOFOLLOW makes the open fail if a
    // link stands there after all.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return StoreFailure{false, system_text(errno)};
    // The error number is passed by value, because close and unlink may change errno before the
    // text is made.
    const auto fail = [&](int error) -> Result<PrivateTemporary, StoreFailure> {
        ::close(fd);
        ::unlink(temporary.c_str());
        return StoreFailure{true, system_text(error)};
    };
    // The mode given to open counts only when the file is created. A leftover file keeps its old
    // mode, so it is narrowed here before any text is written.
    if (::fchmod(fd, 0600) != 0) return fail(errno);
    for (std::size_t done = 0; done < text.size();) {
        // A write may take only part of the bytes: if 4096 of 10000 go out, the next call starts
        // at 4096 with 5904 left. An interrupted call is repeated from the same place.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(wrote);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        // The shared failure path is not used here, since it would close the descriptor a second
        // time.
        const int error = errno;
        ::unlink(temporary.c_str());
        return StoreFailure{true, system_text(error)};
    }
    return PrivateTemporary{temporary};
}

Result<void, StoreFailure> store_text(const std::string& path, const std::string& text) {
    const std::string temporary = ZELK_TRY(write_private_temporary(path, text)).path;
    // The rename swaps the file in one step, so a reader finds either the old text or the new one
    // whole. It works because the temporary file stands in the same directory; when it fails, the
    // old file is untouched.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return StoreFailure{true, system_text(error)};
    }
    return {};
}

Result<std::string, OptionsFileError> options_document_text(const std::string& path, const OptionsModel& model) {
    auto text = ZELK_TRY(read_options_text(path));
    if (text && !text::is_utf8(*text)) text.reset();
    const Table built = document::write_options_document(model);
    Table result = built;
    if (text) {
        auto user = toml_doc::parse(*text, path);
        const auto version = user ? document::read_version(*user) : Result<std::optional<std::int64_t>, std::string>("");
        // User keys are carried over only from a document of the current version, and one without
        // a version counts as current.
        if (user && version && (!*version || **version == document::current_version)) {
            for (const document::Leaf& leaf : document::leaves(user->as_table())) {
                // Where the model writes a key itself, its value wins over the one in the user's
                // text.
                if (is_prefix_path(built, leaf.path)) continue;
                // Each extra key is tested alone on the built table, so one bad key does not cost
                // the others. It must read without error and also appear when the result is
                // written again, which drops keys the reader merely ignores.
                const Table copy = document::set_at_path(built, leaf.path, leaf.value);
                auto doc = document::read_document(Value(copy));
                if (!doc) continue;
                if (!is_prefix_path(document::write_document(*doc), leaf.path)) continue;
                result = document::set_at_path(result, leaf.path, leaf.value);
            }
        }
    }
    return toml_doc::write_text(result);
}

namespace {
// A document that cannot be read as one (not UTF-8, or not TOML), which a store rewrites whole.
bool unreadable_document(const std::string& text, const std::string& path) {
    return !text::is_utf8(text) || !toml_doc::parse(text, path);
}
}  // namespace

Result<void, OptionsFileError> sync_options(const std::string& path, const OptionsModel& model) {
    // An unreadable document is first kept whole beside it (a hand-edited file with one typo is
    // not lost); when that fails, the document stays as it is.
    if (const auto before = ZELK_TRY(read_options_text(path)); before && unreadable_document(*before, path)) {
        // An earlier copy under this name is replaced.
        const std::string bad = path + ".bad";
        if (auto kept = store_text(bad, *before); !kept)
            return OptionsFileError{OptionsFileError::Io, fmt::format("{}: {}", bad, kept.error().text), 0};
        program_log::write_line(
            fmt::format("options: {} could not be read: kept as {}, and written again from the options in force", path, bad));
    }
    const std::string text = ZELK_TRY(options_document_text(path, model));
    auto stored = store_text(path, text);
    if (!stored) return OptionsFileError{OptionsFileError::Io, fmt::format("{}: {}", path, stored.error().text), 0};
    return {};
}

void correct_loaded(OptionsModel& model) {
    // Both branches clear the bits 0x01900000. When 0x2000 is set, it is also cleared and 0x1000
    // set in its place: 0x01902005 becomes 0x1005.
    for (std::uint32_t* word : {&model.sound.menu_sound_mode, &model.sound.race_sound_mode}) {
        *word = (*word & 0x2000) != 0 ? ((*word & 0xFE6FCFFF) | 0x1000) : (*word & 0xFE6FFFFF);
    }
    auto& audio = model.pages.audio;
    // Element 4 depends on element 3, so it must be settled before the loop below sets elements 1
    // to 3 to zero. Shorter lists are changed as far as they reach, and element 0 stays as loaded.
    if (audio.size() >= 5 && audio[3] != 0) audio[4] = 0;
    for (std::size_t i = 1; i <= 3 && i < audio.size(); ++i) audio[i] = 0;
}

namespace {

// Whether the document holds stage records of its own: the `records` table's championship or
// events.
bool holds_stage_records(const Table& document) {
    const auto records = document.find("records");
    if (records == document.end() || !records->second.is_table()) return false;
    const Table& table = records->second.as_table();
    return table.contains("championship") || table.contains("events");
}

}  // namespace

Result<DocumentLoad, OptionsFileError> load_document(const std::optional<std::string>& text, const std::string& path,
                                                     const OptionsModel& game_model) {
    DocumentLoad load;
    if (!text) return load;
    const auto damaged = [](std::string reason) {
        DocumentLoad out;
        out.outcome = DocumentLoad::NotValid;
        out.reason = std::move(reason);
        return out;
    };
    if (!text::is_utf8(*text)) return damaged(path + " is not UTF-8");
    auto parsed = toml_doc::parse_with_place(*text, path);
    if (!parsed) return damaged(parse_reason(*text, parsed.error()));
    const auto version = document::read_version(*parsed);
    if (!version) return damaged(version.error());
    if (*version && **version > document::current_version) return OptionsFileError{OptionsFileError::Newer, "", **version};
    // An older document is not read further and gives the same untouched result as a missing one.
    if (*version && **version < document::current_version) return load;

    Table merged = document::write_options_document(game_model);
    // The game's table lies underneath, so a key that the user's document lacks keeps the game's
    // value.
    document::merge_table(merged, parsed->as_table());
    auto whole = model_of(merged);
    if (whole) {
        load.outcome = DocumentLoad::Loaded;
        load.model = std::move(whole).value();
    } else {
        // Recovery starts again from the user's own table, not the merged one, so that only the
        // user's settings are tried and named.
        auto recovered = recover(parsed->as_table(), game_model);
        if (!recovered) return damaged(recovered.error().text);
        load = std::move(recovered).value();
    }
    correct_loaded(load.model);
    // Asks the parsed table, because the merged one also holds what the game's model wrote.
    load.records = holds_stage_records(parsed->as_table());
    return load;
}

}  // namespace zelk::options::toml_file
