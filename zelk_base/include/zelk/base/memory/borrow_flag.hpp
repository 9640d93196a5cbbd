// The borrow flag that guards every owner cell and inline section of the Session: 0 free,
// n > 0 held by n readers, -1 held by one writer. A conflicting borrow is a fault of the
// calling code and stops the thread (a panic that takes the fatal path); it is never waited
// out. The flags are plain integers: only the thread that holds the Session touches them.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace zelk::session {

using BorrowFlag = std::intptr_t;

inline constexpr std::string_view already_borrowed = "already borrowed";
inline constexpr std::string_view already_mutably_borrowed = "already mutably borrowed";

// Adds a reader: a writer holding the flag, or a reader count at its limit, panics with
// "already mutably borrowed".
void borrow_for_reading(BorrowFlag& flag);
// Takes the writer's hold (-1): any holder panics with "already borrowed".
void borrow_for_writing(BorrowFlag& flag);

// One reader's hold of a flag; letting it go takes the reader off again.
class ReadHold {
public:
    ReadHold() = default;
    explicit ReadHold(BorrowFlag& flag) : flag_(&flag) {}  // the reader is already counted
    ReadHold(ReadHold&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
    ReadHold& operator=(ReadHold&& other) noexcept {
        if (this != &other) {
            release();
            flag_ = std::exchange(other.flag_, nullptr);
        }
        return *this;
    }
    ~ReadHold() { release(); }
    void release() {
        if (flag_) --*std::exchange(flag_, nullptr);
    }

private:
    BorrowFlag* flag_ = nullptr;
};

// The writer's hold of a flag; letting it go frees the flag.
class WriteHold {
public:
    WriteHold() = default;
    explicit WriteHold(BorrowFlag& flag) : flag_(&flag) {}  // the flag is already -1
    WriteHold(WriteHold&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
    WriteHold& operator=(WriteHold&& other) noexcept {
        if (this != &other) {
            release();
            flag_ = std::exchange(other.flag_, nullptr);
        }
        return *this;
    }
    ~WriteHold() { release(); }
    void release() {
        if (flag_) *std::exchange(flag_, nullptr) = 0;
    }

private:
    BorrowFlag* flag_ = nullptr;
};

}  // namespace zelk::session
