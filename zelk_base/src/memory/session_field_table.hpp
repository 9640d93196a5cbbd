// The table of session fields (session_field_table.cpp), seen by the accessors.
#pragma once

#include <cstddef>
#include <span>

#include "zelk/base/memory/session_fields.hpp"

namespace zelk::fields {
std::span<const SessionField> field_table();
}  // namespace zelk::fields
