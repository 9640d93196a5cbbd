/*
 * Installs the game into a chosen folder and takes it out again. install_step runs run_install and
 * logs how it ended; run_install checks and makes the destination, copies the file set and writes
 * a list of what it put there. uninstall_step reads that list back, adds the saved data unless it
 * is kept, and removes what the lists name. Both steps write status 2 before their work and a
 * settled status once it is done, so a step that breaks off leaves 2 behind.
 */
#include "install/steps/steps.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <climits>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/open/open_files.hpp"
#include "files/paths/directories.hpp"
#include "files/paths/resolve_path.hpp"
#include "install/installed/installed_folder.hpp"
#include "install/steps/config_files.hpp"
#include "install/steps/make_folder.hpp"
#include "shell/window/window_follow.hpp"
#include "strings/language_text.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::install {

namespace {

void steps_log(std::string_view text) {
    logfile::write_program_line(text);
}

// Keeps at least one character, so "/" stays the root while "/a//" becomes "/a".
std::string strip_slashes(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string with_slash(std::string text) {
    if (!text.ends_with('/')) text += '/';
    return text;
}

// Accepts an absolute path without control bytes or backslashes. The cast to unsigned matters:
// bytes of 128 and above, as in UTF-8 names, would be negative in a signed char and fail the test
// against 32.
bool destination_usable(std::string_view folder) {
    if (!folder.starts_with('/')) return false;
    for (char c : folder) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || c == '\\') return false;
    }
    return true;
}

std::string end_text(const Result<StepEnd>& end) {
    if (!end) return "Err(" + debug_form(end.error()) + ")";
    switch (end.value()) {
        case StepEnd::Success:
            return "Ok(Success)";
        case StepEnd::FolderFailure:
            return "Ok(Failure(2))";
        case StepEnd::SpaceFailure:
            return "Ok(Failure(3))";
    }
    return {};
}

// Writes one entry per line, a letter, a space and a game path: "D savedata" for a folder, "F
// readme.txt" for a file. A lone "C" says the install made the destination itself. Folders keep
// the order they were made in, parents first, because the uninstall removes them in reverse.
void write_installed_list(const std::string& destination, bool existed, const CopyOutcome& outcome) {
    std::string text;
    if (!existed) text += "C\n";
    for (const auto& folder : outcome.made) text += "D " + folder + "\n";
    for (const auto& file : outcome.copied) text += "F " + file + "\n";
    // The installed copy writes its own log and takes its lock in the folder: they go with it.
    for (const char* extra : {"zelk", "var\\tov.zog", "var\\install.cfg", "readme.txt", "manual.pdf", "zelk.log", "zelk.lock"})
        text += std::string("F ") + extra + "\n";
    // The list names itself, so that the uninstall removes it along with the rest.
    text += std::string("F ") + std::string(installed_list_path) + "\n";
    // An earlier list in the same folder is replaced, not added to. A failure to write is logged
    // and does not stop the install.
    std::ofstream out(destination + std::string(installed_list_path), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) steps_log(fmt::format("install: \"{}{}\": not written", destination, installed_list_path));
}

// The copy-running flag, held from the copy page until the copy's end: while it is set, closing
// the window only notes the wish to quit. Ending it (at the latest when the step leaves) turns a
// close noted meanwhile into the quit switch.
class CopyMark {
  public:
    explicit CopyMark(StepHost& host) : host_(host) { shell::copy_running().store(1); }
    // A copy would end the mark a second time from its own destructor, possibly while the file
    // copy still runs.
    CopyMark(const CopyMark&) = delete;
    CopyMark& operator=(const CopyMark&) = delete;
    ~CopyMark() { end(); }
    void end() {
        // Makes a second call do nothing: run_install ends the mark by hand before it shows a
        // page, and the destructor calls this again on the way out.
        if (!held_) return;
        held_ = false;
        // The flag drops before the noted close is taken. In the other order, a close noted
        // between the two lines would be left behind unread.
        shell::copy_running().store(0);
        if (shell::closed_during_copy().exchange(0) != 0) {
            steps_log("platform: the copy has ended: the quit switch is set");
            host_.quit_after_copy();
        }
    }

