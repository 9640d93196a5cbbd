/*
 * Locates the program in the installed folder and starts it as a child process. The normalised
 * destination is resolved to a real host path, and a given path is checked, then spawned with its
 * own folder as the working folder. Inside, a process id of 0 stands for every failure, and
 * callers see only a bool.
 */
#include "install/installed/start_installed_copy.hpp"

#include <spawn.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "install/installed/installed_folder.hpp"
#include "install/installed/menu_entries.hpp"
#include "zelk/platform/program_log.hpp"

extern char** environ;

namespace zelk::shell {

namespace {

// stat follows links, so a link to a regular file counts as one.
bool is_regular_file(const std::string& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

// The started copy's process id, 0 when it was not started.
pid_t spawn_in_folder(const std::string& program) {
    // The empty test must precede front(). A relative path would be looked up after the child has
    // changed folder, and a zero byte would cut the path short at c_str().
    if (program.empty() || program.front() != '/' || program.find('\0') != std::string::npos) return 0;
    if (!is_regular_file(program)) return 0;
    const std::size_t cut = program.find_last_of('/');
    // "/zelk" has its only slash at 0, where the cut would leave an empty folder name.
    const std::string folder = cut == 0 ? std::string("/") : program.substr(0, cut);
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0) return 0;
    pid_t started = 0;
    if (::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0) {
        std::vector<char*> arguments{const_cast<char*>(program.c_str()), nullptr};
        pid_t child = 0;
        if (::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ) == 0) started = child;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return started;
}

}  // namespace

std::optional<std::string> installed_program_path(install::InstallVars& vars) {
    const std::string folder = install::game_host_path(install::vars::text(vars.normalised_destination));
    if (folder.empty()) return std::nullopt;
    char resolved[PATH_MAX];
    // realpath fails for a folder that does not exist, which gives none.
    if (::realpath(folder.c_str(), resolved) == nullptr) return std::nullopt;
    std::string path(resolved);
    // Of resolved paths only the root ends in "/"; the test keeps it from becoming "//zelk".
    if (path.back() != '/') path += '/';
    return path + std::string(install::program_name);
}

bool start_installed_copy(std::string_view program) {
    const std::string path(program);
    const pid_t started = spawn_in_folder(path);
    logfile::write_program_line(started != 0 ? fmt::format("\tinstall: run {}: started, process {}", path, started)
                                             : fmt::format("\tinstall: run {}: failed", path));
    return started != 0;
}

}  // namespace zelk::shell
