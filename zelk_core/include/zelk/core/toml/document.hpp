// The project's one TOML reader: toml11 with insertion-ordered tables, so a document keeps the
// order of its keys. Every reader of a TOML text goes through here.
#pragma once
#include <string>
#include <string_view>

#include <toml.hpp>
#include <tsl/ordered_map.h>

#include "zelk/base/error.hpp"

namespace zelk::toml_doc {

using Value = toml::basic_value<toml::discard_comments, tsl::ordered_map, std::vector>;
using Table = Value::table_type;

// The document of a UTF-8 TOML text, or BadInput with the reader's message (which names the
// line and column); `name` is the file name the message gives.
Result<Value> parse(std::string_view text, std::string_view name);

// A parse failure with its place: the reader's first message line, and the 1-based line and
// column (in bytes) where it stands (0 when the reader gave none).
struct ParseFailure {
    std::string message;
    std::size_t line = 0;
    std::size_t column = 0;
};
Result<Value, ParseFailure> parse_with_place(std::string_view text, std::string_view name);

}  // namespace zelk::toml_doc