  private:
    StepHost& host_;
    bool held_ = true;
};

// A file the install could not copy: the copy's source and the host's reason.
struct NotCopied {
    std::string from;
    std::string why;
};

Result<StepEnd> run_install(InstallVars& vars, StepHost& host, const StepSeams& seams,
                            std::vector<NotCopied>& not_copied) {
    set_install_mode(3);
    vars.status = 2;
    config_files::write_status(vars);

    // A source that does not normalise keeps its text as it was, while a destination that does not
    // normalise ends the step.
    if (auto source = ZELK_TRY(normalise_folder(vars::text(vars.source_folder))))
        vars::set_text(vars.source_folder, *source);
    auto normalised = ZELK_TRY(normalise_folder(vars::text(vars.destination)));
    if (!normalised) return StepEnd::FolderFailure;
    const std::string destination = with_slash(*normalised);
    vars::set_text(vars.normalised_destination, destination);
    if (!destination_usable(destination)) return StepEnd::FolderFailure;

    // Space is measured before the folder is made, at the nearest folder that exists. Exactly
    // 665600 KiB (650 MiB) is enough. skip_space_check lets a smaller amount through, but not a
    // failed query.
    const auto free = free_kilobytes(strip_slashes(destination), seams.space);
    if (!free) return StepEnd::FolderFailure;
    if (*free < space_needed_kib && vars.skip_space_check == 0) return StepEnd::SpaceFailure;

    const MadeFolder made = make_folder(strip_slashes(destination));
    if (made.error) {
        steps_log("install: " + made.error->display());
        return StepEnd::FolderFailure;
    }
    const bool existed = made.existed;

    // Taken only now, so the checks above can return without touching the flag. From here each
    // early return, also those inside ZELK_TRY, ends the mark through its destructor.
    CopyMark mark(host);
    if (!host.quit()) ZELK_TRY(host.draw_copy_page());
    const std::string source = with_slash(vars::text(vars.source_folder));
    CopyResult copied = copy_game_files(source, destination, model::installed_file_set(), host, seams.lister);
    if (copied.error) {
        // A refusal leaves here; any other error has been logged and goes on to the failure page.
        // Success then means the step ran to its end, not that the game is installed: status stays
        // 2 and installed_now is not set.
        ZELK_TRY(log_problem(*copied.error));
        mark.end();
        ZELK_TRY(host.show_messages(failure_lines));
        return StepEnd::Success;
    }
    if (copied.outcome.stopped) {
        // A stopped copy still gets its list, naming the folders made and the files copied up to
        // the key press.
        write_installed_list(destination, existed, copied.outcome);
        mark.end();
        ZELK_TRY(host.show_messages(stopped_lines));
        return StepEnd::Success;
    }

    enter_folder(destination);
    write_installed_list(destination, existed, copied.outcome);
    if (const std::optional<InstallError> failed = config_files::write_record(vars)) {
        // A refused text ends the installer with the refusal; a record not written is logged
        // ("install: the record "var\tov.zog": ...") and shown as a failed install.
        const Status logged = log_problem(*failed);
        // The result is held back for this one call, so the mark ends before either the refusal
        // goes up or the failure page is shown.
        mark.end();
        ZELK_TRY(logged);
        ZELK_TRY(host.show_messages(failure_lines));
        return StepEnd::Success;
    }
    if (!ZELK_TRY(files::directory_text(1)).empty()) {
        for (const char* name : {"readme.txt", "manual.pdf"}) {
            const std::string path = ZELK_TRY(files::resolve_path(std::string("files\\%readme\\") + name));
            std::string from = source;
            for (char c : path) from += c == '\\' ? '/' : c;
            if (auto failure = copy_file(from, destination + name)) {
                steps_log(fmt::format("install: copying \"{}\" to \"{}\": {}", from, destination + name,
                                failure->display()));
                // A missing document does not fail the install. It is collected for the closing
                // page and for the last log line in install_step.
                not_copied.push_back({from, failure->text});
            }
        }
    }
    // The copying is over, so a close noted during it takes effect before the closing page or the
    // wait.
    mark.end();
    if (!not_copied.empty()) {
        // The install went on without them: its last page says which, and waits for a key.
        std::vector<std::string> lines{language::added_text_with(installed_into_text, strip_slashes(destination)),
                                       language::added_text_with(not_copied_text, std::to_string(not_copied.size()))};
        // Each named below the source folder, which the player knows: the page is narrow.
        for (const NotCopied& file : not_copied)
            lines.push_back(fmt::format("{} ({})", file.from.substr(file.from.starts_with(source) ? source.size() : 0),
                                        file.why));
        ZELK_TRY(host.show_closing_page(lines));
    } else {
        host.wait_a_while(1000);
    }
    // Set only after the copy, the record and the last page have succeeded; an error on the way
    // returns earlier and leaves status at 2. The installed folder is stored with its trailing
    // slash.
    vars.status = 1;
    vars::set_text(vars.installed_folder, destination);
    config_files::write_status(vars);
    vars.installed_now = 1;
    vars.go_to_installed_folder = 1;
    return StepEnd::Success;
}

