// Beginning the edit of one of the net store's typed fields: the edit step of the text layer then
// types into the field each frame, and Escape puts back the text kept here.
#pragma once

#include <cstdint>

#include "gfx/typefaces/typefaces_edit.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::net {
struct NetStore;
}

namespace zelk::net::store {

inline constexpr std::int32_t edit_widest_text = 780;

// Field kind 1 session name, 2 host address, 3 typed text, 4 chat entry; the slot is the
// typeface the edit step measures with.
void begin_text_edit(NetStore& store, InlineSection<gfx::TextEdit>& edit, std::uint32_t row, std::uint8_t kind,
                     std::uint64_t slot);

}  // namespace zelk::net::store
