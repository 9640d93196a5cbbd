// The value readers that every table of the options document shares: integers by their width,
// booleans, strings (a date-time counts as the string of its TOML text), lists, fixed-length
// arrays, and the words of an enumeration. Each names what it found and what it wanted in the
// reading error's message.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/core/options/read_error.hpp"
#include "zelk/core/toml/document.hpp"

namespace zelk::options::document {

using Value = toml_doc::Value;
using Table = toml_doc::Table;
using Array = Value::array_type;

// How a found value is told: "integer `5`", "floating point `60.0`", "boolean `true`",
// "string \"x\"" (escaped), "sequence", "map".
std::string found_text(const Value& value);

// A string's text, or a date-time's TOML text; nothing for other kinds.
std::optional<std::string> text_of(const Value& value);

Read<std::uint32_t> read_u32(const Value& value);
Read<std::int32_t> read_i32(const Value& value);
Read<std::uint16_t> read_u16(const Value& value);
Read<std::uint8_t> read_u8(const Value& value);
Read<std::int64_t> read_i64(const Value& value);
Read<double> read_f64(const Value& value);
Read<bool> read_bool(const Value& value);
Read<std::string> read_string(const Value& value);

template <typename T>
using ValueReader = Read<T> (*)(const Value&);

// A list of any length (expected "a sequence"). Room is reserved for the array's elements, but
// never for more than 1 MiB of them.
template <typename T>
Read<std::vector<T>> read_list(const Value& value, ValueReader<T> element) {
    if (!value.is_array()) return invalid_type(found_text(value), "a sequence");
    const Array& items = value.as_array();
    std::vector<T> out;
    out.reserve(std::min<std::size_t>(items.size(), (std::size_t{1} << 20) / sizeof(T)));
    for (const Value& item : items) out.push_back(ZELK_TRY(element(item)));
    return out;
}

// A list of signed 64-bit integers taken unchanged (the car-number lists).
Read<std::vector<std::int64_t>> read_integer_list(const Value& value);

// An array of exactly N elements, expected "an array of length N"; one that is too long is
// told in the form its caller gives.

template <typename T, std::size_t N>
Read<std::array<T, N>> read_fixed(const Value& value, ValueReader<T> element, TooLong form) {
    const std::string expected = length_expected(N);
    if (!value.is_array()) return invalid_type(found_text(value), expected);
    const Array& items = value.as_array();
    std::array<T, N> out{};
    for (std::size_t i = 0; i < items.size() && i < N; ++i) out[i] = ZELK_TRY(element(items[i]));
    if (items.size() < N) return invalid_length(items.size(), expected);
    if (items.size() > N) return too_long_error(items.size(), N, form);
    return out;
}

// One of the words of an enumeration, compared exactly, as its index. Besides a string, a table
// of one key naming the word (with an empty value) is taken. A number, a boolean, an array or a
// date-time fails as "unit variant", expected "string only".
Read<std::size_t> read_word(const Value& value, const std::vector<std::string_view>& words);

// Writing: a key at the end of a table being built.
void put(Table& table, std::string_view key, Value value);
Value integer_value(std::int64_t number);

template <typename T, std::size_t N>
Value integer_array(const std::array<T, N>& numbers) {
    Array items;
    for (const T& n : numbers) items.emplace_back(static_cast<std::int64_t>(n));
    return Value(std::move(items));
}
template <typename T>
Value integer_array(const std::vector<T>& numbers) {
    Array items;
    for (const T& n : numbers) items.emplace_back(static_cast<std::int64_t>(n));
    return Value(std::move(items));
}

}  // namespace zelk::options::document
