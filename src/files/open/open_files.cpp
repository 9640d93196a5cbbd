/*
 * Opens host files by game path and serves reads, writes, seeks and closes on them by id. An open
 * resolves the path, remembers it, turns it into a host path and stores the descriptor in a shared
 * record under a new id. Later operations find the record under the map's lock, then hold only the
 * record's own lock during the host call, so slow work on one file does not hold up the others.
 * Shared ownership keeps the descriptor valid when another thread closes the id during an
 * operation.
 */
#include "files/open/open_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "files/paths/resolve_path.hpp"
#include "standalone/last_file_name.hpp"

namespace zelk::files {

// One open host file: its own lock is held for each host call made on it; the descriptor is
// closed when the last reference goes. It is the held file's too, so it is not file-local.
namespace detail {
struct OpenRecord {
    explicit OpenRecord(int descriptor) : fd(descriptor) {}
    ~OpenRecord() { ::close(fd); }
    std::mutex lock;
    int fd;
};
}  // namespace detail
using RecordRef = std::shared_ptr<detail::OpenRecord>;

namespace {

struct FileMap {
    std::mutex lock;
    std::unordered_map<FileId, RecordRef> files;
};

FileMap& file_map() {
    static FileMap* map = new FileMap;  // lives to the end of the process, as open files may
    return *map;
}

std::atomic<FileId> next_id{1};

// The returned reference keeps the record alive after the map's lock is released; an unknown id
// gives null.
RecordRef look_up(FileId id) {
    std::lock_guard guard(file_map().lock);
    auto found = file_map().files.find(id);
    return found == file_map().files.end() ? nullptr : found->second;
}

OpenOutcome refusal(Error error) {
    return OpenOutcome{0, true, std::move(error)};
}

OpenOutcome open_resolved(const std::string& resolved, std::uint32_t mode) {
    // Remembered before the host open, so a file that fails to open is still named as the last
    // one.
    remember_name(resolved);
    const std::string mapped = shell::instance_path(resolved).value_or(resolved);
    const std::string host = host_path(mapped);
    // A NUL inside the path would end it early at c_str() and could open a different file, so it
    // fails here with EINVAL, as an unknown mode does.
    if (host.find('\0') != std::string::npos || (mode != open_read && mode != open_write)) {
        return OpenOutcome{0, false, detail::io_error(EINVAL)};
    }
    const int flags = mode == open_read ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return OpenOutcome{0, false, detail::io_error(errno)};

    const FileId id = next_id.fetch_add(1);
    // 0 means "not open" in OpenOutcome, so it is never handed out. The counter reaches it by
    // wrapping after 0xFFFFFFFF, and the descriptor just opened has to be closed by hand because
    // no record owns it yet.
    if (id == 0) {
        ::close(fd);
        return refusal(Error::bad_input(std::string(ids_ran_out_text)));
    }
    auto record = std::make_shared<detail::OpenRecord>(fd);
    RecordRef replaced;
    {
        std::lock_guard guard(file_map().lock);
        // After a wrap the id may still belong to an open file; its record is moved out and the
        // new one takes the slot.
        auto& slot = file_map().files[id];
        replaced = std::move(slot);
        slot = std::move(record);
        replaced.reset();  // a replaced file closes under the map's lock
    }
    return OpenOutcome{id, false, Error{}};
}
}  // namespace

namespace detail {

Error io_error(int errnum) {
    char buffer[256];
    // Uses the returned pointer, since this form of strerror_r may give a fixed text and leave the
    // buffer untouched.
    const char* text = strerror_r(errnum, buffer, sizeof buffer);
    Error error = Error::bad_input(std::string(text) + " (os error " + std::to_string(errnum) + ")");
    error.code = static_cast<std::uint32_t>(errnum);
    return error;
}

Error not_open_error() {
    return Error::bad_input(std::string(not_found_text));
}

void set_next_file_id(FileId next) {
    next_id.store(next);
}

// The order of the members matters: the guard is destroyed first and unlocks the mutex while the
// record that contains it still exists.
struct HeldFile::Impl {
    RecordRef record;
    std::unique_lock<std::mutex> guard;
};

// look_up has released the map's lock before this waits for the file's lock. For an unknown id the
// descriptor stays -1, which open() reports as false.
HeldFile::HeldFile(FileId id) {
    RecordRef record = look_up(id);
    if (!record) return;
    impl_ = new Impl{record, std::unique_lock(record->lock)};
    fd_ = record->fd;
}

HeldFile::~HeldFile() {
    delete impl_;
}

}  // namespace detail

OpenOutcome open_file(std::string_view game_path, std::uint32_t mode) {
    auto resolved = resolve_path(game_path);
    if (!resolved) return refusal(std::move(resolved).error());
    return open_resolved(*resolved, mode);
}

OpenOutcome open_checked_file(std::string_view game_path, std::uint32_t mode) {
    auto resolved = resolve_checked_path(game_path);
    if (!resolved) return refusal(std::move(resolved).error());
    return open_resolved(*resolved, mode);
}

Result<std::size_t> read_file(FileId id, std::span<std::uint8_t> buffer) {
    return with_open_file(id, [&](int fd) -> Result<std::size_t> {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) return detail::io_error(errno);
        return static_cast<std::size_t>(got);
    });
}

