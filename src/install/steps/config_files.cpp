/*
 * Reads and writes the installation's small text files and carries their values to and from
 * InstallVars and the installation directories. Folder slot 0 takes the data folder and slot 1 the
 * language folder; select_language and load_record fill slot 1, and record_text reads it back, so
 * a language must be chosen before the record is written. The status file goes through host file
 * calls, while the other two use the game's own file and settings readers.
 */
#include "install/steps/config_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <span>

#include "files/open/open_files.hpp"
#include "files/paths/directories.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/resolve_path.hpp"
#include "install/installed/installed_folder.hpp"
#include "settings/settings_text.hpp"
#include "settings/text_readers.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::install {

namespace {
constexpr std::string_view record_path = "var\\tov.zog";
constexpr std::size_t text_buffer_room = 1024;  // the session's text buffer
constexpr std::string_view status_path = "var\\install.cfg";
constexpr std::string_view languages_path = "lang.cfg";

// An install or uninstall under way (2) is stored as 128. read_status turns numbers other than 0
// and 1 back into 2, so the three states survive a write and a read.
std::uint32_t status_number(std::uint8_t status) {
    return status == 0 ? 0 : status == 1 ? 1 : 128;
}

// "status", white space, "=", then 0 to 255 with an optional "+".
std::optional<std::uint32_t> status_line(std::string_view line) {
    line = text::trim(line);
    if (line.size() < 6 || !line.starts_with("status")) return std::nullopt;
    line.remove_prefix(6);
    line = text::trim(line);
    // Whatever stands between the word and "=" must trim away to nothing, so "statusbar=1" is
    // refused here because "bar=1" is left.
    if (!line.starts_with('=')) return std::nullopt;
    line = text::trim(line.substr(1));
    if (line.starts_with('+')) line.remove_prefix(1);
    // At most three characters, leading zeros included, so the sum below stays under 1000: "255"
    // passes, "256" fails the last check and "0001" fails here.
    if (line.empty() || line.size() > 3) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : line) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value > 255) return std::nullopt;
    return value;
}

// The file whole through the scratch buffer (at most 65,535 bytes, a NUL after them), or none.
Result<std::optional<std::string>> read_config(files::scratch::ScratchArea& scratch, std::string_view path) {
    // Two kinds of absence are kept apart: a read that fails is passed on as an error, while no
    // text at all gives an empty optional, which the loaders take as nothing to do.
    auto bytes = ZELK_TRY(settings::read_settings_text(path, scratch));
    if (!bytes) return std::optional<std::string>();
    return std::optional<std::string>(std::string(bytes->begin(), bytes->end()));
}

// The value of a key (quoted up to its quote, else up to a tab or the line's end), or none when
// the key is absent.
Result<std::optional<std::string>> key_value(std::string_view text, std::string_view key) {
    auto at = ZELK_TRY(settings::find_key(text, key));
    if (!at) return std::optional<std::string>();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return std::optional<std::string>(ZELK_TRY(settings::field_value(bytes, *at)));
}

bool is_folder(const std::string& host) {
    struct stat status;
    return ::stat(host.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Writes the whole file at a host path (create or empty, 0666); the error's text on failure.
std::optional<std::string> write_host_file(const std::string& host, std::string_view bytes) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so the
    // write does not empty or replace the link's target.
    const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return files::detail::io_error(errno).text;
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            // The text is made before close, which may change errno.
            const std::string text = files::detail::io_error(errno).text;
            ::close(fd);
            return text;
        }
        // write may take fewer bytes than asked, so the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // write.
    if (::close(fd) != 0) return files::detail::io_error(errno).text;
    return std::nullopt;
}
}  // namespace

// The length is checked before the separator is added: a text of 254 bytes without one becomes
// 255, the longest result. An empty text becomes "\".
Result<std::string> directory_path(std::string_view text) {
    if (text.size() >= 255) return Error::bad_input("a directory in the record longer than its place");
    std::string out(text);
    if (!out.ends_with('/') && !out.ends_with('\\')) out += '\\';
    return out;
}

Status select_language(InstallVars& vars, std::size_t n) {
    // This comes before the range check, so a number past the list is no error: with three
    // languages, 4 and 12 both leave the folder as it was, while 0 goes on and is refused below.
    if (n > vars::language_count(vars)) return ok();
    if (n < 1 || n > 9) return Error::bad_input("a language number without a slot");
    auto language = vars::language(vars, n - 1);
    if (!language) return Error::bad_input("a language number without a language");
    if (language->folder.size() >= 256) return Error::bad_input("a directory text past its room");
    return set_folder(1, language->folder);
}

