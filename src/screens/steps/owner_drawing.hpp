// What a drawing step draws with when the interpreter runs it over the owners: the language's
// texts with the menus' made texts, a game text buffer of its own, the menus' shared text buffer,
// the gfx owner as the sink and the running screen's glyph table.
#pragma once

#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"

namespace zelk::screens {

class OwnerDrawing {
  public:
    // The fatal path when the owners a screen draws with are not built.
    explicit OwnerDrawing(Owners& owners);
    OwnerDrawing(const OwnerDrawing&) = delete;
    OwnerDrawing& operator=(const OwnerDrawing&) = delete;
    DrawContext& context() { return context_; }

  private:
    menu::MenuTexts places_;
    string_table::TextContext texts_;
    gfx::GameTextBuffer game_text_;
    gfx::OwnerSink sink_;
    DrawContext context_;
};

}  // namespace zelk::screens
