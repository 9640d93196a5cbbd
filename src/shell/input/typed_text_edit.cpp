/*
 * Hands the bytes typed since the last frame, together with the key, to edit_text_typed.
 */
#include "shell/input/typed_text_edit.hpp"

#include <deque>
#include <vector>

#include "shell/window/loop_handles.hpp"

namespace zelk::gfx {

Result<std::uint8_t> edit_text(NetTextFields& fields, InlineSection<TextEdit>& state, std::uint32_t key,
                               GfxOwner& owner) {
    // Tested before the take, which would empty the queue and stamp the wish for typed text.
    if (!state.read()->active) return edit_not_editing;
    const std::deque<std::uint8_t> queued = text::take_typed_text();
    const std::vector<std::uint8_t> typed(queued.begin(), queued.end());
    return edit_text_typed(fields, state, key, owner, typed);
}

}  // namespace zelk::gfx
