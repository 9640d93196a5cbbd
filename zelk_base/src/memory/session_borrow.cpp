// The borrow-flag checks of the Session's cells and sections. A conflict panics naming the
// place that asked for the borrow (an owner's accessor), so the fatal report points at it.
#include <limits>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::session {

void borrow_for_reading(BorrowFlag& flag, std::source_location where) {
    // Taken as unsigned, -1 (a writer) and the largest count both sit at or above the limit.
    if (flag < 0 || flag == std::numeric_limits<BorrowFlag>::max())
        panic(std::string(already_mutably_borrowed), where);
    ++flag;
}

void borrow_for_writing(BorrowFlag& flag, std::source_location where) {
    if (flag != 0) panic(std::string(already_borrowed), where);
    flag = -1;
}

}  // namespace zelk::session
