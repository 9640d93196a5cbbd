// An inline section: a record stored directly in the Session behind a borrow flag of its own.
// It follows the owner cells' read and write protocol but has nothing to build and is never
// shared with another holder.
#pragma once

#include <source_location>

#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk {

template <typename T>
class InlineSection {
public:
    class Read {
    public:
        const T& operator*() const { return *value_; }
        const T* operator->() const { return value_; }

    private:
        friend class InlineSection;
        Read(const T& value, session::BorrowFlag& flag) : value_(&value), hold_(flag) {}
        const T* value_;
        session::ReadHold hold_;
    };

    class Write {
    public:
        T& operator*() const { return *value_; }
        T* operator->() const { return value_; }

    private:
        friend class InlineSection;
        Write(T& value, session::BorrowFlag& flag) : value_(&value), hold_(flag) {}
        T* value_;
        session::WriteHold hold_;
    };

    InlineSection() = default;
    explicit InlineSection(const T& initial) : value_(initial) {}
    InlineSection(const InlineSection&) = delete;
    InlineSection& operator=(const InlineSection&) = delete;

    // A conflict names `where`, the accessor that asked for the borrow.
    Read read(std::source_location where = std::source_location::current()) {
        session::borrow_for_reading(flag_, where);
        return Read(value_, flag_);
    }
    Write write(std::source_location where = std::source_location::current()) {
        session::borrow_for_writing(flag_, where);
        return Write(value_, flag_);
    }
    session::BorrowFlag flag() const { return flag_; }
    // The value itself, without a borrow: for another thread that reads a word of it whole (with
    // an atomic reference), as the game thread's borrow rules do not reach it.
    T& unborrowed() { return value_; }

private:
    T value_{};
    session::BorrowFlag flag_ = 0;
};

}  // namespace zelk
