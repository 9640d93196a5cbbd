/*
 * Keeps one locked list of peers and refreshes it from a child process. A due search starts a
 * detached thread that spawns the program, and a second detached thread reads its output through a
 * pipe, so that the wait for the answer can be given up. Each refresh replaces the list whole, and
 * callers get copies.
 */
#include "net/tailscale_peers.hpp"

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "zelk/base/error.hpp"

extern char** environ;

namespace zelk::net::tailscale {

namespace {

struct PeersRecord {
    std::mutex lock;
    std::optional<std::chrono::steady_clock::time_point> last_start;
    std::vector<PeerAddress> addresses;
};

PeersRecord& peers_record() {
    static PeersRecord record;
    return record;
}

void store_peers(std::vector<PeerAddress> addresses) {
    auto& record = peers_record();
    std::lock_guard hold(record.lock);
    record.addresses = std::move(addresses);
}

// The answer, handed over once by the reader thread.
struct Answer {
    std::mutex lock;
    std::condition_variable arrived;
    std::optional<std::string> bytes;
};

// Reads the pipe to its end (or to the most that is read) and hands the bytes over; it owns
// the pipe's reading end.
void read_answer(int pipe, const std::shared_ptr<Answer>& answer) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < answer_most) {
        const ssize_t got = ::read(pipe, buffer, std::min(sizeof buffer, answer_most - bytes.size()));
        // A read broken off by a signal is tried again; any other error ends the answer with the
        // bytes read so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe);
    std::lock_guard hold(answer->lock);
    answer->bytes = std::move(bytes);
    answer->arrived.notify_all();
}

// Starts the program with its standard output on a pipe's writing end; the child's pid, or none.
std::optional<pid_t> start_program(int output) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return std::nullopt;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = "tailscale";
    char status[] = "status";
    char json[] = "--json";
    char* arguments[] = {program, status, json, nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return std::nullopt;
    return child;
}

}  // namespace

void read_tailscale_peers(std::chrono::milliseconds limit) {
    int ends[2];
    // Both ends close on exec, so the child keeps only the copy that dup2 puts at descriptor 1.
    if (::pipe2(ends, O_CLOEXEC) != 0) return store_peers({});
    // The parent's writing end is closed right after the spawn, since the reader sees the end of
    // the pipe only once no writing end is open.
    const auto child = start_program(ends[1]);
    ::close(ends[1]);
    if (!child) {
        ::close(ends[0]);
        return store_peers({});
    }

    // Shared with the reader, which may still be in its read after this function has given up and
    // returned.
    auto answer = std::make_shared<Answer>();
    bool reading = true;
    try {
        std::thread([pipe = ends[0], answer] { read_answer(pipe, answer); }).detach();
    } catch (const std::system_error&) {
        ::close(ends[0]);
        reading = false;
    }

    std::optional<std::string> bytes;
    if (reading) {
        std::unique_lock hold(answer->lock);
        // The predicate covers an answer that arrived before the wait began. On a timeout the
        // bytes stay absent and the list is emptied below.
        answer->arrived.wait_for(hold, limit, [&] { return answer->bytes.has_value(); });
        bytes = std::move(answer->bytes);
    }

    int exit_status = 0;
    // A result of 0 means the child still runs, even if its answer is complete. It is killed, and
    // the blocking wait then reaps it so that no zombie stays.
    if (::waitpid(*child, &exit_status, WNOHANG) == 0) {
        (void)::kill(*child, SIGKILL);
        while (::waitpid(*child, &exit_status, 0) < 0 && errno == EINTR) {
        }
    }
    store_peers(bytes ? peer_addresses(*bytes) : std::vector<PeerAddress>{});
}

std::vector<PeerAddress> peer_list() {
    auto& record = peers_record();
    std::lock_guard hold(record.lock);
    return record.addresses;
}

std::vector<PeerAddress> peers_refreshing_when_due(std::chrono::steady_clock::time_point now) {
    auto& record = peers_record();
    std::lock_guard hold(record.lock);
    if (!record.last_start || now - *record.last_start >= refresh_spacing) {
        // Set under the lock before the thread starts, so two searches cannot both start a
        // refresh. After a start at 0 s, a search at 29.9 s starts none and one at 30 s does.
        record.last_start = now;
        try {
            std::thread([] { read_tailscale_peers(); }).detach();
        } catch (const std::system_error&) {
            panic("failed to spawn thread");
        }
    }
    return record.addresses;
}

}  // namespace zelk::net::tailscale
