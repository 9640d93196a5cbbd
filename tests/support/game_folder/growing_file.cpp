#include "zelk/test/growing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace zelk::test {
namespace {

// How many of the bytes last read are read again and compared, to tell a file that grew from
// one that was started again and has since grown past the old end.
constexpr std::size_t compared_bytes = 4096;

// The file's bytes from `at` to its end, appended to `out`; false when a read failed.
bool read_from(int fd, std::size_t at, std::string& out) {
    std::array<char, 65536> chunk;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(chunk.data(), static_cast<std::size_t>(got));
        at += static_cast<std::size_t>(got);
    }
}

// Whether the file still holds `text`'s last bytes where they were read.
bool still_holds(int fd, const std::string& text) {
    const std::size_t from = text.size() - std::min(text.size(), compared_bytes);
    std::array<char, compared_bytes> again;
    const std::size_t length = text.size() - from;
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, again.data() + got, length - got, static_cast<off_t>(from + got));
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return std::string_view(again.data(), length) == std::string_view(text).substr(from);
}

}  // namespace

void GrowingFile::restart() {
    if (!text_.empty()) ++restarts_;
    text_.clear();
}

const std::string& GrowingFile::refresh() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        restart();
        return text_;
    }
    struct stat status {};
    const bool known = ::fstat(fd, &status) == 0;
    const bool same_file = known && status.st_dev == device_ && status.st_ino == inode_;
    if (known) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    }
    if (!known || !same_file || static_cast<std::size_t>(status.st_size) < text_.size() || !still_holds(fd, text_))
        restart();
    const std::size_t had = text_.size();
    if (!read_from(fd, had, text_)) {
        // A failed read leaves nothing half read: what was read before stands.
        text_.resize(had);
    }
    ::close(fd);
    return text_;
}

std::size_t GrowingCount::in(const GrowingFile& file) {
    const std::string& text = file.text();
    if (file.restarts() != restarts_ || text.size() < scanned_) {
        restarts_ = file.restarts();
        count_ = next_ = scanned_ = 0;
    }
    if (needle_.empty()) return count_;
    // An occurrence that begins before this lay whole inside the text counted last time.
    std::size_t at = std::max(next_, scanned_ >= needle_.size() ? scanned_ - needle_.size() + 1 : 0);
    for (at = text.find(needle_, at); at != std::string::npos; at = text.find(needle_, at)) {
        ++count_;
        at += needle_.size();
        next_ = at;
    }
    scanned_ = text.size();
    return count_;
}

}  // namespace zelk::test
