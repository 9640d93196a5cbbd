/*
 * Prints a text id at the panel's fixed place through a text sink. The form that takes the owners
 * supplies the picture owner's gfx and the language's strings and hands over to the other, so the
 * position is given in one place only.
 */
#include "menu/prepare/details_line.hpp"

#include "gfx/typefaces/typefaces_game_text.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "owners/access.hpp"

namespace zelk::menu {

Result<gfx::DrawnText> print_details_line(const string_table::TextContext& texts, strings::TextId id,
                                          std::uint32_t slot, gfx::TextSink& sink) {
    gfx::GameTextBuffer buffer;
    return gfx::print_game_text_via(texts, id, false, slot, details_line_x, details_line_y, buffer, sink);
}

Result<gfx::DrawnText> print_details_line(Owners& owners, strings::TextId id, std::uint32_t slot) {
    gfx::OwnerSink sink(owners.picture->gfx);
    return print_details_line(string_table::TextContext{owners.language->strings}, id, slot, sink);
}

}  // namespace zelk::menu
