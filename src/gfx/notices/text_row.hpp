// A text drawn as a notice across a box: its stamp (the text measured with the typeface and drawn
// into a keyed notice row four pixels in from each edge), and the row that puts the stamp on the
// screen scaled to the box at a row of a 600-row layout. The lobby's and the replay viewer's tip
// lines are drawn with it.
#pragma once

#include <cstdint>
#include <optional>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/notices/notice_text.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"

namespace zelk::gfx {

// The picture of the text (a 0 is appended) drawn with the face at (4, 4) over a picture 8
// pixels wider and higher than the measured text, filled with the key colour. None on a screen
// of other than 2 or 4 bytes a pixel, for a text of no width or height, or when drawing fails.
std::optional<NoticePicture> text_stamp(GfxOwner& owner, const Typeface& face, TextBytes text);

// The text's stamp scaled to the box (by its width against the stamp's, and its height against
// 600 rows), centred across it, its top set by the row, and put on the screen in colour with the
// alpha. A text that makes no stamp draws nothing.
void draw_text_row(const NoticeScreen& screen, GfxOwner& owner, const Typeface& face, TextBytes text,
                   const NoticeRect& box, std::int32_t row, std::uint8_t alpha);

}  // namespace zelk::gfx
