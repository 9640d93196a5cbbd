/*
 * Reads single TOML values into numbers, booleans, texts and word choices, and words the errors
 * for values that do not fit. The integer readers share one template that refuses a number outside
 * the target type instead of cutting it. Dates and times count as strings throughout, because
 * reading a string and describing a value both go through text_of.
 */
#include "zelk/core/options/values.hpp"

#include <cmath>
#include <limits>
#include <sstream>

#include <fmt/format.h>

namespace zelk::options::document {

namespace {

// The name of a value's kind, as a text tells it.
std::string kind_name(const Value& value) {
    std::ostringstream out;
    out << value.type();
    return out.str();
}

bool is_date_time(const Value& value) {
    return value.is_offset_datetime() || value.is_local_datetime() || value.is_local_date() || value.is_local_time();
}

// A whole number may come out of fmt without a point, so 3 becomes "3.0" and cannot be taken for
// an integer. Text with a point or an exponent stays as it is, and so do infinity and NaN.
std::string float_text(double number) {
    std::string text = fmt::format("{}", number);
    if (std::isfinite(number) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

template <typename T>
Read<T> read_integer(const Value& value, std::string_view expected) {
    if (!value.is_integer()) return invalid_type(found_text(value), expected);
    const std::int64_t number = value.as_integer();
    // For an 8-bit target, -1 and 256 are refused while 0 and 255 pass. The upper bound is
    // compared only if it fits in 64 signed bits; for a wider type the cast would spoil it, and no
    // input could exceed it anyway.
    if (number < std::int64_t{std::numeric_limits<T>::min()} ||
        (std::numeric_limits<T>::max() <= std::numeric_limits<std::int64_t>::max() &&
         number > static_cast<std::int64_t>(std::numeric_limits<T>::max()))) {
        return invalid_value(fmt::format("integer `{}`", number), expected);
    }
    return static_cast<T>(number);
}

}  // namespace

std::optional<std::string> text_of(const Value& value) {
    if (value.is_string()) return value.as_string().str;
    if (!is_date_time(value)) return std::nullopt;
    std::ostringstream out;
    if (value.is_offset_datetime()) out << value.as_offset_datetime();
    if (value.is_local_datetime()) out << value.as_local_datetime();
    if (value.is_local_date()) out << value.as_local_date();
    if (value.is_local_time()) out << value.as_local_time();
    return out.str();
}

std::string found_text(const Value& value) {
    // Text is asked for first, so a date is reported as a string, just as read_string accepts it.
    if (const auto text = text_of(value)) return "string " + zelk::quoted(*text);
    if (value.is_integer()) return fmt::format("integer `{}`", value.as_integer());
    if (value.is_floating()) return fmt::format("floating point `{}`", float_text(value.as_floating()));
    if (value.is_boolean()) return fmt::format("boolean `{}`", value.as_boolean());
    if (value.is_array()) return "sequence";
    if (value.is_table()) return "map";
    return "unit value";
}

Read<std::uint32_t> read_u32(const Value& value) { return read_integer<std::uint32_t>(value, "u32"); }
Read<std::int32_t> read_i32(const Value& value) { return read_integer<std::int32_t>(value, "i32"); }
Read<std::uint16_t> read_u16(const Value& value) { return read_integer<std::uint16_t>(value, "u16"); }
Read<std::uint8_t> read_u8(const Value& value) { return read_integer<std::uint8_t>(value, "u8"); }
Read<std::int64_t> read_i64(const Value& value) { return read_integer<std::int64_t>(value, "i64"); }

Read<double> read_f64(const Value& value) {
    if (value.is_floating()) return value.as_floating();
    // An integer is accepted too, so 3 reads as 3.0. Beyond 2 to the power 53 the result may be
    // rounded.
    if (value.is_integer()) return static_cast<double>(value.as_integer());
    return invalid_type(found_text(value), "f64");
}

Read<bool> read_bool(const Value& value) {
    if (!value.is_boolean()) return invalid_type(found_text(value), "a boolean");
    return value.as_boolean();
}

Read<std::string> read_string(const Value& value) {
    if (auto text = text_of(value)) return std::move(*text);
    return invalid_type(found_text(value), "a string");
}

Read<std::vector<std::int64_t>> read_integer_list(const Value& value) { return read_list<std::int64_t>(value, read_i64); }

// Gives the index of the word in the list. The word may be a plain string or the single key of a
// table with an empty value: with the words off and on, both "on" and { on = {} } give 1.
Read<std::size_t> read_word(const Value& value, const std::vector<std::string_view>& words) {
    const auto index_of = [&](std::string_view text) -> Read<std::size_t> {
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i] == text) return i;
        }
        return unknown_variant(text, words);
    };
    if (value.is_string()) return index_of(value.as_string().str);
    if (!value.is_table()) return invalid_type("unit variant", "string only");
    const Table& table = value.as_table();
    if (table.empty()) return ReadError{"wanted exactly 1 element, found 0 elements", {}, {}};
    if (table.size() > 1) return ReadError{"wanted exactly 1 element, more than 1 element", {}, {}};
    const auto& [word, inner] = *table.begin();
    // The word is checked before its content, so an unknown word is the error reported even if its
    // content is wrong as well.
    const std::size_t index = ZELK_TRY(index_of(word));
    if (inner.is_array()) {
        if (!inner.as_array().empty()) return ReadError{"expected empty array", {}, {}};
    } else if (inner.is_table()) {
        if (!inner.as_table().empty()) return ReadError{"expected empty table", {}, {}};
    } else {
        return ReadError{fmt::format("expected table, found {}", kind_name(inner)), {}, {}};
    }
    return index;
}

// An existing key is overwritten, so the last value put under it stays.
void put(Table& table, std::string_view key, Value value) { table.insert_or_assign(std::string(key), std::move(value)); }

Value integer_value(std::int64_t number) { return Value(number); }

}  // namespace zelk::options::document
