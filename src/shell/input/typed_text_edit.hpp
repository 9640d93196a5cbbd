// Editing a one-line text field with the characters typed since the last frame, taken from the
// window pump's typed-text queue.
#pragma once

#include "gfx/typefaces/typefaces_edit.hpp"

namespace zelk::gfx {

// One frame of editing: gives 0 while editing goes on, 1 when not editing, 2 after a cancel.
Result<std::uint8_t> edit_text(NetTextFields& fields, InlineSection<TextEdit>& state, std::uint32_t key,
                               GfxOwner& owner);

}  // namespace zelk::gfx