// Resolves links and ".." before comparing, so root must already be canonical. The added slash
// keeps "/opt/game2" from passing as inside "/opt/game". A path that does not exist counts as
// outside.
bool inside(const std::string& root, const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return false;
    const std::string real(buffer);
    return real == root || real.starts_with(root + "/");
}

bool safe_entry(std::string_view path) {
    if (path.empty() || path.starts_with('/') || path.starts_with('\\')) return false;
    // Splits at both kinds of slash and refuses ".." and empty parts. Running to at == size is
    // deliberate: "a\" ends in an empty part there and is refused, as is "a//b".
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find_first_of("\\/", at);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(at, end - at) == ".." || path.substr(at, end - at).empty()) return false;
        at = end + 1;
    }
    return true;
}

// Compares without regard to case and only up to a whole path part: "VAR\ov.zog" matches "var",
// "variant.txt" does not.
bool kept_with_saved_data(std::string_view path) {
    auto under = [&](std::string_view top) {
        return path.size() >= top.size() && strncasecmp(path.data(), top.data(), top.size()) == 0 &&
               (path.size() == top.size() || path[top.size()] == '\\' || path[top.size()] == '/');
    };
    return under("savedata") || under("var");
}

// The files left below a folder (game-path-like, "/" between parts), at most `most` of them and
// a count of the rest.
std::vector<std::string> files_left(const std::string& root, std::size_t most = 6) {
    std::vector<std::string> left;
    std::size_t more = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory(error)) continue;
        if (left.size() < most) left.push_back(std::filesystem::relative(it->path(), root, error).string());
        else ++more;
    }
    // Nine files with most at 6 give six names and "and 3 more".
    if (more != 0) left.push_back(fmt::format("and {} more", more));
    return left;
}

std::string not_whole_line(const std::string& folder) {
    return fmt::format("install: \"{}\" is not removed whole (not an installation's folder)", folder);
}

