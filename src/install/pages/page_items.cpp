/*
 * Turns a page model into drawn pieces in two steps: build_pieces lists the title and the shown
 * items, then layout_pieces measures that list and gives it positions. A piece holds the index of
 * its item, not a pointer, so both steps must get the same page with its items unchanged. Sizes
 * come from the PageSink, so the positions depend on its typefaces.
 */
#include "install/pages/page_items.hpp"

#include "zelk/base/memory/range_check.hpp"

namespace zelk::install {

using model::InstallItem;
using model::ItemKind;

std::string label_text(PageSink& sink, const InstallItem& item) {
    std::string text = sink.id_text(item.text_id);
    if (item.blank_line != 0) text += '\n';
    return text;
}

// The pointer leads into the page, so it is good only while the page and its item list stay as
// they are. Null, for a source of None or an index past the items, becomes an error in
// layout_pieces.
const InstallItem* piece_item(const InstallPiece& piece, const model::InstallPage& page) {
    if (piece.source == PieceSource::Title) return &page.title;
    if (piece.source == PieceSource::Item && piece.item < page.items.size()) return &page.items[piece.item];
    return nullptr;
}

std::vector<InstallPiece> build_pieces(const model::InstallPage& page) {
    std::vector<InstallPiece> pieces;
    InstallPiece title;
    title.source = PieceSource::Title;
    title.text_id = page.title_id;
    title.kind = PieceKind::Title;
    pieces.push_back(title);
    for (std::uint32_t n = 0; n < page.items.size(); ++n) {
        const InstallItem& item = page.items[n];
        if (!item.shown()) continue;
        InstallPiece piece;
        piece.source = PieceSource::Item;
        piece.item = n;
        piece.hidden = item.hidden;
        piece.greyed = item.greyed;
        piece.text_id = item.text_id;
        switch (item.kind) {
            case ItemKind::Choice:
                piece.kind = PieceKind::Choice;
                pieces.push_back(piece);
                break;
            case ItemKind::Label:
                piece.kind = PieceKind::Label;
                pieces.push_back(piece);
                break;
            case ItemKind::Edit:
                piece.kind = PieceKind::EditCaption;
                pieces.push_back(piece);
                // push_back copied the caption, so the same piece can now be turned into the box.
                // The box has no text id of its own and comes right after its caption, which
                // stacks it directly below.
                piece.kind = PieceKind::EditBox;
                piece.text_id = 0;
                pieces.push_back(piece);
                break;
        }
    }
    return pieces;
}

Status layout_pieces(std::vector<InstallPiece>& pieces, const model::InstallPage& page, PageSink& sink) {
    if (pieces.empty()) return Error::bad_input("a page of no pieces");
    std::vector<std::uint32_t> keys;
    for (auto& piece : pieces) {
        const InstallItem* item = piece_item(piece, page);
        if (!item) return Error::bad_input("a piece made from no item");
        switch (piece.kind) {
            case PieceKind::Choice:
            case PieceKind::EditCaption: {
                const TextSize size = sink.text_id_size(piece.text_id);
                piece.width = size.width;
                piece.height = size.height;
                break;
            }
            case PieceKind::EditBox:
                piece.width = item->width;
                piece.height = 30;
                break;
            case PieceKind::Title:
            case PieceKind::Label: {
                const std::string text = label_text(sink, *item);
                ZELK_TRY(plain_buffer::check_range(text_buffer_size, 0, text.size() + 1, "the text buffer"));
                const std::uint32_t slot = item->style == 3 ? 46 : item->style == 4 ? 37 : 40;
                const TextSize size = ZELK_TRY(sink.measure_text(slot, text));
                piece.width = size.width;
                piece.height = size.height;
                break;
            }
        }
        // Row 0 of boxes is for items outside a box, so box numbers move up by one: box 0 uses row
        // 1.
        keys.push_back(item->in_box != 0 ? item->box + 1u : 0u);
    }
    // Only neighbours with equal keys form a run, and each run is centred by itself, so items that
    // share a box must stand together in the page.
    for (std::size_t first = 0; first < pieces.size();) {
        std::size_t count = 0;
        while (first + count < pieces.size() && keys[first + count] == keys[first]) ++count;
        if (count == 0) return Error::bad_input("a box of no pieces");
        const std::uint32_t key = keys[first];
        if (key >= boxes.size()) return Error::bad_input("a row of pieces past the page's pieces");
        const Box& box = boxes[key];
        std::int64_t total = 0;
        for (std::size_t n = first; n < first + count; ++n) total += pieces[n].height;
        std::int64_t half = (static_cast<std::int64_t>(box.height) - total) / 2;
        // Rows 0 and 2 start at an even offset: a run 50 high in row 0 gives (400 - 50) / 2 = 175,
        // lowered to 174, so its first piece gets y 324. A run taller than its box gives a
        // negative offset and starts above it.
        if (key == 0 || key == 2) half &= ~std::int64_t{1};
        std::int64_t y = 0;
        for (std::size_t n = first; n < first + count; ++n) {
            // x is the middle of the box, not a left edge: 50 + 750 / 2 = 425 in row 0.
            pieces[n].x = box.x + static_cast<std::int32_t>(box.width / 2);
            pieces[n].y = static_cast<std::int32_t>(box.y + half + y);
            y += pieces[n].height;
        }
        first += count;
    }
    return ok();
}

}  // namespace zelk::install