Result<std::size_t> write_file(FileId id, std::span<const std::uint8_t> bytes) {
    return with_open_file(id, [&](int fd) -> Result<std::size_t> {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) return detail::io_error(errno);
        return static_cast<std::size_t>(put);
    });
}

bool seek_file(FileId id, std::int32_t offset, std::uint32_t origin) {
    if (origin == 0 && offset < 0) return false;
    auto moved = with_open_file(id, [&](int fd) -> Result<off_t> {
        off_t to = 0;
        if (origin == 0) {
            to = ::lseek(fd, static_cast<off_t>(static_cast<std::uint32_t>(offset)), SEEK_SET);
        } else {
            to = ::lseek(fd, static_cast<off_t>(offset), origin == 1 ? SEEK_CUR : SEEK_END);
        }
        if (to < 0) return detail::io_error(errno);
        return to;
    });
    // The host position has already moved by this point, even when the limit makes the answer
    // false.
    return moved.ok() && *moved < static_cast<off_t>(0xFFFFFFFFu);
}

Status close_file(FileId id) {
    // The name is emptied even when the id turns out not to be open.
    remember_name(std::nullopt);
    std::lock_guard guard(file_map().lock);
    auto found = file_map().files.find(id);
    if (found == file_map().files.end()) return detail::not_open_error();
    file_map().files.erase(found);  // closes the host file here unless an operation holds it
    return ok();
}

Result<LoadResult> load_into(std::string_view game_path, std::span<std::uint8_t> buffer) {
    OpenOutcome opened = open_for_game(game_path, open_read);
    if (opened.refused) return std::move(opened.error);
    if (!opened.opened()) return LoadResult{};
    auto read = read_for_game(opened.id, buffer);
    // Closed whether or not the read worked, so a failed read leaves no id behind. A file shorter
    // than the buffer is still ok: 40 bytes read into 100 give a count of 40 and ok true.
    auto closed = close_for_game(opened.id);
    return LoadResult{true, read.ok() ? static_cast<std::uint32_t>(*read) : 0u, read.ok() && closed.ok()};
}

Result<SaveResult> save_from(std::string_view game_path, std::span<const std::uint8_t> bytes) {
    OpenOutcome opened = open_for_game(game_path, open_write);
    if (opened.refused) return std::move(opened.error);
    if (!opened.opened()) return SaveResult{};
    auto written = write_file(opened.id, bytes);
    auto closed = close_for_game(opened.id);
    const std::uint32_t count = written.ok() ? static_cast<std::uint32_t>(*written) : 0u;
    // A short write is no host error but is not complete either: 60 of 100 bytes give a count of
    // 60 and complete false. The open has already emptied the old file by then.
    return SaveResult{true, count, written.ok() && *written >= bytes.size() && closed.ok()};
}

void remember_name(std::optional<std::string> name) {
    fatal::last_file::remember(name);
}

}  // namespace zelk::files
