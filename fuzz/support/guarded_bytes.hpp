// A copy of a fuzz input that ends where a page closed to reads and writes begins, so that a
// reader going one byte past its end stops at once, whichever build runs it (ASan's own checks
// do not see into SDL's or another library's reads).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace zelk::fuzz {

class GuardedBytes {
public:
    explicit GuardedBytes(std::span<const std::uint8_t> bytes) {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t pages = (bytes.size() + page - 1) / page;
        length_ = (pages + 1) * page;
        void* mapped = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) std::abort();
        base_ = static_cast<std::uint8_t*>(mapped);
        if (::mprotect(base_ + pages * page, page, PROT_NONE) != 0) std::abort();
        std::uint8_t* start = base_ + pages * page - bytes.size();
        if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
        bytes_ = {start, bytes.size()};
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { ::munmap(base_, length_); }

    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::uint8_t* base_ = nullptr;
    std::size_t length_ = 0;
    std::span<const std::uint8_t> bytes_;
};

}  // namespace zelk::fuzz
