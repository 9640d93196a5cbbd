/*
 * Checks the owners, then builds the drawing parts, which callers reach through the context alone.
 */
#include "screens/steps/owner_drawing.hpp"

#include "fatal/refuse.hpp"

namespace zelk::screens {
namespace {

Owners& drawable(Owners& owners) {
    if (!owners.screens || !owners.picture || !owners.language)
        fatal::refuse("screens::OwnerDrawing", "a screen drawn before its owners are built");
    return owners;
}

}  // namespace

OwnerDrawing::OwnerDrawing(Owners& owners)
    : places_(*drawable(owners).screens),
      texts_{owners.language->strings, &places_},
      sink_(owners.picture->gfx),
      context_{texts_, game_text_, owners.screens->text_buffers.text, sink_,
               owners.screens->loop_store.read()->overlay_glyph_table} {}

}  // namespace zelk::screens
