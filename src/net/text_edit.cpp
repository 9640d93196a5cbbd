/*
 * Marks a text edit as active on one field of the net store and saves the field's present text in
 * the edit.
 */
#include "net/text_edit.hpp"

#include <cstring>

#include "net/store.hpp"

namespace zelk::net::store {

void begin_text_edit(NetStore& store, InlineSection<gfx::TextEdit>& edit, std::uint32_t row, std::uint8_t kind,
                     std::uint64_t slot) {
    auto editing = edit.write();
    editing->active = 1;
    editing->row = row;
    editing->field = kind;
    editing->max_width = edit_widest_text;
    editing->slot = slot;
    gfx::EditedText* field = gfx::edited_field(store.edited, kind);
    if (field == nullptr) return;  // no field of that kind: nothing to put back
    const auto text = field->read();
    // The copy takes the field's whole edited_text_bytes, not just the typed part.
    std::memcpy(editing->saved.write()->data(), text->data(), gfx::edited_text_bytes);
}

}  // namespace zelk::net::store
