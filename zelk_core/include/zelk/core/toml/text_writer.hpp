// The project's TOML text writer. A table's keys keep their order in the text, so the text
// parses back to an equal table: plain keys first, and tables and arrays of tables as sections
// only where no plain key follows them (else inline). Floats are written in their shortest
// form that reads back the same; every control character in a string is escaped.
#pragma once

#include <string>

#include "zelk/core/toml/document.hpp"

namespace zelk::toml_doc {

std::string write_text(const Table& table);

}  // namespace zelk::toml_doc
