// STAND-IN: see picture_files.hpp.
#include "gfx/picture_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace zelk::gfx::picture_files {

namespace {
// Held for each use of the table of open files and of the id counter.
std::mutex lock;
std::map<FileId, int> open_files;
// Ids are handed out upwards and not taken back on closing, so a stale id is not found rather than
// meeting a newer file.
FileId next_id = 1;

Error host_error(int errnum) { return Error{ErrorKind::BadInput, std::strerror(errnum), static_cast<std::uint32_t>(errnum)}; }

// Backslashes become slashes and each part is matched without regard to case.
Result<std::string> host_path(std::string_view game_path) {
    std::string path(game_path);
    for (char& c : path) c = c == '\\' ? '/' : c;
    // Tested after the backslashes are turned, so a leading backslash is refused too.
    if (path.empty() || path.front() == '/') return Error::bad_input("a game path that leaves the game folder");
    std::filesystem::path found = ".";
    std::size_t start = 0;
    // When no slash is left, end is the path's size and start moves one past it, which ends the
    // loop after the last part. An empty part from a doubled slash is skipped.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return Error::bad_input("a game path that leaves the game folder");
        std::filesystem::path next = found / part;
        std::error_code error;
        // An exact name wins; the folder is searched only without one. If nothing matches, the
        // part stays as given, so a new file is created under the caller's spelling.
        if (!std::filesystem::exists(next, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(found, error)) {
                const std::string name = entry.path().filename().string();
                if (name.size() == part.size() && strncasecmp(name.c_str(), part.c_str(), part.size()) == 0) {
                    next = entry.path();
                    break;
                }
            }
        }
        found = next;
    }
    return found.string();
}

int descriptor_of(FileId id) {
    std::lock_guard guard(lock);
    const auto it = open_files.find(id);
    return it == open_files.end() ? -1 : it->second;
}
}  // namespace

// Three failures are told apart: a path that is not allowed sets refused with an error, a host
// failure sets only the error, and a missing file sets neither. Mode 0 reads; any other mode
// creates the file or empties an existing one.
OpenOutcome open_file(std::string_view game_path, std::uint32_t mode) {
    OpenOutcome outcome;
    auto path = host_path(game_path);
    if (!path.ok()) {
        outcome.refused = true;
        outcome.error = path.error();
        return outcome;
    }
    const int flags = mode == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    const int fd = ::open(path->c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno != ENOENT) outcome.error = host_error(errno);
        return outcome;
    }
    // Opening a folder for reading succeeds on POSIX, so it has to be turned away here before it
    // gets an id.
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        outcome.error = host_error(EISDIR);
        return outcome;
    }
    std::lock_guard guard(lock);
    outcome.id = next_id++;
    open_files[outcome.id] = fd;
    return outcome;
}

// May give fewer bytes than the buffer holds, and 0 at the file's end, so a caller wanting all of
// them must loop as load_into does. A read interrupted by a signal is tried again.
Result<std::size_t> read_file(FileId id, std::span<std::uint8_t> buffer) {
    const int fd = descriptor_of(id);
    if (fd < 0) return Error::bad_input("entity not found");
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return host_error(errno);
    }
}

bool seek_file(FileId id, std::int32_t offset, std::uint32_t origin) {
    const int fd = descriptor_of(id);
    if (fd < 0) return false;
    if (origin == 0 && offset < 0) return false;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd, offset, whence);
    // Positions must fit in 32 bits, with 0xFFFFFFFF itself left out.
    return at >= 0 && at < 0xFFFFFFFF;
}

Status close_file(FileId id) {
    int fd = -1;
    {
        std::lock_guard guard(lock);
        const auto it = open_files.find(id);
        if (it == open_files.end()) return Error::bad_input("entity not found");
        fd = it->second;
        // The entry goes before the descriptor is closed, so the id is finished even when closing
        // fails, and no other call can find a descriptor number the host may reuse.
        open_files.erase(it);
    }
    if (::close(fd) != 0) return host_error(errno);
    return ok();
}

// A file that could not be opened is a plain result with opened unset; only a refused path is an
// error. Reading stops at the buffer's end, so a longer file gives just its first part, and count
// tells how much arrived.
Result<LoadResult> load_into(std::string_view game_path, std::span<std::uint8_t> buffer) {
    const OpenOutcome opened = open_file(game_path, open_read);
    if (opened.refused) return opened.error;
    LoadResult result;
    if (!opened.opened()) return result;
    result.opened = true;
    bool read_ok = true;
    std::size_t count = 0;
    while (count < buffer.size()) {
        const auto got = read_file(opened.id, buffer.subspan(count));
        if (!got.ok()) {
            read_ok = false;
            break;
        }
        if (*got == 0) break;
        count += *got;
    }
    result.count = static_cast<std::uint32_t>(count);
    // close_file stands first in the condition so that it runs after a failed read too.
    result.ok = close_file(opened.id).ok() && read_ok;
    return result;
}

std::optional<std::uint32_t> open_file_size(FileId id) {
    std::lock_guard guard(lock);
    const auto it = open_files.find(id);
    if (it == open_files.end()) return std::nullopt;
    struct stat info{};
    // A size that does not fit in 32 bits gives none instead of a cut-off number.
    if (::fstat(it->second, &info) != 0 || info.st_size < 0 || info.st_size > 0xFFFFFFFF) return std::nullopt;
    return static_cast<std::uint32_t>(info.st_size);
}

}  // namespace zelk::gfx::picture_files
