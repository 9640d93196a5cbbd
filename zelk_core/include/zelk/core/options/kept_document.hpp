// The reader and writer of the options document's `kept` table, over its TOML values.
#pragma once

#include "zelk/core/options/kept.hpp"
#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

Read<Kept> read_kept(const Value& value);
void write_kept(Table& document, const Kept& kept);

}  // namespace zelk::options::document
