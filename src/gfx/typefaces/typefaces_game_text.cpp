/*
 * Turns a text id into bytes and passes them to the general drawing and measuring functions. Each
 * path goes through one lookup, which also leaves the text in the game's text buffer; the layout
 * itself reads the returned string, not that buffer. A failed lookup or copy ends the call before
 * anything is drawn or measured.
 */
#include "gfx/typefaces/typefaces_game_text.hpp"

#include "gfx/typefaces/typefaces_owner_sink.hpp"

namespace zelk::gfx {

Result<std::string> game_text_of(const string_table::TextContext& texts, strings::TextId id,
                                 GameTextBuffer& buffer) {
    std::string text = ZELK_TRY(string_table::id_text_to_buffer(texts, id));
    // Position 0 means each new text replaces the start of the one before it.
    ZELK_TRY(plain_buffer::append_text(buffer, 0, text, text_buffer_name));
    return text;
}

Result<DrawnText> print_game_text(const string_table::TextContext& texts, strings::TextId id,
                                  std::uint32_t slot, std::int32_t x, std::int32_t y, GfxOwner& owner,
                                  GameTextBuffer& buffer) {
    // The sink only refers to the owner and lives for this one call.
    OwnerSink sink(owner);
    return print_game_text_via(texts, id, false, slot, x, y, buffer, sink);
}

Status print_game_text_status(const string_table::TextContext& texts, strings::TextId id, std::uint32_t slot,
                              std::int32_t x, std::int32_t y, GfxOwner& owner, GameTextBuffer& buffer) {
    // Passes an error up and drops the pen position.
    ZELK_TRY(print_game_text(texts, id, slot, x, y, owner, buffer));
    return ok();
}

// With spare set, the spare typeface is used in place of the slot.
Result<DrawnText> print_game_text_via(const string_table::TextContext& texts, strings::TextId id, bool spare,
                                      std::uint32_t slot, std::int32_t x, std::int32_t y,
                                      GameTextBuffer& buffer, TextSink& sink) {
    const std::string text = ZELK_TRY(game_text_of(texts, id, buffer));
    return print_text_via(spare, slot, text_bytes(text), x, y, sink);
}

// Works on the caller's own typeface, so no slot is involved and a change to the face stays with
// the caller.
Result<DrawnText> print_text_id_via(const string_table::TextContext& texts, strings::TextId id,
                                    Typeface& face, std::int32_t x, std::int32_t y, GameTextBuffer& buffer,
                                    TextSink& sink) {
    const std::string text = ZELK_TRY(game_text_of(texts, id, buffer));
    return draw_text_via(face, text_bytes(text), x, y, sink);
}

// The caller must have set the face's alignment to 4; the counts are collected in that face.
Result<TextMeasure> text_id_width(const string_table::TextContext& texts, strings::TextId id, Typeface& face,
                                  std::int32_t x, GameTextBuffer& buffer, TextSink& sink) {
    const std::string text = ZELK_TRY(game_text_of(texts, id, buffer));
    return measure_text_via(face, text_bytes(text), x, sink);
}

}  // namespace zelk::gfx
