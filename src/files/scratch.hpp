// Reading a file into the scratch area: the replay block reader and the map loader read at
// most 64 KiB of an open file into it in one call.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/open_files.hpp"
#include "zelk/base/error.hpp"

namespace zelk::files::scratch {

inline constexpr std::uint32_t scratch_limit = 0x10000;

// A byte area of at least 64 KiB behind a borrow flag (0 free, n readers, -1 one writer); a
// write borrow taken while any borrow is held is a fatal error.
class ScratchArea {
public:
    explicit ScratchArea(std::size_t size = scratch_limit) : bytes_(size < scratch_limit ? scratch_limit : size) {}

    class WriteBorrow {
    public:
        explicit WriteBorrow(ScratchArea& area);
        ~WriteBorrow() { area_.flag_.store(0); }
        WriteBorrow(const WriteBorrow&) = delete;
        WriteBorrow& operator=(const WriteBorrow&) = delete;
        std::vector<std::uint8_t>& bytes() { return area_.bytes_; }

    private:
        ScratchArea& area_;
    };

    WriteBorrow write() { return WriteBorrow(*this); }
    // A copy of the bytes (for checks and tests).
    std::vector<std::uint8_t> copy() const { return bytes_; }
    std::atomic<int>& borrow_flag() { return flag_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::atomic<int> flag_{0};
};

struct ScratchRead {
    bool ok = false;
    std::uint32_t count = 0;
};

// One read of at most `size` bytes of the open id into the start of the area. A size above
// 64 KiB is logged ("scratch: {what}: 0x… bytes") and refused with "a read past the scratch".
Result<ScratchRead> read_scratch(ScratchArea& area, FileId id, std::uint32_t size, std::string_view what);

}  // namespace zelk::files::scratch
