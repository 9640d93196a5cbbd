// The drawing context of a function-list step over the owners: the menus' made texts and the
// language's texts, a text buffer of its own, the menus' shared text buffer and the graphics
// owner's sink.
#pragma once

#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"

namespace zelk::screens {

struct OwnedDrawing {
    // A step run before the owners it draws with are built stops the program.
    explicit OwnedDrawing(Owners& owners);
    OwnedDrawing(const OwnedDrawing&) = delete;
    OwnedDrawing& operator=(const OwnedDrawing&) = delete;

    menu::MenuTexts places;
    string_table::TextContext texts;
    gfx::GameTextBuffer game_text;
    gfx::OwnerSink sink;
    DrawContext context;
};

}  // namespace zelk::screens