namespace config_files {

std::string status_text(std::uint8_t status) {
    return fmt::format(
        "; Oskevar\r\n; INSTALLATION STATUS (the standalone's, in place of the "
        "registry)\r\n\r\nstatus={}\r\n",
        status_number(status));
}

Result<std::string> record_text(InstallVars& vars) {
    const std::string language = ZELK_TRY(files::directory_text(1));
    std::string text = "; Oskevar\r\n; INSTALLATION CONFIGURATION\r\n\r\n";
    // The source folder is held as UTF-8 and the record is Windows-1252, so it is converted here;
    // the language folder is added as directory_text gives it.
    text += "cdrom=" + strings::to_windows_1252(vars::text(vars.source_folder)) + "\r\n";
    if (!language.empty()) text += "language=" + language + "\r\n";
    text += "installation=3\r\n";
    // The record is made in the session's 1,024-byte text buffer.
    ZELK_TRY(plain_buffer::check_range(text_buffer_room, 0, text.size(), "the text buffer"));
    return text;
}

void read_status(InstallVars& vars) {
    std::ifstream in(game_host_path("var\\install.cfg"), std::ios::binary);
    if (!in) return;
    std::optional<std::uint32_t> found;
    // The first good line wins and later ones are not read. std::getline leaves the CR of a CR LF
    // line end in place, so the trim in status_line has to take it off.
    for (std::string line; !found && std::getline(in, line);) found = status_line(line);
    if (!found) return;
    vars.status = *found == 0 ? 0 : *found == 1 ? 1 : 2;
    // The status file is looked up from the running game, so the current folder is taken as the
    // installed one. Its text is brought to UTF-8 when it is not already, and given a closing
    // separator.
    std::string folder = current_folder_text().value_or("");
    if (!text::is_utf8(folder)) folder = strings::from_windows_1252(folder);
    if (!folder.ends_with('/') && !folder.ends_with('\\')) folder += '\\';
    vars::set_text(vars.installed_folder, folder);
}

// Writes below the installed folder, which need not be the folder read_status reads from. A
// failure does not reach the caller; it shows only in the program log. The var folder is not made
// here, so without it nothing is written.
void write_status(InstallVars& vars) {
    std::string folder = vars::text(vars.installed_folder);
    if (!folder.empty() && !folder.ends_with('\\')) folder += '\\';
    folder += "var";
    const std::string host = game_host_path(folder);
    std::string outcome;
    if (!is_folder(host)) {
        outcome = "not written: no var folder there";
    } else if (auto failed =
                   write_host_file(files::join_host(host, "install.cfg"), status_text(vars.status))) {
        outcome = "not written: " + *failed;
    } else {
        outcome = "written";
    }
    logfile::write_program_line(fmt::format("install: the installation's record (status {}) in \"{}\": {}",
                                            status_number(vars.status), host, outcome));
}

Status load_record(files::scratch::ScratchArea& scratch) {
    auto file = ZELK_TRY(read_config(scratch, record_path));
    if (!file) return ok();
    const std::string& text = *file;

    // The values are collected first and applied at the end, so a key that cannot be read returns
    // an error before a folder or the mode has changed. Absent keys leave their settings alone.
    std::optional<std::string> data, language;
    std::optional<std::uint32_t> mode;
    if (auto cdrom = ZELK_TRY(key_value(text, "cdrom"))) data = ZELK_TRY(directory_path(*cdrom));
    if (auto at = ZELK_TRY(settings::find_key(text, "installation"))) {
        if (text[*at] == '\0') return Error::bad_input("a settings text without its NUL");
        // Numbers outside the modes are pulled to the nearest one: 7 becomes 3 and -1 becomes 0.
        mode = static_cast<std::uint32_t>(std::clamp(settings::read_number(text, *at), 0, 3));
    }
    if (auto folder = ZELK_TRY(key_value(text, "language"))) language = ZELK_TRY(directory_path(*folder));

    if (data) ZELK_TRY(set_folder(0, *data));
    if (language) ZELK_TRY(set_folder(1, *language));
    if (mode) set_install_mode(*mode);
    return ok();
}

std::optional<InstallError> write_record(InstallVars& vars) {
    // The text is built whole before the save starts, so a text that is refused leaves an existing
    // record untouched.
    const Result<std::string> text = record_text(vars);
    if (!text) return InstallError::refused(text.error());
    const auto saved = files::save_from(
        record_path, std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    if (!saved) return InstallError::refused(saved.error());
    if (!saved->opened) return InstallError::record(std::string(record_path), "the file did not open");
    if (!saved->complete) {
        return InstallError::record(
            std::string(record_path),
            fmt::format("{} of {} bytes written, or it did not close", saved->count, text->size()));
    }
    return std::nullopt;
}

Status load_languages(InstallVars& vars, files::scratch::ScratchArea& scratch) {
    auto file = ZELK_TRY(read_config(scratch, languages_path));
    if (!file) return ok();
    std::vector<Language> languages;
    // Missing or unusable entries are skipped and the list closes up, so a language's place is not
    // always its key number: with only lang1 and lang3 present, lang3 becomes language 2.
    for (int n = 1; n <= 9; ++n) {
        auto value = ZELK_TRY(key_value(*file, fmt::format("lang{}", n)));
        if (!value) continue;
        if (value->size() > 127) return Error::bad_input("a language longer than its slot");
        const std::size_t colon = value->find(':');
        // The name must start with a byte from "!" up, other than ":". The cast to unsigned
        // matters: accented Windows-1252 letters would be negative as signed chars and fail the
        // comparison.
        if (value->empty() || static_cast<std::uint8_t>((*value)[0]) < '!' || (*value)[0] == ':' ||
            colon == std::string::npos) {
            continue;
        }
        // The first colon divides name from folder, so "Deutsch:lang\de" gives "Deutsch" and
        // "lang\de"; later colons stay in the folder.
        std::string folder = value->substr(colon + 1);
        folder = folder.substr(0, folder.find('\0'));
        languages.push_back({value->substr(0, colon), folder});
    }
    // The list must be stored before the selection, which reads it back. An empty list is stored
    // too, and selecting language 1 then does nothing.
    vars::set_languages(vars, std::move(languages));
    return select_language(vars, 1);
}

}  // namespace config_files

}  // namespace zelk::install
