// Drawing an installer page's pieces after the screen is locked: the typeface of each piece by
// its kind, style and state, and the edit box that shows the end of a text too wide for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/pages/page_items.hpp"

namespace zelk::install::draw_pieces {

enum class PieceState : std::uint8_t { Normal, Greyed, Focused };

// The typeface slot of a piece (the label style counts for titles and labels).
std::uint32_t typeface(PieceKind kind, std::uint8_t style, PieceState state);

// "..." and the text from `offset` when the offset is not 0, else the whole text; then the suffix.
std::string shown_text(std::size_t offset, std::string_view text, std::string_view suffix);

// What the edit box shows: the whole text and cursor when it fits the width, else "..." and the
// end of the text from the smallest position that fits.
Result<std::string> edit_box_text(PageSink& sink, const model::InstallItem& item, bool cursor_shown);

// Draws every piece; `lit` says whether the focus highlight is on this frame.
Status draw(const std::vector<InstallPiece>& pieces, const model::InstallPage& page, PageSink& sink,
            bool lit);

}  // namespace zelk::install::draw_pieces
