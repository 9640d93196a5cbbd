// Editing a one-line text field with a frame's typed characters and key: characters that would
// make the text wider than its field are refused; keys end, cancel, rub out or clear.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::gfx {

inline constexpr std::size_t edited_text_bytes = 64;
inline constexpr std::string_view no_edited_text = "no edited text";
inline constexpr std::string_view edited_text_without_end = "an edited text with no end";
inline constexpr std::string_view edited_text_name = "an edited text";

inline constexpr std::uint32_t key_end_edit = 28;
inline constexpr std::uint32_t key_cancel_edit = 1;
inline constexpr std::uint32_t key_rub_out = 14;
inline constexpr std::uint32_t key_clear_text = 110;

inline constexpr std::uint8_t edit_going_on = 0;
inline constexpr std::uint8_t edit_not_editing = 1;
inline constexpr std::uint8_t edit_cancelled = 2;

using EditedText = PlainBuffer<edited_text_bytes>;

// The network store's four edited text fields, kept in the order 3, 1, 2, 4.
struct NetTextFields {
    std::array<EditedText, 4> cells;
};
// Field 1..4; none for any other number.
EditedText* edited_field(NetTextFields& fields, std::uint8_t number);

struct TextEdit {
    std::int32_t active = 0;  // nonzero while the field is being edited
    std::uint32_t row = 0;    // the screen's row being edited
    std::int32_t max_width = 0;
    std::uint64_t slot = 0;  // the typeface slot the text is measured with
    InlineSection<std::array<std::uint8_t, edited_text_bytes>> saved;  // the text when editing began
    std::uint8_t field = 0;                                            // 0 none, 1..4
};

// One frame of editing with the characters typed since the last frame given: gives 0 while
// editing goes on, 1 when not editing, 2 after a cancel. (shell/input/typed_text_edit.hpp takes
// them from the pump's typed-text queue.)
Result<std::uint8_t> edit_text_typed(NetTextFields& fields, InlineSection<TextEdit>& state, std::uint32_t key,
                                     GfxOwner& owner, std::span<const std::uint8_t> typed);

}  // namespace zelk::gfx