// An installation's folder holds its status file as a regular file.
bool installation_folder(const std::string& root) {
    struct stat status;
    const std::string at = root + "/var/install.cfg";
    // lstat looks at the entry itself, so a link to a status file elsewhere does not count.
    return ::lstat(at.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Game paths below the installed folder: files, and folders in the order they were made.
struct UninstallLists {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// The program's own files go by the list the install wrote; kept saved data keeps its lines.
UninstallLists listed_by_install(const std::string& root, bool keep) {
    UninstallLists lists;
    std::ifstream in(root + "/" + std::string(installed_list_path), std::ios::binary);
    if (!in) steps_log(fmt::format("install: \"{}\" holds no list of installed files", root));
    for (std::string line; std::getline(in, line);) {
        // The shortest entry is a letter, a space and one character, so the lone "C" line and
        // blank lines drop out here.
        if (line.size() < 3 || line[1] != ' ') continue;
        const std::string path = line.substr(2);
        // The list comes from disk, so each path is checked again before it can reach
        // remove_listed.
        if (!safe_entry(path) || (keep && kept_with_saved_data(path))) continue;
        (line[0] == 'D' ? lists.folders : lists.files).push_back(path);
    }
    return lists;
}

// The saved data of the uninstall set: its nodes past the ones kept saved data leaves (those are
// the program's own files, which go by the install's list). Whatever the game or the player wrote
// there goes with it.
void add_saved_data(const std::string& root, UninstallLists& lists) {
    // Relies on the shorter set being the beginning of the full one: with 5 nodes in the first and
    // 7 in the second, the last two are walked. If their order changed, the wrong nodes would be
    // taken as saved data.
    const std::vector<model::FileSetNode> all = model::uninstall_roots(false);
    const std::vector<model::FileSetNode> saved(
        all.begin() + static_cast<std::ptrdiff_t>(model::uninstall_roots(true).size()), all.end());
    auto walked = list_game_files(root + "/", saved, list_host_folder);
    if (!walked) {
        steps_log(fmt::format("install: the saved data in \"{}\" is not listed: {}", root,
                              debug_form(walked.error())));
        return;
    }
    // A file may already stand in the install's list. That does no harm: at its second turn lstat
    // no longer finds it and it is skipped.
    for (auto& file : walked.value().files)
        if (safe_entry(file)) lists.files.push_back(std::move(file));
    for (auto& folder : walked.value().folders)
        if (safe_entry(folder)) lists.folders.push_back(std::move(folder));
}

// Files first, then folders last first (each only when empty); a path that leads out of the
// installed folder (through a link) is left alone, and a link is removed, never what it names.
void remove_listed(const std::string& root, const UninstallLists& lists) {
    auto host_of = [&](const std::string& path) {
        std::string out = root + "/";
        for (char c : path) out += c == '\\' ? '/' : c;
        return out;
    };
    for (const auto& file : lists.files) {
        const std::string at = host_of(file);
        // The parent is tested instead of the file, because resolving the file would follow a link
        // that is itself to be removed.
        const std::string parent = at.substr(0, at.find_last_of('/'));
        struct stat status;
        if (!inside(root, parent) || ::lstat(at.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) continue;
        ::unlink(at.c_str());
    }
    // Going backwards reaches "savedata/a" before "savedata". rmdir takes only empty folders, so
    // one that still holds something stays, and its failure is ignored.
    for (auto it = lists.folders.rbegin(); it != lists.folders.rend(); ++it) {
        const std::string at = host_of(*it);
        struct stat status;
        if (::lstat(at.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !inside(root, at)) continue;
        ::rmdir(at.c_str());
    }
}

}  // namespace

// Gives either the canonical folder with an empty refusal, or a refusal and no folder. The caller
// must test refusal before it uses canonical.
SafeFolder safe_folder(const std::string& folder) {
    // realpath gives no trailing slash, so it must go before the two texts are compared.
    const std::string lexical = strip_slashes(folder);
    char buffer[PATH_MAX];
    if (::realpath(lexical.c_str(), buffer) == nullptr)
        return {{}, fmt::format("\"{}\": {}", lexical, files::detail::io_error(errno).text)};
    const std::string canonical(buffer);
    if (canonical != lexical) return {{}, fmt::format("\"{}\" goes through a symbolic link", lexical)};
    if (canonical == "/") return {{}, "\"/\" is the file system's root"};
    // With HOME at "/home/me", both "/home/me" and "/home" are refused, while "/home/me/games"
    // passes. The home folder is resolved too where possible, since canonical has no links left in
    // it.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        std::string real_home = strip_slashes(home);
        if (::realpath(home, buffer) != nullptr) real_home = buffer;
        if (real_home == canonical || real_home.starts_with(canonical + "/"))
            return {{}, fmt::format("\"{}\" is the home folder or holds it", canonical)};
    }
    return {canonical, {}};
}

Result<StepEnd> install_step(InstallVars& vars, StepHost& host, const StepSeams& seams) {
    std::vector<NotCopied> not_copied;
    Result<StepEnd> end = run_install(vars, host, seams, not_copied);
    // The names are logged only when the step itself ended well; an error after the copy takes the
    // plain line below.
    if (end && *end == StepEnd::Success && !not_copied.empty()) {
        std::vector<std::string> named;
        for (const NotCopied& file : not_copied) named.push_back(fmt::format("\"{}\" ({})", file.from, file.why));
        steps_log(fmt::format("install: the install ended with {} files not copied: {}", not_copied.size(),
                              fmt::join(named, ", ")));
        return end;
    }
    steps_log(fmt::format("install: the install ended: {}", end_text(end)));
    return end;
}

Status uninstall_step(InstallVars& vars, StepHost& host) {
    if (vars.status == 0 || vars::text(vars.installed_folder).empty()) return ok();
    // Kept for the refusal further down, which removes nothing and therefore puts the old status
    // back.
    const std::uint8_t status_before = vars.status;
    vars.status = 2;
    config_files::write_status(vars);
    auto drawn = host.draw_uninstall_page();
    std::vector<std::string> closing;
    Status result = ok();
    // Errors up to the removal are gathered in result instead of returned at once, so the closing
    // log line is still written for them.
    if (!drawn) result = drawn;
    if (result) {
        if (auto set = normalise_installed_folder(vars); !set) result = set.error();
    }
    if (result) {
        const bool keep = vars.keep_saved_data != 0;
        const SafeFolder safe = safe_folder(vars::text(vars.normalised_destination));
        if (!safe.refusal.empty()) {
            if (!keep) steps_log(not_whole_line(strip_slashes(vars::text(vars.normalised_destination))));
            steps_log(fmt::format("install: nothing is removed: {}", safe.refusal));
            vars.status = status_before;
            config_files::write_status(vars);
            steps_log("install: the uninstall ended: Ok(Refused)");
            return host.show_closing_page({language::added_text_with(refused_text, safe.refusal)});
        }
        const std::string& root = safe.canonical;
        // Kept saved data keeps the folder; otherwise only an installation's folder may go whole.
        const bool may_go_whole = !keep && installation_folder(root);
        // The test for an installation's folder comes before the removal, because var\install.cfg
        // is on the install's list and may be gone afterwards.
        if (!keep && !may_go_whole) steps_log(not_whole_line(root));

        UninstallLists lists = listed_by_install(root, keep);
        if (!keep) add_saved_data(root, lists);
        remove_listed(root, lists);

        // "/opt/game" gives "/opt". For "/game" the last slash is at 0, and the minimum of 1 keeps
        // "/". The process moves there so that it does not stand in the folder about to be
        // removed.
        const std::string parent = root.substr(0, std::max<std::size_t>(1, root.find_last_of('/')));
        if (::chdir(parent.c_str()) != 0) steps_log(fmt::format("install: \"{}\": not entered", parent));
        // What is left belongs to the player (files no install put there): it stays, and with it
        // the folder.
        const bool gone = ::rmdir(root.c_str()) == 0 || errno == ENOENT;
        const std::vector<std::string> left = gone ? std::vector<std::string>{} : files_left(root);
        if (!gone && may_go_whole && !left.empty())
            steps_log(fmt::format("install: \"{}\": kept, as it holds files the install did not put there: {}", root,
                                  fmt::join(left, ", ")));
        closing.push_back(language::added_text_with(keep ? removed_kept_text : removed_all_text, root));
        // Left files are shown only when everything was to go; with kept saved data they are
        // expected.
        if (!keep && !left.empty()) closing.push_back(language::added_text_with(left_files_text, fmt::format("{}", fmt::join(left, ", "))));
    }
    if (!result) {
        steps_log(fmt::format("install: the uninstall ended: Err({})", debug_form(result.error())));
        return result;
    }
    // If the page fails, the function returns here with status still 2 and the installed folder
    // still set.
    ZELK_TRY(host.show_closing_page(closing));
    vars.status = 0;
    vars::set_text(vars.installed_folder, "");
    config_files::write_status(vars);
    vars.uninstalled_now = 1;
    vars.go_to_installed_folder = 0;
    steps_log("install: the uninstall ended: Ok(())");
    return ok();
}

}  // namespace zelk::install
