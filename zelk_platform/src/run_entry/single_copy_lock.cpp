/*
 * Tells copies of the program in one folder apart by locking numbered files. take_copy_lock
 * chooses the number and returns it with the lock's descriptor, or with a message when the start
 * is refused. The descriptor has to stay open while the copy runs, since closing it gives the lock
 * up.
 */
#include "zelk/platform/run_entry/single_copy_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

namespace zelk::run_entry {

std::string lock_file_name(std::uint32_t number) {
    return number == 1 ? std::string("zelk.lock") : fmt::format("zelk.lock.{}", number);
}

LockFile lock_file(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of programs this one starts, which could otherwise hold
    // the lock after it has ended.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return {};
    int result = 0;
    do {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return {LockState::Taken, fd};
    // errno is read before close, which may overwrite it.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return {held ? LockState::Held : LockState::Failed, -1};
}

CopyLock take_copy_lock(std::optional<std::uint32_t> instance, bool allow_another) {
    if (instance) {
        const LockFile lock = lock_file(lock_file_name(*instance));
        if (lock.state == LockState::Held) {
            return {*instance, -1,
                    fmt::format("Instance {} of the program already runs in this folder.\n"
                                "Start another number with --instance, or none.",
                                *instance)};
        }
        // Only a lock that is held refuses the start; when locking fails for another reason the
        // copy goes on without one.
        return {*instance, lock.descriptor, std::nullopt};
    }
    LockFile lock = lock_file(lock_file_name(1));
    if (lock.state != LockState::Held) return {1, lock.descriptor, std::nullopt};
    if (!allow_another) {
        return {1, -1,
                "Another copy of the program is already running in this folder.\n"
                "Two copies write the same options and saved games; to start this one beside it anyway, run it "
                "with --allow-another."};
    }
    // Takes the lowest number not held: with 1 and 2 running, this copy becomes 3.
    for (std::uint32_t copy = 2; copy <= most_copies; ++copy) {
        lock = lock_file(lock_file_name(copy));
        if (lock.state != LockState::Held) return {copy, lock.descriptor, std::nullopt};
    }
    return {most_copies, -1, fmt::format("{} copies of the program already run in this folder.", most_copies)};
}

}  // namespace zelk::run_entry
