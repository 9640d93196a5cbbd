// Reading a file into the scratch area: the replay block reader and the map loader read at
// most 64 KiB of an open file into it in one call.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "files/open/open_files.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::files::scratch {

inline constexpr std::uint32_t scratch_limit = 0x10000;

// A byte area of at least 64 KiB behind a borrow flag (0 free, n readers, -1 one writer); a
// write borrow taken while any borrow is held stops the thread ("already borrowed").
class ScratchArea {
  public:
    explicit ScratchArea(std::size_t size = scratch_limit)
        : bytes_(size < scratch_limit ? scratch_limit : size) {}

    class WriteBorrow {
      public:
        explicit WriteBorrow(ScratchArea& area) : area_(area) {
            session::borrow_for_writing(area.flag_);
            hold_ = session::WriteHold(area.flag_);
        }
        std::vector<std::uint8_t>& bytes() { return area_.bytes_; }

      private:
        ScratchArea& area_;
        session::WriteHold hold_;
    };

    WriteBorrow write() { return WriteBorrow(*this); }
    // A copy of the bytes (for checks and tests).
    std::vector<std::uint8_t> copy() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
    session::BorrowFlag flag_ = 0;
};

struct ScratchRead {
    bool ok = false;
    std::uint32_t count = 0;
};

// One read of at most `size` bytes of the open id into the start of the area. A size above
// 64 KiB is logged ("scratch: {what}: 0x… bytes") and refused with "a read past the scratch".
Result<ScratchRead> read_scratch(ScratchArea& area, FileId id, std::uint32_t size, std::string_view what);

}  // namespace zelk::files::scratch
