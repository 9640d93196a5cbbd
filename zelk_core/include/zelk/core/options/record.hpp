// One reader for every record of the options document. A record is given as a table (keys
// matched exactly, extra keys read past and dropped, a repeated key refused, then the first
// required key that is absent, in declaration order) or as an array of its values in
// declaration order. Each record lists its keys once, as a table of field rules.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

template <typename View>
struct FieldRule {
    std::string_view key;
    bool required;
    ReadStatus (*read)(const Value& value, View& view);
};

namespace detail {
template <typename M>
struct member_of;
template <typename C, typename T>
struct member_of<T C::*> {
    using owner = C;
    using type = T;
};
}  // namespace detail

// The rule of a field that a value reader fills (an optional field is set when given).
template <auto Member, auto Reader>
constexpr FieldRule<typename detail::member_of<decltype(Member)>::owner> field(std::string_view key, bool required) {
    using View = typename detail::member_of<decltype(Member)>::owner;
    return {key, required, [](const Value& value, View& view) -> ReadStatus {
                view.*Member = ZELK_TRY(Reader(value));
                return done();
            }};
}
template <auto Member, auto Reader>
constexpr auto required(std::string_view key) { return field<Member, Reader>(key, true); }
template <auto Member, auto Reader>
constexpr auto defaulted(std::string_view key) { return field<Member, Reader>(key, false); }

// `start` holds the defaults of the keys that are not required; `name` is the type name the
// texts show ("Display" gives "struct Display" and "struct Display with 24 elements").
template <typename View, std::size_t N>
Read<View> read_record(const Value& value, std::string_view name, const std::array<FieldRule<View>, N>& rules,
                       View start = View{}) {
    View view = std::move(start);
    if (value.is_table()) {
        std::array<bool, N> seen{};
        for (const auto& [key, item] : value.as_table()) {
            std::size_t i = 0;
            while (i < N && rules[i].key != key) ++i;
            if (i == N) continue;
            if (seen[i]) return duplicate_field(rules[i].key);
            seen[i] = true;
            ZELK_TRY(at_key(rules[i].key, rules[i].read(item, view)));
        }
        for (std::size_t i = 0; i < N; ++i) {
            if (rules[i].required && !seen[i]) return missing_field(rules[i].key);
        }
        return view;
    }
    if (value.is_array()) {
        const Array& items = value.as_array();
        for (std::size_t i = 0; i < N; ++i) {
            if (i < items.size()) {
                ZELK_TRY(rules[i].read(items[i], view));
            } else if (rules[i].required) {
                return invalid_length(items.size(), fmt::format("struct {} with {} elements", name, N));
            }
        }
        if (items.size() > N) return invalid_length(items.size(), "fewer elements in array");
        return view;
    }
    return invalid_type(found_text(value), fmt::format("struct {}", name));
}

}  // namespace zelk::options::document
