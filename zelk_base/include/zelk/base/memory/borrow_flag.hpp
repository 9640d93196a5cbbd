// The borrow flag of a plain buffer or an inline record: 0 free, n > 0 shared readers, -1 the
// one writer. A conflicting borrow is a fault of the calling code and stops the thread; it is
// never waited out. The flag is a plain word touched only by the thread that owns the record.
#pragma once

#include <cstdint>
#include <source_location>
#include <utility>

namespace zelk {

inline constexpr const char* already_borrowed = "already borrowed";
inline constexpr const char* already_mutably_borrowed = "already mutably borrowed";

class BorrowFlag {
  public:
    std::intptr_t value() const { return value_; }
    bool free() const { return value_ == 0; }
    bool writing() const { return value_ < 0; }

    // A reader: refused while the writer holds the flag (or the reader count is full).
    void take_shared(std::source_location where = std::source_location::current()) const;
    void release_shared() const { --value_; }
    // The writer: refused while anyone holds the flag.
    void take_exclusive(std::source_location where = std::source_location::current()) const;
    void release_exclusive() const { value_ = 0; }

    // Stops the thread unless nobody holds the flag / nobody writes under it.
    void require_free(std::source_location where = std::source_location::current()) const;
    void require_not_writing(std::source_location where = std::source_location::current()) const;

  private:
    mutable std::intptr_t value_ = 0;
};

// A borrow held for the life of the guard.
template <typename T, bool Exclusive>
class BorrowGuard {
  public:
    BorrowGuard(const BorrowFlag& flag, T& value, std::source_location where) : flag_(&flag), value_(&value) {
        if constexpr (Exclusive) {
            flag.take_exclusive(where);
        } else {
            flag.take_shared(where);
        }
    }
    BorrowGuard(BorrowGuard&& other) noexcept
        : flag_(std::exchange(other.flag_, nullptr)), value_(other.value_) {}
    BorrowGuard(const BorrowGuard&) = delete;
    BorrowGuard& operator=(const BorrowGuard&) = delete;
    BorrowGuard& operator=(BorrowGuard&&) = delete;
    ~BorrowGuard() {
        if (!flag_) return;
        if constexpr (Exclusive) {
            flag_->release_exclusive();
        } else {
            flag_->release_shared();
        }
    }

    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

  private:
    const BorrowFlag* flag_;
    T* value_;
};

// A value behind a borrow flag of its own, with nothing to build.
template <typename T>
class BorrowCell {
  public:
    BorrowCell() = default;
    explicit BorrowCell(T value) : value_(std::move(value)) {}
    BorrowCell(const BorrowCell& other) : value_(*other.read()) {}
    BorrowCell& operator=(const BorrowCell& other) {
        if (this != &other) *write() = *other.read();
        return *this;
    }

    BorrowGuard<const T, false> read(std::source_location where = std::source_location::current()) const {
        return {flag_, value_, where};
    }
    BorrowGuard<T, true> write(std::source_location where = std::source_location::current()) {
        return {flag_, value_, where};
    }
    const BorrowFlag& flag() const { return flag_; }

  private:
    BorrowFlag flag_;
    T value_{};
};

}  // namespace zelk
