/*
 * Holds the program log's descriptor and path and appends lines to it. The first descriptor set
 * stays for the run; until then lines are dropped.
 */
#include "zelk/platform/program_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace zelk::logfile {
namespace {
std::atomic<int> log_descriptor{-1};
std::mutex path_lock;
std::string log_path;

void write_all(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A write may take part of the bytes; the loop goes on with the rest.
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}
}  // namespace

void set_program_log(std::string path, int descriptor) {
    if (descriptor < 0) return;
    std::lock_guard guard(path_lock);
    int none = -1;
    // Only the first caller swaps out the -1; a later descriptor is closed here, since this
    // function owns what it is given.
    if (!log_descriptor.compare_exchange_strong(none, descriptor)) {
        ::close(descriptor);
        return;
    }
    log_path = std::move(path);
}

bool open_program_log(const std::string& path) {
    if (log_descriptor.load() >= 0) return true;
    // The first open empties the file. The second, with O_APPEND, makes each write land at the
    // end.
    int fresh = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fresh >= 0) ::close(fresh);
    set_program_log(path, ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    return log_descriptor.load() >= 0;
}

std::optional<std::string> program_log_path() {
    std::lock_guard guard(path_lock);
    if (log_descriptor.load() < 0) return std::nullopt;
    return log_path;
}

void write_program_line(std::string_view text) {
    int fd = log_descriptor.load();
    if (fd < 0) return;
    // One write of the whole line keeps lines of different threads apart (O_APPEND).
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line += '\n';
    write_all(fd, line.data(), line.size());
}

}  // namespace zelk::logfile
