// The wash: the current picture buffer brought onto the window surface once a frame. Its rows are
// copied, or, where a hardware backend takes the 2D and the picture covers the whole screen, it
// is handed over as the retained background and the surface reset to the untouched fill.
#pragma once

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "zelk/base/error.hpp"

namespace zelk::render::wash {

inline constexpr std::string_view no_buffer_or_surface = "no picture buffer or no surface";
inline constexpr std::string_view surface_without_rows = "a surface without rows";
inline constexpr std::string_view row_past_buffer = "a picture's row past its buffer";

// Washes the current picture buffer onto the screen (locking it first when it is not locked and
// unlocking it again); a screen that cannot be locked washes nothing and is no error. (The wash
// lives in its namespace beside its helpers, so it takes a name of its own.)
Status wash_picture(gfx::GfxOwner& owner, const shell::WindowRecord& window);

// Tells the 2D check what the wash drew: while noting is on and the handle is the screen's, the
// current picture buffer's first `rows` rows of `row_bytes` go into the canvas copy at the
// surface's pitch, and one picture-shown command is noted. Under the buffer's lock, unless this
// thread already holds it.
void note_picture_rows(gfx::GfxOwner& owner, std::uint32_t handle, std::uint32_t rows, std::uint64_t row_bytes);

}  // namespace zelk::render::wash
