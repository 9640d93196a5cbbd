// The borrow flag that guards every owner cell and inline section of the Session: 0 free,
// n > 0 held by n readers, -1 held by one writer. A conflicting borrow is a fault of the
// calling code and stops the thread (a panic that takes the fatal path); it is never waited
// out. The flags are plain integers: only the thread that holds the Session touches them.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "zelk/base/memory/held.hpp"

namespace zelk::session {

using BorrowFlag = std::intptr_t;

inline constexpr std::string_view already_borrowed = "already borrowed";
inline constexpr std::string_view already_mutably_borrowed = "already mutably borrowed";

// Adds a reader: a writer holding the flag, or a reader count at its limit, panics with
// "already mutably borrowed". The panic names `where`: the accessor that asked.
void borrow_for_reading(BorrowFlag& flag, std::source_location where = std::source_location::current());
// Takes the writer's hold (-1): any holder panics with "already borrowed".
void borrow_for_writing(BorrowFlag& flag, std::source_location where = std::source_location::current());

struct ReleaseReader {
    void operator()(BorrowFlag* flag) const { --*flag; }
};
struct ReleaseWriter {
    void operator()(BorrowFlag* flag) const { *flag = 0; }
};
// One reader's hold of a flag (the reader already counted); letting it go takes it off again.
class ReadHold : public Held<BorrowFlag, ReleaseReader> {
  public:
    ReadHold() = default;
    explicit ReadHold(BorrowFlag& flag) : Held(&flag) {}
};
// The writer's hold of a flag (already -1); letting it go frees the flag.
class WriteHold : public Held<BorrowFlag, ReleaseWriter> {
  public:
    WriteHold() = default;
    explicit WriteHold(BorrowFlag& flag) : Held(&flag) {}
};

}  // namespace zelk::session
