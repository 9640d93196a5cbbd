// The readers and writers of the game's raw records over the options document's TOML values,
// each walking the record's layout (raw_records.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/core/options/raw_records.hpp"
#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

// One key's value read into the record's bytes or its name.
ReadStatus read_raw_key(const RawKey& key, const Value& value, std::span<std::uint8_t> bytes, std::string& name);

// Keys given as (key, value) pairs in the file's order, read by the layout: a key met twice is
// refused, other keys go to `other` (when given) or are passed over, then the first required key
// absent is named. When `with_keys` is false a failing value carries no key of its own.
using OtherKey = std::function<ReadStatus(std::string_view key, const Value& value)>;
ReadStatus read_raw_entries(const std::vector<std::pair<std::string_view, const Value*>>& entries,
                            const RawLayout& layout, std::span<std::uint8_t> bytes, std::vector<std::string>& names,
                            bool with_keys, const OtherKey& other = {});

// A record given as a table or, in key order, an array.
ReadStatus read_raw(const Value& value, const RawLayout& layout, std::span<std::uint8_t> bytes,
                    std::vector<std::string>& names);

// The keys of a record inserted in layout order.
void write_raw(Table& table, const RawLayout& layout, std::span<const std::uint8_t> bytes,
               const std::vector<std::string>& names);

template <std::size_t N>
Read<RawView<N>> read_raw_view(const Value& value, const RawLayout& layout) {
    RawView<N> view;
    view.names.resize(name_count(layout));
    ZELK_TRY(read_raw(value, layout, view.bytes.all_mut(), view.names));
    return view;
}

}  // namespace zelk::options::document
