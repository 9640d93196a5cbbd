// The table of session fields (session_field_table.cpp), seen by the accessors.
#pragma once

#include <cstddef>

#include "zelk/base/memory/session_fields.hpp"

namespace zelk::fields {
extern const SessionField field_table[];
extern const std::size_t field_count;
}  // namespace zelk::fields
