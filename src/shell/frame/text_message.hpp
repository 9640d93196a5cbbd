// One frame of a message made of a given text: the picture buffer washed onto the window and the
// text printed in the middle of the screen (typeface slot 37 at 400, 300), then shown.
#pragma once

#include <string_view>

#include "shell/window/loop_handles.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::shell {

// A screen that does not lock draws nothing. The text goes through the 1,024-byte text buffer.
Status show_text_message(LoopHandles& handles, PlainBuffer<1024>& text_buffer, std::string_view text);

}  // namespace zelk::shell
