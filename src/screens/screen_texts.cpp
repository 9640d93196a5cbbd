/*
 * Puts texts into a 256-byte shared buffer and has them drawn from there. The put functions meet
 * in put_and_draw, which checks the length, writes the text with its NUL and then calls the
 * printer; they differ in how the typeface is chosen. set_caption_text only fills the buffer. Each
 * write starts at offset 0, so the buffer holds just the latest text and must be drawn before the
 * next one is put.
 */
#include "screens/screen_texts.hpp"

#include <array>
#include <utility>

#include "strings/language_text.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::plain_buffer {
namespace {

struct StyleRow {
    std::array<std::pair<std::uint32_t, std::uint32_t>, 7> map;  // style -> typeface; {0, 0} ends early
    // Bounds the search in `map`. The unused places are {0, 0}, and 0 is a real style in some
    // rows, so without the count a style 0 would match the padding and get typeface 0.
    std::size_t count;
    std::uint32_t otherwise;
    bool fixed_pitch;
};

// One row for each TextStyle in the order of the enum, whose value is the index: a new letter
// needs its row at the same place.
constexpr StyleRow style_rows[] = {
    {{{{1, 15}, {2, 16}, {3, 12}, {4, 13}}}, 4, 2, false},
    {{{{1, 16}, {2, 14}, {3, 12}, {4, 13}, {5, 11}, {6, 48}}}, 6, 15, false},
    {{{{1, 15}, {2, 13}, {3, 12}}}, 3, 16, false},
    {{{{3, 15}, {4, 14}, {5, 13}, {6, 12}}}, 4, 16, false},
    {{{{0, 15}, {1, 14}}}, 2, 16, false},
    {{{{1, 15}, {2, 17}, {3, 14}, {4, 2}, {5, 1}, {6, 48}}}, 6, 16, false},
    {{{{2, 12}}}, 1, 15, false},
    {{{{0, 15}, {1, 18}}}, 2, 16, false},
    {{{{5, 13}, {6, 12}, {7, 11}}}, 3, 14, true},
};

}  // namespace

// Family B with style 5 gives typeface 11; family H with style 2 is not in its map and falls back
// to 16.
std::uint32_t style_typeface(TextStyle family, std::uint32_t style) {
    const StyleRow& row = style_rows[static_cast<std::size_t>(family)];
    for (std::size_t k = 0; k < row.count; ++k)
        if (row.map[k].first == style) return row.map[k].second;
    return row.otherwise;
}

Status set_caption_text(const string_table::TextContext& context, strings::TextId id, SharedText& buffer) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(context, text, id));
    // Leaves room for the NUL: 255 bytes still fit, and a longer text is refused before the buffer
    // is touched.
    if (text.size() >= 256) return Error::bad_input("a text longer than its place");
    text.push_back('\0');
    return buffer.write_at(0, text, "a caption");
}

namespace {
Result<std::int32_t> put_and_draw(TextPrinter& printer, SharedText& buffer, std::uint32_t typeface, bool fixed_pitch,
                                  std::string_view text, std::int32_t x, std::int32_t y) {
    if (text.size() >= 256) return Error::bad_input("a text past its buffer");
    ZELK_TRY(check_256(0, text.size() + 1, "a shared text buffer"));
    std::string with_end(text);
    with_end.push_back('\0');
    // The printer reads the buffer, not `text`, so this write has to come before the draw.
    ZELK_TRY(buffer.write_at(0, with_end, "a shared text buffer"));
    return printer.draw(buffer, typeface, fixed_pitch, x, y);
}
}  // namespace

Result<std::int32_t> put_styled_text(TextPrinter& printer, SharedText& buffer, TextStyle family, std::uint32_t style,
                                     std::string_view text, std::int32_t x, std::int32_t y) {
    const StyleRow& row = style_rows[static_cast<std::size_t>(family)];
    return put_and_draw(printer, buffer, style_typeface(family, style), row.fixed_pitch, text, x, y);
}

Result<std::int32_t> put_plain_text(TextPrinter& printer, SharedText& buffer, std::uint32_t typeface,
                                    std::string_view text, std::int32_t x, std::int32_t y) {
    return put_and_draw(printer, buffer, typeface, false, text, x, y);
}

Status draw_saved_games_heads(const string_table::TextContext& context, TextPrinter& printer, SharedText& buffer) {
    struct Head {
        strings::TextId id;
        std::int32_t x;
    };
    constexpr Head heads[] = {{1253, 143}, {1254, 464}, {1255, 625}};
    for (const Head& head : heads) {
        // A fresh string for each head, since push_id_text appends to what it is given.
        std::string text;
        ZELK_TRY(string_table::push_id_text(context, text, head.id));
        ZELK_TRY(put_plain_text(printer, buffer, 15, text, head.x, 378));
    }
    for (std::int32_t n = 1; n <= 4; ++n) {
        // Style 2 of family H comes out as typeface 16, and the rows fall at y 403, 428, 453 and
        // 478. After a full run the buffer holds "4".
        ZELK_TRY(put_styled_text(printer, buffer, TextStyle::H, 2, std::to_string(n), 143, 378 + 25 * n));
    }
    return ok();
}

std::string fps_text(strings::LanguageOwner* language, std::uint32_t n) {
    constexpr strings::TextId frames_a_second = 8395;
    return strings::format::number_text(n, 0, 0) + " " + language::added_text_of(language, frames_a_second);
}

}  // namespace zelk::plain_buffer
