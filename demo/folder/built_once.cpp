#include "zelk/demo/built_once.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fstream>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kept_mark = "zelk built once 1\n";

// FNV-1a over eight bytes at a time (the tests' build does not optimise this file).
std::uint64_t hash_of(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
    }
    for (; at < bytes.size(); ++at) hash = (hash ^ bytes[at]) * 0x100000001b3ull;
    return hash;
}

// A file's identity: device, inode, size and change time; "none" for a file that is not there.
std::string identity(const fs::path& path) {
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) return path.string() + " none";
    return fmt::format("{} {} {} {} {}.{}", path.string(), seen.st_dev, seen.st_ino, seen.st_size,
                       seen.st_mtim.tv_sec, seen.st_mtim.tv_nsec);
}

// The head of a kept file: the mark, this program's and the inputs' identities, the length and
// the hash of the bytes after it.
std::string head_of(std::string_view key, std::span<const std::uint8_t> bytes) {
    return fmt::format("{}{}\n{} {:016x}\n", kept_mark, key, bytes.size(), hash_of(bytes));
}

// The bytes of the kept file when its head holds this key and they are whole.
std::optional<std::vector<std::uint8_t>> read_kept(const fs::path& path, std::string_view key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string mark(kept_mark.size(), '\0'), kept_key, size_and_hash;
    if (!in.read(mark.data(), static_cast<std::streamsize>(mark.size())) || mark != kept_mark) return std::nullopt;
    if (!std::getline(in, kept_key) || kept_key != key || !std::getline(in, size_and_hash)) return std::nullopt;
    const std::streamoff start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(start);
    if (start < 0 || end < start) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end - start));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    if (size_and_hash != fmt::format("{} {:016x}", bytes.size(), hash_of(bytes))) return std::nullopt;
    return bytes;
}

// Written whole or not at all: a file of this process's own, then renamed over the kept one.
void keep(const fs::path& path, std::string_view key, std::span<const std::uint8_t> bytes) {
    const fs::path part = path.string() + fmt::format(".{}.part", ::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        const std::string head = head_of(key, bytes);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(part, ignored);
            return;
        }
    }
    std::error_code failed;
    fs::rename(part, path, failed);
    if (failed) fs::remove(part, failed);
}

// Holds an exclusive lock on a file beside the kept one while it lives; not held when the file
// cannot be opened.
class HeldLock {
  public:
    explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

}  // namespace

std::vector<std::uint8_t> built_once(std::string_view name, std::span<const fs::path> inputs,
                                     const std::function<std::vector<std::uint8_t>()>& build) {
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    if (failed) return build();
    std::string key = identity(program);
    for (const fs::path& input : inputs) key += " | " + identity(input);
    const fs::path kept = program.string() + "." + std::string(name) + ".built";
    if (std::optional<std::vector<std::uint8_t>> bytes = read_kept(kept, key)) return std::move(*bytes);
    const HeldLock lock(program.string() + "." + std::string(name) + ".lock");
    if (!lock.held()) return build();
    // Another process may have kept them while this one waited.
    if (std::optional<std::vector<std::uint8_t>> bytes = read_kept(kept, key)) return std::move(*bytes);
    std::vector<std::uint8_t> bytes = build();
    keep(kept, key, bytes);
    return bytes;
}

}  // namespace zelk::test
