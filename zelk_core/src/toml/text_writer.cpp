/*
 * Serialises a TOML table to text in the table's own iteration order. write_text starts
 * write_table with an empty path, and the recursion appends to one shared string. Plain entries go
 * through plain_entry and the inline formatters, while the tables and table arrays that trail them
 * become bracketed sections. An entry's form therefore depends on its position among its
 * neighbours as well as its type.
 */
#include "zelk/core/toml/text_writer.hpp"

#include <cmath>
#include <sstream>

#include <fmt/format.h>

namespace zelk::toml_doc {

namespace {

// An empty key fails here, so key_text writes it as a quoted empty string. Bytes above 0x7F fail
// too, which quotes non-ASCII keys.
bool is_bare(const std::string& key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// A basic string: quotes, backslashes and every control character (C0, DEL and the C1 range)
// escaped.
std::string string_text(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\u{:04X}", c);
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += fmt::format("\\u{:04X}", static_cast<unsigned char>(text[++i]));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string key_text(const std::string& key) { return is_bare(key) ? key : string_text(key); }

std::string float_text(double number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    std::string text = fmt::format("{}", number);
    // 5.0 formats as "5", which would read back as an integer, so it becomes "5.0". A form such as
    // "1e+20" is already a float.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string inline_text(const Value& value);

std::string inline_table(const Table& table) {
    if (table.empty()) return "{}";
    std::string out = "{ ";
    bool first = true;
    for (const auto& [key, item] : table) {
        out += fmt::format("{}{} = {}", first ? "" : ", ", key_text(key), inline_text(item));
        first = false;
    }
    return out + " }";
}

std::string inline_text(const Value& value) {
    if (value.is_string()) return string_text(value.as_string().str);
    if (value.is_integer()) return std::to_string(value.as_integer());
    if (value.is_floating()) return float_text(value.as_floating());
    if (value.is_boolean()) return value.as_boolean() ? "true" : "false";
    if (value.is_table()) return inline_table(value.as_table());
    if (value.is_array()) {
        std::string out = "[";
        bool first = true;
        for (const Value& item : value.as_array()) {
            out += (first ? "" : ", ") + inline_text(item);
            first = false;
        }
        return out + "]";
    }
    std::ostringstream stream;
    stream << value;  // the date-time kinds
    return stream.str();
}

bool is_table_array(const Value& value) {
    // An empty array counts as plain and is written as key = [], because a section form with no
    // elements would print nothing and lose the key.
    if (!value.is_array() || value.as_array().empty()) return false;
    for (const Value& item : value.as_array()) {
        if (!item.is_table()) return false;
    }
    return true;
}

bool is_section(const Value& value) { return value.is_table() || is_table_array(value); }

// A multi-line array for arrays of tables written inline, one element a line.
std::string plain_entry(const std::string& key, const Value& value) {
    if (!is_table_array(value)) return fmt::format("{} = {}\n", key_text(key), inline_text(value));
    std::string out = key_text(key) + " = [\n";
    for (const Value& item : value.as_array()) out += "    " + inline_text(item) + ",\n";
    return out + "]\n";
}

void write_table(const Table& table, const std::string& path, std::string& out) {
    // Entries up to the last plain one are written as keys; sections may only follow them.
    std::size_t last_plain = 0;
    std::size_t index = 0;
    for (const auto& [key, value] : table) {
        ++index;
        // Keys after a header belong to that header's table, so a section that precedes a plain
        // entry must be written inline. With a table a, an integer b and a table c, last_plain is
        // 2: a and b become key lines and only c gets a header.
        if (!is_section(value)) last_plain = index;
    }
    index = 0;
    for (const auto& [key, value] : table) {
        if (++index <= last_plain) out += plain_entry(key, value);
    }
    index = 0;
    for (const auto& [key, value] : table) {
        if (++index <= last_plain) continue;
        // The path is built from parts already quoted where needed, so a key "a.b" under x gives
        // x."a.b" and its dot doesn't split the name.
        const std::string inner = path.empty() ? key_text(key) : path + "." + key_text(key);
        if (value.is_table()) {
            out += fmt::format("\n[{}]\n", inner);
            write_table(value.as_table(), inner, out);
        } else {
            for (const Value& item : value.as_array()) {
                out += fmt::format("\n[[{}]]\n", inner);
                write_table(item.as_table(), inner, out);
            }
        }
    }
}

}  // namespace

std::string write_text(const Table& table) {
    std::string out;
    write_table(table, "", out);
    return out;
}

}  // namespace zelk::toml_doc
