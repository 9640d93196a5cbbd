// A text into a 256-byte text buffer as one copy, the way every 256-byte text of the menus is
// written.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::plain_buffer {

// A text of at most 256 bytes (its NUL among them) to the start of the buffer; a longer one is
// reported as check_256 reports it, naming `what`, and refused with "past the end of a buffer",
// the buffer unchanged.
inline Status write_256(PlainBuffer<256>& buffer, std::string_view bytes, std::string_view what) {
    return buffer.write_at(0, bytes, what);
}

}  // namespace zelk::plain_buffer
