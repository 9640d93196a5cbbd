// Texts that screen programs name by where they live in the game's memory (text places), the
// stores those places reach, and drawing and measuring them; the shared-text drawing of the
// screen programs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/typefaces/typefaces_game_text.hpp"
#include "zelk/base/memory/place.hpp"

namespace zelk::gfx {

inline constexpr std::size_t driver_name_count = 120;
inline constexpr std::size_t place_entry_bytes = 32;
inline constexpr std::size_t inline_place_bytes = 64;
inline constexpr strings::TextId driver_mark_text = 0x20F4;
inline constexpr std::string_view shared_text_name = "a shared text buffer";
inline constexpr std::string_view text_past_buffer = "a text past its buffer";

// Kind 0: a 32-byte entry of a names table (sub-kind 0 the saved-game slot names, 1 the table of
// 32-byte names, 2 and up the driver names); kind 1: a text buffer (sub-kind 0 the first shared
// buffer, 1 the game's text buffer, 2 and up the second shared buffer); kind 2: the text store;
// kind 3: the names record; kind 4: the text held here.
struct TextPlace {
    std::uint8_t kind = 0;
    std::uint8_t sub_kind = 0;
    std::uint32_t entry = 0;
    std::uint64_t offset = 0;
    std::array<std::uint8_t, inline_place_bytes> text{};
    std::uint64_t length = 0;
};

// The stores a text place reaches, as a screen program's text context hands them over: each a
// place over the store's byte operations (read under the store's own borrow flag). A store the
// program does not hand over (no object) reads as an empty text, as a start past its end does.
struct TextContext {
    Place driver_names;  // 120 names of 32 bytes
    Place name_marks;    // byte n is 1: driver name n is followed by the mark text
    Place shared_text_1;
    Place shared_text_2;
    Place names_table;   // 32-byte names, 3,200 bytes
    Place names_record;  // the players' 320-byte names area
    Place slot_names;    // the saved-game slot names, 3,520 bytes
    Place text_store;    // 0x8000 bytes
    Place text_buffer;   // the game's 1,024-byte text buffer
    // Where the mark text comes from; none: the built-in English texts.
    const string_table::TextContext* texts = nullptr;
};

// The text of a place of kind 0 to 2: from its start to the end of its store, up to and with the
// first 0; empty when the start is at or past the end.
std::vector<std::uint8_t> text_of_place(const TextPlace& place, TextContext& context);

Result<DrawnText> print_text_place(const TextPlace& place, TextContext& context, bool spare,
                                   std::uint32_t slot, std::int32_t x, std::int32_t y, TextSink& sink);
// The widest line of the place's text measured from x with slot n of the target's store (the gfx
// owner's sink), whose measured copy is stored back into the slot.
Result<std::uint32_t> text_place_width(const TextPlace& place, TextContext& context, std::uint32_t slot,
                                       std::int32_t x, TextSink& sink);

// Writes the text (at most 255 bytes, a 0 appended) into the first shared text buffer and draws
// it from there with the slot of the style: 1 slot 15, 2 slot 16, 3 slot 12, 4 slot 13, any
// other slot 2.
// Used by: nothing (the text drawing table gives it "the given text through the first shared
// buffer"; no screen's steps name it).
Result<DrawnText> print_shared_text(TextContext& context, TextSink& sink, std::uint32_t style, TextBytes text,
                                    std::int32_t x, std::int32_t y);

}  // namespace zelk::gfx
