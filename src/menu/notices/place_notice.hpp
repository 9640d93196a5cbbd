// The lobby's and the replay viewer's notices as the list screens make them: the text measured
// with the notice typeface, drawn into a keyed notice row four pixels in from each edge, and put
// on the screen scaled to an anchor rectangle. A small stand-in for the list screens' own code,
// which will choose the typeface from the font picture.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/notices/notice_text.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"

namespace zelk::menu {

// The picture of the text (a 0 is appended) drawn with the face at (4, 4) over a picture 8
// pixels wider and higher than the measured text, filled with the key colour. None on a screen
// of other than 2 or 4 bytes a pixel, for a text of no width or height, or when drawing fails.
std::optional<gfx::NoticePicture> make_notice_picture(gfx::GfxOwner& owner, const gfx::Typeface& face,
                                                      gfx::TextBytes text);

// Scales the notice to the anchor (by its width against the picture's, and its height against
// 600 rows), centres it across the anchor, sets its top by the line y and puts it in colour.
void place_notice(const gfx::NoticeScreen& screen, gfx::GfxOwner& owner, const gfx::Typeface& face,
                  gfx::TextBytes text, const gfx::NoticeRect& anchor, std::int32_t line_y,
                  std::uint8_t intensity);

}  // namespace zelk::menu
