/*
 * Runs the program under test as a child process and collects its exit code and printed text.
 * run_program builds the argument and environment arrays before the fork; the child sends its
 * output to two files in a temporary folder and then becomes the program, while the parent polls
 * for its end. Those files are read once the polling loop is over, so a large output cannot block
 * the child as a full pipe would.
 */
#include "program_run.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "zelk/test/temp_dir.hpp"
#include "zelk/test/few_cores.hpp"

extern char** environ;

namespace zelk::test {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string main_thread_lines(const std::string& log) {
    std::string kept;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        // The end is put one past the newline, so a kept line carries its own; a last line without
        // one runs to the end of the log.
        end = end == std::string::npos ? log.size() : end + 1;
        const std::string_view line(log.data() + start, end - start);
        if (!line.starts_with("discord: ")) kept += line;
        start = end;
    }
    return kept;
}

ProgramRun run_program(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                       const RunOptions& options) {
    TempDir output;
    const std::string out_path = (output.path() / "out").string();
    const std::string err_path = (output.path() / "err").string();
    std::vector<std::string> given = options.environment;
    if (options.frames) given.push_back("ZELK_FRAMES=" + std::to_string(*options.frames));
    // The first entry of a name is the one the program sees, so a given one replaces ours.
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const bool replaced = std::any_of(given.begin(), given.end(),
                                          [&](const std::string& g) { return name_of(g) == name_of(entry); });
        if (!replaced) env.push_back(entry);
    }
    // A name given without "=" only takes ours of that name away.
    for (const std::string& g : given)
        if (g.find('=') != std::string::npos) env.push_back(g);
    std::vector<char*> argv{const_cast<char*>(ZELK_DECOMP)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // These pointers go into the strings of env, so env must be complete by now: another push_back
    // could move the strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        // The out file has been created by now, so run.out reads as empty instead of failing.
        if (options.no_stdout) ::close(1);
        ::dup2(err, 2);
        keep_to_few_cores();
        // Both codes reach the caller as exit_code: 126 for a folder that cannot be entered, 127
        // for a program that cannot be started.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ProgramRun run;
    // The child has not been waited for yet, so even if it ended during the sleep its process id
    // still belongs to it.
    if (options.terminate_after) {
        std::this_thread::sleep_for(*options.terminate_after);
        ::kill(child, SIGTERM);
    }
    int status = 0;
    bool ended = false;
    // The limit starts counting after the terminate_after pause, not at the fork.
    const auto give_up_at = std::chrono::steady_clock::now() + options.give_up_after;
    while (true) {
        const pid_t waited = ::waitpid(child, &status, WNOHANG);
        if (waited == child) {
            ended = true;
            break;
        }
        if (waited < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= give_up_at) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An end by a signal, or the kill at the limit, leaves exit_code at -1.
    if (ended && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = read_text(out_path);
    run.err = read_text(err_path);
    return run;
}

}  // namespace zelk::test
