/*
 * Tracks borrows in one signed count: 0 is free, a positive value counts shared borrows and -1
 * marks an exclusive one. A conflicting request panics before the count changes.
 */
#include "zelk/base/memory/borrow_flag.hpp"

#include <limits>

#include "zelk/base/error.hpp"

namespace zelk {

void BorrowFlag::take_shared(std::source_location where) const {
    // The maximum is refused too, because one more would overflow the count.
    if (value_ < 0 || value_ == std::numeric_limits<std::intptr_t>::max())
        panic(already_mutably_borrowed, where);
    ++value_;
}

void BorrowFlag::take_exclusive(std::source_location where) const {
    if (value_ != 0) panic(already_borrowed, where);
    value_ = -1;
}

void BorrowFlag::require_free(std::source_location where) const {
    if (value_ != 0) panic(already_borrowed, where);
}

void BorrowFlag::require_not_writing(std::source_location where) const {
    if (value_ < 0) panic(already_mutably_borrowed, where);
}

}  // namespace zelk
