/*
 * Writes a buffer to an open file in as many host writes as it takes, and cuts an open file to a
 * length. Both work on the descriptor that with_open_file lends them for the length of the
 * callback. A process-wide seam, guarded by its own mutex, can answer for the host on each round.
 */
#include "files/open/write_whole.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace zelk::files {
namespace {

struct SeamSlot {
    std::mutex lock;
    WriteSeam seam;
};
SeamSlot& seam_slot() {
    static SeamSlot slot;
    return slot;
}

}  // namespace

void set_write_seam(WriteSeam seam) {
    std::lock_guard guard(seam_slot().lock);
    seam_slot().seam = std::move(seam);
}

WholeWrite write_file_whole(FileId id, std::span<const std::uint8_t> bytes) {
    WriteSeam seam;
    {
        // The seam is copied out so that its mutex is not held during the writes; a seam that
        // itself calls set_write_seam does not deadlock.
        std::lock_guard guard(seam_slot().lock);
        seam = seam_slot().seam;
    }
    auto written = with_open_file(id, [&](int fd) -> Result<std::size_t> {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::span<const std::uint8_t> rest = bytes.subspan(done);
            std::size_t put = 0;
            // An empty optional sends this round to the host, so one seam can answer some rounds
            // and leave others.
            const std::optional<std::size_t> taken = seam ? seam(id, rest) : std::nullopt;
            if (taken) {
                put = std::min(*taken, rest.size());
            } else {
                const ssize_t host = ::write(fd, rest.data(), rest.size());
                // A signal interrupted the call before any byte went out, so the same rest is
                // offered again.
                if (host < 0 && errno == EINTR) continue;
                if (host <= 0) break;
                put = static_cast<std::size_t>(host);
            }
            if (put == 0) break;
            done += put;
        }
        return done;
    });
    if (!written.ok()) return {};
    const auto count = static_cast<std::uint32_t>(*written);
    // An empty buffer on an open id gives (0, true), as no round is needed.
    return {count, *written == bytes.size()};
}

bool end_file_at(FileId id, std::uint64_t length) {
    const Result<bool> ended = with_open_file(id, [length](int fd) -> Result<bool> {
        return ::ftruncate(fd, static_cast<off_t>(length)) == 0;
    });
    return ended.ok() && *ended;
}

}  // namespace zelk::files
