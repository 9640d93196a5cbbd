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

namespace zelk::records::stages_store {

// Which stage table a place reaches: a rally's table (0 to 11) or the table of 66 records.
struct TablePlace {
    bool rally = false;
    std::uint32_t number = 0;
    std::size_t length() const { return rally ? owners::rally_table_size : owners::long_table_size; }
};

// The bytes of the place's table under a read borrow; a rally past the twelve is a bounds panic.
Bytes read_table_bytes(const TablePlace& place, Flagged<StageTables>& tables);
// Stores the bytes record by record (164 bytes each, the count rounded up to whole records, at
// most the table's records) under a write borrow; a count of 0 stores nothing.
void write_table_bytes(const TablePlace& place, Flagged<StageTables>& tables,
                       std::span<const std::uint8_t> bytes);

}  // namespace zelk::records::stages_store
