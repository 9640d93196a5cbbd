// The borrow-flag checks of the Session's cells and sections. Conflicts panic from here, so the
// fatal report names this file as the place of the fault.
#include <limits>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::session {

void borrow_for_reading(BorrowFlag& flag) {
    // Taken as unsigned, -1 (a writer) and the largest count both sit at or above the limit.
    if (flag < 0 || flag == std::numeric_limits<BorrowFlag>::max())
        panic(std::string(already_mutably_borrowed));
    ++flag;
}

void borrow_for_writing(BorrowFlag& flag) {
    if (flag != 0) panic(std::string(already_borrowed));
    flag = -1;
}

}  // namespace zelk::session
