// STAND-IN until the session's picture fields land on main: the least of them that picture
// loading uses. (Its notices are error_dialog's once-a-run notices, its texts the language's
// added texts and its lists zelk_base's memory lists.) Replace it by the Session's fields.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/inline_section.hpp"

namespace zelk::strings {
struct LanguageOwner;
}

namespace zelk::gfx {

// The part of the session that picture loading touches.
struct PictureSession {
    InlineSection<std::array<std::uint8_t, 128>> file_head;  // the first bytes of the last PNG read
    std::uint32_t screen_width = 800;                     // the open screen's size
    std::uint32_t screen_height = 600;
    // The owners' language record the notices' texts come from; none: the built-in English texts.
    strings::LanguageOwner* language = nullptr;
};

}  // namespace zelk::gfx
