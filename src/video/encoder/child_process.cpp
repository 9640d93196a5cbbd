/*
 * Starts outside programs with posix_spawn, connects their standard streams and collects their
 * exit status. start_child prepares the stream actions, arguments and environment, then hands back
 * a Child whose process id and pipe ends belong to the caller, as Child has no destructor to
 * release them. The waiting and killing functions set the process id to -1 once the child has been
 * collected, which keeps later calls from touching a number the system may have reused. run_child
 * joins these steps for a program that is run just for its output.
 */
#include "video/encoder/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace zelk::video {

namespace {

// This process's environment with the command's entries in place of those of the same name; an
// entry without "=" only takes its name away.
std::vector<std::string> child_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    for (char** at = environ; at && *at; ++at) {
        const std::string_view entry(*at);
        // Whole names are compared, so a change to "PATH" leaves "PATHEXT" alone. Without "=" the
        // search gives npos and the whole entry counts as the name.
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& change : changes) {
            if (std::string_view(change).substr(0, change.find('=')) == name) replaced = true;
        }
        if (!replaced) entries.emplace_back(entry);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) entries.push_back(change);
    return entries;
}

// The result points into the given strings, so they must outlive it and stay unchanged until the
// spawn. The closing null is what posix_spawn needs to find the end.
std::vector<char*> pointers_of(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Gathers the stream set-up of one start and owns the descriptors until it is over. The child's
// ends are closed by the destructor on success and failure alike; the parent's ends are closed
// only by drop_parent_ends, because after a successful start they belong to the Child.
struct SpawnActions {
    posix_spawn_file_actions_t actions{};
    std::vector<int> parent_ends;  // closed in the parent on failure
    std::vector<int> child_ends;   // closed in the parent after the start
    SpawnActions() { ::posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() {
        ::posix_spawn_file_actions_destroy(&actions);
        // Without this the parent would keep a write end of the child's output open, and
        // read_to_end would never reach the end.
        for (int end : child_ends) ::close(end);
    }
    // The stream fd of the child; gives the parent's end of a pipe, or -1.
    Result<int> give(ChildStream stream, int fd) {
        if (stream == ChildStream::Inherit) return -1;
        if (stream == ChildStream::Nothing) {
            ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
            return -1;
        }
        int ends[2];
        // Close-on-exec keeps both original ends out of this child and of others started
        // meanwhile; a stray copy would hold the pipe open. The child keeps just the duplicate
        // made on fd.
        if (::pipe2(ends, O_CLOEXEC) != 0) return Error::recoverable(std::strerror(errno));
        // The child reads from descriptor 0 and writes to the others, so the ends swap roles.
        const int child_end = fd == 0 ? ends[0] : ends[1];
        const int parent_end = fd == 0 ? ends[1] : ends[0];
        ::posix_spawn_file_actions_adddup2(&actions, child_end, fd);
        child_ends.push_back(child_end);
        parent_ends.push_back(parent_end);
        return parent_end;
    }
    void drop_parent_ends() {
        for (int end : parent_ends) ::close(end);
        parent_ends.clear();
    }
};

}  // namespace

Result<Child> start_child(const ChildCommand& command) {
    // A child that has gone gives a write error on its pipe, not the end of this program.
    std::signal(SIGPIPE, SIG_IGN);
    SpawnActions spawn;
    Child child;
    // The order matters: the position in this array is the descriptor number, 0, 1 and 2.
    const std::pair<ChildStream, int*> streams[] = {
        {command.input, &child.input}, {command.output, &child.output}, {command.errors, &child.errors}};
    int fd = 0;
    for (const auto& [stream, end] : streams) {
        auto given = spawn.give(stream, fd++);
        // A failure on the second or third stream must also close the parent ends already made for
        // the earlier ones.
        if (!given) {
            spawn.drop_parent_ends();
            return given.error();
        }
        *end = *given;
    }
    std::vector<std::string> words{command.program};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv = pointers_of(words);
    std::vector<std::string> environment = child_environment(command.environment);
    std::vector<char*> envp = pointers_of(environment);
    const bool on_path = command.program.find('/') == std::string::npos;
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // Group 0 means a new group numbered like the child's own process id, which is why kill_child
    // can address the group as -pid.
    if (command.own_group) {
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int failed = on_path ? ::posix_spawnp(&child.pid, command.program.c_str(), &spawn.actions, &attributes,
                                                argv.data(), envp.data())
                               : ::posix_spawn(&child.pid, command.program.c_str(), &spawn.actions, &attributes,
                                               argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    child.group = command.own_group;
    // posix_spawn returns its error number directly, so errno is not consulted.
    if (failed != 0) {
        spawn.drop_parent_ends();
        return Error::recoverable(std::strerror(failed));
    }
    return child;
}

// Collecting the status also clears the process id. Later calls then answer 0 and not the earlier
// status, so the caller has to keep the first answer.
std::optional<int> child_ended(Child& child) {
    if (child.pid <= 0) return 0;
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(child.pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == 0) return std::nullopt;
    child.pid = -1;
    // A failed wait is reported as an exit with 127, which status_text shows as "exit status:
    // 127".
    return got < 0 ? W_EXITCODE(127, 0) : status;
}

Result<int> wait_for_child(Child& child) {
    if (child.pid <= 0) return Error::recoverable("no child to wait for");
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(child.pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    child.pid = -1;
    if (got < 0) return Error::recoverable(std::strerror(errno));
    return status;
}

// The guard on the process id is essential: kill with -1 would signal every process this user may
// signal. The wait at the end collects the killed child, so it does not stay behind as a zombie.
void kill_child(Child& child) {
    if (child.pid <= 0) return;
    // The group first: an encoder the child started would go on writing the video's files.
    if (child.group) ::kill(-child.pid, SIGKILL);
    ::kill(child.pid, SIGKILL);
    (void)wait_for_child(child);
}

void close_end(int& end) {
    if (end >= 0) ::close(end);
    end = -1;
}

// Blocks until the last writer has closed the pipe. After a read error the text gathered so far is
// returned, and an end of -1 gives an empty string.
std::string read_to_end(int& end) {
    std::string text;
    char buffer[4096];
    while (end >= 0) {
        const ssize_t got = ::read(end, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close_end(end);
    return text;
}

// The kind of ending is tested first, since the exit code bits alone mislead: a child killed by
// signal 9 has 0 there and would pass for a success.
bool status_succeeded(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string status_text(int status) {
    if (WIFSIGNALED(status)) return fmt::format("signal: {}", WTERMSIG(status));
    return fmt::format("exit status: {}", WEXITSTATUS(status));
}

// Text without a line break is returned whole, as substr takes npos for the rest. "a\r\nb" gives
// "a".
std::string first_line(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    if (line.ends_with('\r')) line.remove_suffix(1);
    return std::string(line);
}

// Lines holding just white space are skipped, while the indentation of the chosen line is kept:
// "\n \r\n  bad\n" gives "  bad".
std::optional<std::string> first_non_blank_line(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.find_first_not_of(" \t\r\v\f") != std::string_view::npos) return first_line(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// Works on a copy so that the output is a pipe whatever the caller asked for.
Result<Finished> run_child(const ChildCommand& command) {
    ChildCommand piped = command;
    piped.output = ChildStream::Pipe;
    Child child = ZELK_TRY(start_child(piped));
    Finished finished;
    // Reading comes before waiting: a child with more output than the pipe holds would block on
    // its write and never exit.
    finished.output = read_to_end(child.output);
    finished.status = ZELK_TRY(wait_for_child(child));
    return finished;
}

}  // namespace zelk::video
