// Small helpers of the replay copy: a read that says only whether it worked and how much it read,
// and a copy of the 1,024-byte text buffer. (The file time from a DOS date is set_file_dos_time.)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "files/open/open_files.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::files {

// (count, true) when the read worked, (0, false) when it failed; why it failed is dropped.
std::pair<std::size_t, bool> read_some(FileId id, std::span<std::uint8_t> buffer);

}  // namespace zelk::files

namespace zelk::plain_buffer {

// A copy of all 1,024 bytes, taken under a shared borrow.
// Used by: nothing (one of the helpers that "serve the replay copy", whose paths are texts of its
// own, never the session's text buffer).
std::array<std::uint8_t, 1024> copy_text_buffer(PlainBuffer<1024>& buffer);

}  // namespace zelk::plain_buffer
