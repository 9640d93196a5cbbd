// The drawn parts of an installer page: built from its entries in order (title first), measured
// and stacked in the boxes of the page layout.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "install/pages/page_sink.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/install/model.hpp"

namespace zelk::install {

enum class PieceKind : std::uint8_t { Title = 0, Choice = 1, EditCaption = 2, EditBox = 3, Label = 4 };
enum class PieceSource : std::uint32_t { Title = 0, Item = 1, None = 2 };

struct InstallPiece {
    PieceSource source = PieceSource::None;
    std::uint32_t item = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t hidden = 0;
    std::uint8_t greyed = 0;
    std::uint16_t text_id = 0;
    PieceKind kind = PieceKind::Label;
};

struct Box {
    std::int32_t x, y;
    std::uint32_t width, height;
};
// Boxes 1 to 9 (row 0 is the area of pieces outside any box).
inline constexpr std::array<Box, 10> boxes{{{50, 150, 750, 400},
                                            {50, 150, 750, 44},
                                            {50, 150, 750, 400},
                                            {125, 150, 200, 400},
                                            {325, 150, 200, 400},
                                            {525, 150, 200, 400},
                                            {225, 150, 200, 400},
                                            {425, 150, 200, 400},
                                            {50, 200, 750, 30},
                                            {50, 495, 750, 30}}};

// The session's text buffer that measured and drawn texts pass through.
inline constexpr std::size_t text_buffer_size = 1024;

// The text a label or title draws: its id's text, with a line break when the entry asks for one.
std::string label_text(PageSink& sink, const model::InstallItem& item);

std::vector<InstallPiece> build_pieces(const model::InstallPage& page);
// Measures every piece and lays the rows out in their boxes.
Status layout_pieces(std::vector<InstallPiece>& pieces, const model::InstallPage& page, PageSink& sink);

// The item a piece was made from.
const model::InstallItem* piece_item(const InstallPiece& piece, const model::InstallPage& page);

}  // namespace zelk::install
