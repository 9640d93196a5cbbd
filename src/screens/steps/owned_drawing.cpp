/*
 * Checks the owners, then builds the texts, buffer, sink and context that a step draws with.
 */
#include "screens/steps/owned_drawing.hpp"

#include "fatal/refuse.hpp"

namespace zelk::screens {
namespace {

Owners& owners_built_for_drawing(Owners& owners) {
    if (!owners.screens || !owners.picture || !owners.language)
        fatal::refuse("screens::run_fn_list", "a screen step run before its owners are built");
    return owners;
}

}  // namespace

OwnedDrawing::OwnedDrawing(Owners& owners)
    : places(*owners_built_for_drawing(owners).screens),
      texts{owners.language->strings, &places},
      sink(owners.picture->gfx),
      context{texts, game_text, owners.screens->text_buffers.text, sink,
              owners.screens->loop_store.read()->overlay_glyph_table} {}

}  // namespace zelk::screens
