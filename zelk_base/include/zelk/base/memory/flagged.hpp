// A value behind a borrow flag, reached through system::owner::read and write.
#pragma once

#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk {

template <typename T>
struct Flagged {
    session::BorrowFlag flag = 0;
    T value{};
};

}  // namespace zelk
