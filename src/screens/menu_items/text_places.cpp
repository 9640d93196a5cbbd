/*
 * Gathers the places of the shared text, the game's text and the players' names into one
 * gfx::TextContext, and measures a name through such a context.
 */
#include "screens/menu_items/text_places.hpp"

#include "game_data/names_store.hpp"

namespace zelk::screens {

gfx::TextContext text_places(DrawContext& context, NameStore& names) {
    gfx::TextContext places;
    places.shared_text_1 = Place::of(context.shared_text);
    places.text_buffer = Place::of(context.game_text);
    places.names_record = names_store::names_place(names);
    places.texts = &context.texts;
    return places;
}

Result<std::uint32_t> player_name_width(DrawContext& context, NameStore& names, std::uint32_t name_slot,
                                        std::uint32_t typeface, std::int32_t x) {
    gfx::TextContext places = text_places(context, names);
    gfx::TextPlace name;
    name.kind = 3;
    // Slots count from 1, so slot 1 starts at offset 0 and slot 3 at 64; the caller must not pass
    // 0.
    name.offset = std::uint64_t{names_store::name_size} * (name_slot - 1);
    return gfx::text_place_width(name, places, typeface, x, context.sink);
}

}  // namespace zelk::screens
