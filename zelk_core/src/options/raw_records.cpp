/*
 * Moves fixed-size binary records to and from document values, steered by a RawLayout that gives
 * each key its cell type, offset, count and stride. Numbers sit in a byte span at their offsets,
 * while names are held apart as strings, in the order of the layout's Name keys. One group of
 * functions reads and writes this split view as document values, another splits a real record into
 * it and puts the names back. The callers supply the bytes and the names list, and the names must
 * already have name_count(layout) entries because they are indexed without growing.
 */
#include "zelk/core/options/raw_records_document.hpp"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "zelk/core/strings/code_page.hpp"

namespace zelk::options::document {

namespace {

std::size_t cell_size(Cell cell) {
    switch (cell) {
        case Cell::U8: return 1;
        case Cell::U16: return 2;
        case Cell::Name: return name_field_size;
        // Covers the 32-bit cells. A new cell of another width needs its own case, or strides and
        // zero checks will take it for 4 bytes.
        default: return 4;
    }
}

template <typename T>
void store(std::span<std::uint8_t> bytes, std::size_t at, T value) {
    // A layout that runs past its record is a programming error, not bad input, hence the panic.
    // In a 64-byte record a 4-byte value at 62 would end at 66 and stops here.
    if (at + sizeof(T) > bytes.size()) panic("a raw record's key past its record");
    // Copied bytewise because an offset need not be aligned for T; the bytes are in the host's
    // order.
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

template <typename T>
T load(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + sizeof(T) > bytes.size()) panic("a raw record's key past its record");
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

// A 64-bit float rounded to the nearest 32-bit one; beyond the 32-bit range it is infinite.
float to_f32(double value) {
    // Casting a finite double outside the range of float is undefined in C++, so such values are
    // caught first: 1e39 becomes infinity. Infinities and NaN pass through the cast.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// A 32-bit float widened so that its shortest decimal text stays the same (0.1f gives 0.1).
double widened(float value) {
    if (std::isnan(value)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(value)) return value;
    // A plain cast of 0.1f would show as 0.10000000149011612. Printing the shortest text "0.1" and
    // parsing it as a double gives 0.1.
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

// The width stored follows from the type the reader returns, so each reader must match its cell's
// size. A failed read returns before store and leaves the bytes as they were.
ReadStatus read_cell(Cell cell, const Value& value, std::span<std::uint8_t> bytes, std::size_t at) {
    switch (cell) {
        case Cell::U8: store(bytes, at, ZELK_TRY(read_u8(value))); break;
        case Cell::U16: store(bytes, at, ZELK_TRY(read_u16(value))); break;
        case Cell::U32: store(bytes, at, ZELK_TRY(read_u32(value))); break;
        case Cell::I32: store(bytes, at, ZELK_TRY(read_i32(value))); break;
        case Cell::F32: store(bytes, at, to_f32(ZELK_TRY(read_f64(value)))); break;
        // Names have no value in the bytes; read_raw_key deals with them before coming here.
        case Cell::Name: break;
    }
    return done();
}

Value cell_value(Cell cell, std::span<const std::uint8_t> bytes, std::size_t at) {
    switch (cell) {
        case Cell::U8: return integer_value(load<std::uint8_t>(bytes, at));
        case Cell::U16: return integer_value(load<std::uint16_t>(bytes, at));
        case Cell::U32: return integer_value(load<std::uint32_t>(bytes, at));
        case Cell::I32: return integer_value(load<std::int32_t>(bytes, at));
        case Cell::F32: return Value(widened(load<float>(bytes, at)));
        case Cell::Name: break;
    }
    return Value();
}

// A stride of 0 means closely packed cells: four I32 cells at 0x18 lie at 0x18, 0x1C, 0x20 and
// 0x24.
std::size_t stride_of(const RawKey& key) { return key.stride != 0 ? key.stride : cell_size(key.cell); }

// Looks at bytes, not values, so a float of -0.0 counts as non-zero. A count of 0 stands for one
// single cell, and gaps between strided cells are not looked at.
bool is_zero(const RawKey& key, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < std::max<std::size_t>(key.count, 1); ++i) {
        const std::size_t at = key.offset + i * stride_of(key);
        for (std::size_t b = 0; b < cell_size(key.cell); ++b) {
            if (bytes[at + b] != 0) return false;
        }
    }
    return true;
}

}  // namespace

std::size_t name_count(const RawLayout& layout) {
    std::size_t count = 0;
    for (const RawKey& key : layout.keys) count += key.cell == Cell::Name ? 1 : 0;
    return count;
}

// A count of 0 takes a bare value, while a count of 1 still takes an array with one item. Only a
// Name key touches `name`.
ReadStatus read_raw_key(const RawKey& key, const Value& value, std::span<std::uint8_t> bytes, std::string& name) {
    if (key.cell == Cell::Name) {
        name = ZELK_TRY(read_string(value));
        return done();
    }
    if (key.count == 0) return read_cell(key.cell, value, bytes, key.offset);
    const std::string expected = length_expected(key.count);
    if (!value.is_array()) return invalid_type(found_text(value), expected);
    const Array& items = value.as_array();
    // Cells are stored as they are read, and the length is checked afterwards. After an error the
    // bytes may hold part of the array, so the caller should not use them.
    for (std::size_t i = 0; i < items.size() && i < key.count; ++i) {
        ZELK_TRY(read_cell(key.cell, items[i], bytes, key.offset + i * stride_of(key)));
    }
    if (items.size() < key.count) return invalid_length(items.size(), expected);
    if (items.size() > key.count) return too_long_error(items.size(), key.count, key.too_long);
    return done();
}

// Takes entries in any order. Keys the layout does not know go to `other`, or are skipped if it is
// empty; with_keys decides whether a value's error gets its key added.
ReadStatus read_raw_entries(const std::vector<std::pair<std::string_view, const Value*>>& entries,
                            const RawLayout& layout, std::span<std::uint8_t> bytes, std::vector<std::string>& names,
                            bool with_keys, const OtherKey& other) {
    std::vector<bool> seen(layout.keys.size(), false);
    for (const auto& [key, value] : entries) {
        std::size_t i = 0;
        std::size_t name = 0;
        // The search also counts the Name keys it passes, which gives the index into names: a
        // match on the layout's second Name key arrives with name at 1.
        while (i < layout.keys.size() && layout.keys[i].key != key) {
            name += layout.keys[i].cell == Cell::Name ? 1 : 0;
            ++i;
        }
        if (i == layout.keys.size()) {
            if (other) ZELK_TRY(other(key, *value));
            continue;
        }
        if (seen[i]) return duplicate_field(layout.keys[i].key);
        seen[i] = true;
        // Gives number keys a string to bind to; it stays empty.
        std::string scratch;
        ReadStatus read = read_raw_key(layout.keys[i], *value, bytes, layout.keys[i].cell == Cell::Name ? names[name] : scratch);
        if (!read) return with_keys ? std::move(read).error().within(key) : std::move(read).error();
    }
    // Runs after the whole list, so an unreadable value is reported before a missing key.
    for (std::size_t i = 0; i < layout.keys.size(); ++i) {
        if (layout.keys[i].required && !seen[i]) return missing_field(layout.keys[i].key);
    }
    return done();
}

ReadStatus read_raw(const Value& value, const RawLayout& layout, std::span<std::uint8_t> bytes,
                    std::vector<std::string>& names) {
    if (value.is_table()) {
        std::vector<std::pair<std::string_view, const Value*>> entries;
        for (const auto& [key, item] : value.as_table()) entries.emplace_back(key, &item);
        return read_raw_entries(entries, layout, bytes, names, true);
    }
    if (value.is_array()) {
        const Array& items = value.as_array();
        std::size_t name = 0;
        for (std::size_t i = 0; i < layout.keys.size(); ++i) {
            const RawKey& key = layout.keys[i];
            std::string scratch;
            // The index moves on even if the array is too short to hold this name, which keeps
            // later names in their own slots.
            std::string& target = key.cell == Cell::Name ? names[name++] : scratch;
            // A short array passes as long as the keys it does not reach are not required.
            if (i < items.size()) {
                ZELK_TRY(read_raw_key(key, items[i], bytes, target));
            } else if (key.required) {
                return invalid_length(items.size(),
                                      fmt::format("struct {} with {} elements", layout.type_name, layout.keys.size()));
            }
        }
        // Surplus items are refused here, whereas read_raw skips unknown keys in a table.
        if (items.size() > layout.keys.size()) return invalid_length(items.size(), "fewer elements in array");
        return done();
    }
    return invalid_type(found_text(value), fmt::format("struct {}", layout.type_name));
}

void write_raw(Table& table, const RawLayout& layout, std::span<const std::uint8_t> bytes,
               const std::vector<std::string>& names) {
    std::size_t name = 0;
    for (const RawKey& key : layout.keys) {
        if (key.cell == Cell::Name) {
            put(table, key.key, Value(names[name++]));
            continue;
        }
        // Leaves out optional keys that are all zero. Reading them back gives the same record only
        // into bytes that start zeroed, since a missing key writes nothing.
        if (!key.required && is_zero(key, bytes)) continue;
        if (key.count == 0) {
            put(table, key.key, cell_value(key.cell, bytes, key.offset));
            continue;
        }
        Array items;
        for (std::size_t i = 0; i < key.count; ++i) items.push_back(cell_value(key.cell, bytes, key.offset + i * stride_of(key)));
        put(table, key.key, Value(std::move(items)));
    }
}

// Stops at the first zero byte or at the end of the field, so a name that fills its field needs no
// terminator.
std::string field_text(std::span<const std::uint8_t> field) {
    std::size_t length = 0;
    while (length < field.size() && field[length] != 0) ++length;
    return strings::from_windows_1252(std::string_view(reinterpret_cast<const char*>(field.data()), length));
}

Result<std::vector<std::uint8_t>, std::string> text_to_field(std::string_view text, std::size_t room,
                                                             std::string_view key) {
    const std::string encoded = strings::to_windows_1252(text);
    // Measured after encoding: "é" takes two bytes in UTF-8 but one here. A text of exactly `room`
    // bytes fits, without a closing zero.
    if (encoded.size() > room) return fmt::format("{} is {} characters, its room {}", key, encoded.size(), room);
    std::vector<std::uint8_t> field(room, 0);
    std::memcpy(field.data(), encoded.data(), encoded.size());
    return field;
}

void raw_view_from_bytes(const RawLayout& layout, std::span<const std::uint8_t> record, std::span<std::uint8_t> bytes,
                         std::vector<std::string>& names) {
    // The copy below relies on both sizes being equal.
    if (record.size() != layout.size || bytes.size() != layout.size) panic("a raw record of another size than its layout's");
    std::memcpy(bytes.data(), record.data(), record.size());
    std::size_t name = 0;
    for (const RawKey& key : layout.keys) {
        if (key.cell != Cell::Name) continue;
        // Such a name has no bytes in the record. Its string is left alone, but it still takes up
        // an index.
        if (key.offset != outside_record) {
            names[name] = field_text(record.subspan(key.offset, name_field_size));
            // Clearing the field leaves the string as the only holder of the name. Bytes that
            // followed the terminator are lost, as raw_names_into pads with zeros.
            std::memset(bytes.data() + key.offset, 0, name_field_size);
        }
        ++name;
    }
}

// Writes only the name fields; the number bytes of `record` have to come from elsewhere.
Result<void, std::string> raw_names_into(const RawLayout& layout, const std::vector<std::string>& names,
                                         std::span<std::uint8_t> record) {
    std::size_t name = 0;
    for (const RawKey& key : layout.keys) {
        if (key.cell != Cell::Name) continue;
        if (key.offset != outside_record) {
            // A name that is too long stops the loop, with earlier names already written into the
            // record.
            const auto field = ZELK_TRY(text_to_field(names[name], name_field_size, key.key));
            std::memcpy(record.data() + key.offset, field.data(), field.size());
        }
        ++name;
    }
    return {};
}

}  // namespace zelk::options::document
