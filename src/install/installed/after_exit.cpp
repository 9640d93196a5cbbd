/*
 * Finishes an install or uninstall once the main loop is over. run_after_exit moves the whole
 * process into the installed folder, and copy_program_here relies on that, since it writes to the
 * current folder. Menu entries follow, then the start of the installed program, which happens only
 * if the folder was entered. A failed copy is logged and stops none of this.
 */
#include "install/installed/after_exit.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#include "install/installed/installed_folder.hpp"
#include "install/installed/menu_entries.hpp"
#include "install/steps/copy.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::install {

namespace {

std::optional<std::string> real(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

std::string folder_of(const std::string& path) {
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : path.substr(0, cut);
}

}  // namespace

void copy_program_here() {
    // The link leads to the running executable, however it was started.
    auto program = real("/proc/self/exe");
    if (!program) return;
    auto here = real(".");
    // Both paths have their links resolved, so reaching the same folder through a link still
    // counts as the same place.
    if (here && *here == folder_of(*program)) return;
    const std::string target = std::string("./") + std::string(program_name);
    const std::string shown = here ? *here + "/" + std::string(program_name) : target;
    // The copy is made beside the target, so the rename stays on one file system and replaces an
    // older program in one step; a half-written file never bears the final name.
    const std::string temporary = target + ".new";
    auto failure = copy_file(*program, temporary);
    if (!failure) {
        ::chmod(temporary.c_str(), 0755);
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            failure = FileCopyError{std::strerror(errno), 4};
    }
    if (failure) ::unlink(temporary.c_str());
    logfile::write_program_line(fmt::format("install: {} -> {}: {}", *program, shown,
                                            failure ? failure->display() : std::string("copied")));
}

Result<bool> run_after_exit(InstallVars& vars, const AfterExit& options) {
    if (options.report_made) return false;
    const std::string folder = game_host_path(vars::text(vars.normalised_destination));
    // The program goes into the installed folder before the menu items that start it are
    // written: an item is written only for a file that is there.
    bool entered = false;
    if (vars.go_to_installed_folder != 0) {
        entered = ::chdir(folder.c_str()) == 0;
        if (entered) copy_program_here();
        else logfile::write_program_line(fmt::format("install: \"{}\": not entered", folder));
    }
    // Done even when the folder was not entered or not asked for.
    if (vars.installed_now != 0) add_menu_entries(folder);
    if (vars.uninstalled_now != 0) remove_menu_entries(folder);
    if (!entered) return false;
    if (options.wait) {
        options.wait(1000);
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Falls back to the program name inside the installed folder when no path is given.
    const std::optional<std::string> program = shell::installed_program_path(vars);
    return options.start(program.value_or(folder + "/" + std::string(program_name)));
}

}  // namespace zelk::install
