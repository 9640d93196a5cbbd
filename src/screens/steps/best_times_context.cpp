#include "screens/steps/best_times_context.hpp"

#include "fatal/refuse.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"

namespace zelk::screens {

Status with_best_times_context(Owners& owners, const std::function<Status(DrawContext&)>& draw) {
    if (!owners.screens || !owners.picture || !owners.language || !owners.saves)
        fatal::refuse("screens::best_times", "a page drawn before its owners are built");
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    gfx::GameTextBuffer game_text;
    gfx::OwnerSink sink(owners.picture->gfx);
    DrawContext context{texts, game_text, owners.screens->text_buffers.text, sink,
                        owners.screens->loop_store.read()->overlay_glyph_table};
    return draw(context);
}

}  // namespace zelk::screens
