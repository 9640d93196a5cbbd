/*
 * Applies one frame of input to a text field: the typed characters go in first, one at a time, and
 * the frame's key then acts on the result. The text ends at its first 0 inside a 64-byte buffer,
 * so at most 63 characters fit. Each character is tried on a copy and measured with the edit's
 * typeface slot before the field is written. The text saved in the edit state is what a cancel
 * puts back.
 */
#include "gfx/typefaces/typefaces_edit.hpp"

#include <algorithm>
#include <deque>
#include <vector>

#include "gfx/typefaces/typefaces_draw.hpp"

namespace zelk::gfx {

namespace {

// The text's length: the first 0 among the first `within` bytes.
std::optional<std::size_t> text_length(const std::array<std::uint8_t, edited_text_bytes>& bytes,
                                       std::size_t within) {
    const auto end = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(within), 0);
    if (end == bytes.begin() + static_cast<std::ptrdiff_t>(within)) return std::nullopt;
    return static_cast<std::size_t>(end - bytes.begin());
}

// Gives a copy, so the view from read() is already gone when a caller writes to the field.
std::array<std::uint8_t, edited_text_bytes> field_bytes(EditedText& field) {
    std::array<std::uint8_t, edited_text_bytes> bytes;
    const auto view = field.read();
    std::copy(view->data(), view->data() + edited_text_bytes, bytes.begin());
    return bytes;
}

// Appends one typed byte unless the text is full or would grow wider than the field.
Status type_byte(EditedText& field, TextEdit& edit, std::uint8_t byte, GfxOwner& owner) {
    const auto bytes = field_bytes(field);
    // The last byte is left out of the search: 63 characters have their 0 at byte 63, count as
    // full, and the new byte is dropped without an error. Length 62 is the last that still takes
    // one.
    const auto length = text_length(bytes, edited_text_bytes - 1);
    if (!length) return ok();
    std::vector<std::uint8_t> candidate(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*length));
    candidate.push_back(byte);
    candidate.push_back(0);
    Typeface face = typeface_slot(owner.glyph_store.typefaces, edit.slot);
    const TextMeasure measured = ZELK_TRY(measure_text(face, candidate, 0, owner));
    // Stored only after measuring succeeded; a failure leaves the slot as it was.
    typeface_slot(owner.glyph_store.typefaces, edit.slot) = face;
    // A text exactly max_width wide is still accepted. A refused byte becomes 0, so the write
    // below puts a 0 over the text's own 0 and the text stays the same.
    if (static_cast<std::int32_t>(measured.widest) > edit.max_width) byte = 0;
    ZELK_TRY(plain_buffer::check_64(*length, 2, edited_text_name));
    const std::uint8_t written[2] = {byte, 0};
    return field.write_at(*length, std::string_view(reinterpret_cast<const char*>(written), 2),
                          edited_text_name);
}

}  // namespace

EditedText* edited_field(NetTextFields& fields, std::uint8_t number) {
    // Indexed by number - 1: field 1 is in cell 1, field 2 in cell 2, field 3 in cell 0 and field
    // 4 in cell 3.
    static constexpr std::array<std::size_t, 4> cell_of{1, 2, 0, 3};  // fields 1..4 in the order 3, 1, 2, 4
    if (number < 1 || number > 4) return nullptr;
    return &fields.cells[cell_of[number - 1]];
}

Result<std::uint8_t> edit_text_typed(NetTextFields& fields, InlineSection<TextEdit>& state, std::uint32_t key,
                                     GfxOwner& owner, std::span<const std::uint8_t> typed) {
    auto edit = state.write();
    if (edit->active == 0) return edit_not_editing;
    EditedText* field = edited_field(fields, edit->field);
    if (!field) return Error::bad_input(std::string(no_edited_text));
    // Bytes below 32 are skipped. As typing comes before the key, a rub-out in the same frame
    // removes the character just typed. An error here returns before the key is looked at.
    for (const std::uint8_t byte : typed)
        if (byte >= 32) ZELK_TRY(type_byte(*field, *edit, byte, owner));

    switch (key) {
        case key_end_edit:
            edit->active = 0;
            break;
        case key_cancel_edit: {
            const auto saved = edit->saved.read();
            auto text = field->write();
            std::copy(saved->begin(), saved->end(), text->data());
            edit->active = 0;
            // Returned here because the common return below would report a cleared active as 1,
            // not 2.
            return edit_cancelled;
        }
        case key_rub_out: {
            // Searches all 64 bytes, unlike typing, so a full text of 63 characters can still be
            // shortened.
            const auto length = text_length(field_bytes(*field), edited_text_bytes);
            if (!length) return Error::bad_input(std::string(edited_text_without_end));
            // An empty text is left alone, since length - 1 would wrap around.
            if (*length > 0) field->write()->data()[*length - 1] = 0;
            break;
        }
        case key_clear_text:
            std::fill_n(field->write()->data(), edited_text_bytes, std::uint8_t{0});
            break;
        default:
            break;
    }
    return edit->active != 0 ? edit_going_on : edit_not_editing;
}

}  // namespace zelk::gfx
