/*
 * Turns the laid-out pieces of a page into print calls on a sink. For each piece draw takes the
 * state from its item, picks a typeface slot by kind, style and state, and prints the text, which
 * for an edit box is first shortened by measuring through the same sink. The first error ends the
 * drawing, with the earlier pieces already printed.
 */
#include "install/pages/draw_items.hpp"

#include "zelk/base/memory/range_check.hpp"

namespace zelk::install::draw_pieces {

using model::InstallItem;
using model::ItemKind;

std::uint32_t typeface(PieceKind kind, std::uint8_t style, PieceState state) {
    const std::uint32_t column = static_cast<std::uint32_t>(state);
    // Indexed by PieceState, so the order must follow that enum: normal 40, greyed 49, focused 37.
    constexpr std::uint32_t choice[3] = {40, 49, 37};
    switch (kind) {
        case PieceKind::Choice:
        case PieceKind::EditCaption:
            return choice[column];
        case PieceKind::EditBox:
            return 40;
        case PieceKind::Title:
            return 40;
        case PieceKind::Label:
            // Only styles 0 and 1 change with the state; the others look the same whether focused,
            // greyed or neither.
            switch (style) {
                case 0:
                case 1:
                    return choice[column];
                case 3:
                    return 46;
                case 4:
                    return 37;
                default:
                    return 40;
            }
    }
    return 40;
}

std::string shown_text(std::size_t offset, std::string_view text, std::string_view suffix) {
    std::string out;
    if (offset != 0) {
        out = "...";
        // substr throws for a start past the end, hence the limit. Offset 3 of "abcdef" with the
        // suffix "_" gives "...def_"; an offset at or past the end gives "..._".
        out += text.substr(std::min(offset, text.size()));
    } else {
        out = text;
    }
    out += suffix;
    return out;
}

// The cursor is part of the measured text, so a shown cursor can push out bytes that fit without
// it.
Result<std::string> edit_box_text(PageSink& sink, const InstallItem& item, bool cursor_shown) {
    const std::string cursor = cursor_shown ? sink.id_text(model::cursor_text_id) : std::string();
    auto fits = [&](const std::string& text) -> Result<bool> {
        // Slot 36 is also the slot the installer measures typed bytes with, so both judge a fit by
        // the same widths.
        const TextSize size = ZELK_TRY(sink.measure_text(36, text));
        return size.width <= item.width;
    };
    std::string whole = shown_text(0, item.text, cursor);
    if (ZELK_TRY(fits(whole))) return whole;
    const std::size_t length = item.text.size();
    // With fewer than two bytes there is no position to search for; what remains is "..." and the
    // cursor.
    if (length < 2) return shown_text(1, item.text, cursor);
    // The search relies on the text getting narrower as the offset grows. With 10 bytes it tries 5
    // first, then 1 to 5 if that fits, else 6 to 10. Offset 10 is never measured: it is the
    // fallback, the dots and the cursor alone.
    std::size_t low = 1, high = length;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (ZELK_TRY(fits(shown_text(middle, item.text, cursor)))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return shown_text(low, item.text, cursor);
}

Status draw(const std::vector<InstallPiece>& pieces, const model::InstallPage& page, PageSink& sink,
            bool lit) {
    for (const InstallPiece& piece : pieces) {
        const InstallItem* item = piece_item(piece, page);
        if (!item) return Error::bad_input("a piece made from no item");
        const bool editing = item->kind == ItemKind::Edit && item->editing != 0;
        PieceState state = PieceState::Normal;
        // Focus wins over greyed. A focused item drops to normal while the highlight is off, which
        // makes it blink, but an edit field being typed in stays focused throughout.
        if (item->focused()) {
            state = (lit || editing) ? PieceState::Focused : PieceState::Normal;
        } else if (item->greyed != 0) {
            state = PieceState::Greyed;
        }
        switch (piece.kind) {
            case PieceKind::Choice:
            case PieceKind::EditCaption: {
                // The pieces and the page come in separately, so a list built from other items is
                // reported as an error instead of being drawn.
                const bool right = piece.kind == PieceKind::Choice ? item->kind == ItemKind::Choice
                                                                   : item->kind == ItemKind::Edit;
                if (!right) return Error::bad_input("a text piece of an item that is no text");
                const std::uint32_t slot = typeface(piece.kind, item->style, state);
                if (!sink.has_typeface(slot)) return Error::bad_input("a font of a piece that is not drawn");
                ZELK_TRY(sink.print_game_text(slot, piece.text_id, piece.x, piece.y));
                break;
            }
            case PieceKind::Title:
            case PieceKind::Label: {
                if (item->kind != ItemKind::Label)
                    return Error::bad_input("a text piece of an item that is no text");
                const std::uint32_t slot = typeface(piece.kind, item->style, state);
                if (!sink.has_typeface(slot)) return Error::bad_input("a font of a piece that is not drawn");
                const std::string text = label_text(sink, *item);
                // The added 1 counts the zero byte that ends the text in the buffer.
                ZELK_TRY(plain_buffer::check_range(text_buffer_size, 0, text.size() + 1, "the text buffer"));
                ZELK_TRY(sink.print_text(slot, text, piece.x, piece.y));
                break;
            }
            case PieceKind::EditBox: {
                if (item->kind != ItemKind::Edit)
                    return Error::bad_input("an edit piece of an item that is no edit");
                // The cursor appears only while the field is being edited, whatever the item's own
                // cursor flag holds.
                const std::string text = ZELK_TRY(edit_box_text(sink, *item, editing && item->cursor != 0));
                ZELK_TRY(plain_buffer::check_range(text_buffer_size, 0, text.size() + 1, "the text buffer"));
                ZELK_TRY(sink.print_text(40, text, piece.x, piece.y));
                break;
            }
        }
    }
    return ok();
}

}  // namespace zelk::install::draw_pieces
