// The two ways into a borrow-flagged field of the owners: any number of readers at once, or one
// writer alone. A conflict stops the thread ("already mutably borrowed", "already borrowed"); the
// flag is given back on every way out of the operation, a panic included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system::owner {

template <typename T, typename Fn>
decltype(auto) read(Flagged<T>& field, Fn&& operation) {
    session::borrow_for_reading(field.flag);
    session::ReadHold hold(field.flag);
    return operation(static_cast<const T&>(field.value));
}

template <typename T, typename Fn>
decltype(auto) write(Flagged<T>& field, Fn&& operation) {
    session::borrow_for_writing(field.flag);
    session::WriteHold hold(field.flag);
    return operation(field.value);
}

}  // namespace zelk::system::owner
