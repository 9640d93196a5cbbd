/*
 * Draws and measures text by running lay_out_text over a typeface record, with the glyphs and
 * kerning profile taken from a text sink. Functions given a graphics owner wrap it in an OwnerSink
 * and end in the same code. The layout may change the face it is given, so the slot functions work
 * on a copy: print_text_via and slot_text_width can store it back, while text_width and
 * text_width_of drop it.
 */
#include "gfx/typefaces/typefaces_draw.hpp"

#include <vector>

#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::gfx {

namespace {

// Hands the profile back to the sink when the layout is done, whatever its outcome.
class LentProfile {
  public:
    explicit LentProfile(TextSink& sink) : sink_(sink), profile(sink.kerning_profile()) {}
    ~LentProfile() { sink_.set_kerning_profile(profile); }
    // A copy would hand its own profile back as well, and the last one destroyed would win.
    LentProfile(const LentProfile&) = delete;
    LentProfile& operator=(const LentProfile&) = delete;

  private:
    TextSink& sink_;

  public:
    KerningProfile profile;
};

// Layout gets a text that surely ends in a NUL, whatever span the caller passed.
std::vector<std::uint8_t> with_end(TextBytes text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

}  // namespace

Result<DrawnText> draw_text_via(Typeface& face, TextBytes text, std::int32_t x, std::int32_t y,
                                TextSink& sink) {
    // Looked up before the profile is borrowed, so a missing glyph table leaves the sink's profile
    // alone.
    const GlyphSource source = ZELK_TRY(glyph_source(sink.glyph_store(), face.glyph_table));
    LentProfile lent(sink);
    const TextEnd end = ZELK_TRY(lay_out_text(face, text, source, x, y, sink, lent.profile));
    return DrawnText{end.x, end.y, end.stopped};
}

Result<DrawnText> print_text_via(bool spare, std::uint32_t slot, TextBytes text, std::int32_t x,
                                 std::int32_t y, TextSink& sink) {
    Typeface copy = chosen_typeface(sink.glyph_store_mut().typefaces, spare, slot);
    // A failed draw returns here, leaving the slot's record as it was.
    const DrawnText drawn = ZELK_TRY(draw_text_via(copy, text, x, y, sink));
    if (sink.keeps_typefaces()) {
        Typeface& record = chosen_typeface(sink.glyph_store_mut().typefaces, spare, slot);
        // The slot is looked up afresh after the draw and written only when its bytes differ.
        if (typeface_to_bytes(record) != typeface_to_bytes(copy)) record = copy;
    }
    return drawn;
}

Result<DrawnText> draw_text(std::uint32_t slot, TextBytes text, std::int32_t x, std::int32_t y,
                            GfxOwner& owner) {
    OwnerSink sink(owner);
    return print_text_via(false, slot, text, x, y, sink);
}

Result<DrawnText> print_text(std::uint32_t slot, TextBytes text, std::int32_t x, std::int32_t y,
                             GfxOwner& owner) {
    return draw_text(slot, text, x, y, owner);
}

Result<TextMeasure> measure_text_via(Typeface& face, TextBytes text, std::int32_t x, TextSink& sink) {
    const GlyphSource source = ZELK_TRY(glyph_source(sink.glyph_store(), face.glyph_table));
    LentProfile lent(sink);
    // Both fields carry the measuring results out of the layout, so old values must go first. The
    // caller's palette is lost, and its alignment is used as it stands.
    face.box_width = 0;
    face.palette = 0;
    const TextEnd end = ZELK_TRY(lay_out_text(face, text, source, x, face.line_step, sink, lent.profile));
    return TextMeasure{face.palette, face.box_width, end.x, end.y, end.stopped};
}

Result<TextMeasure> measure_text(Typeface& face, TextBytes text, std::int32_t x, GfxOwner& owner) {
    OwnerSink sink(owner);
    return measure_text_via(face, text, x, sink);
}

std::uint32_t text_width(TextBytes text, GfxOwner& owner) {
    Typeface face = typeface_slot(owner.glyph_store.typefaces, current_typeface_slot);
    face.alignment = align_measure;
    const auto bytes = with_end(text);
    const auto measured = measure_text(face, bytes, 0, owner);
    // Failure gives 0, so the caller sees no error; text_width_of passes it on instead.
    return measured ? measured->widest : 0;
}

Result<std::uint32_t> text_width_of(const Typeface& face, TextBytes text, TextSink& sink) {
    Typeface measuring = face;
    measuring.alignment = align_measure;
    const auto bytes = with_end(text);
    const TextMeasure measured = ZELK_TRY(measure_text_via(measuring, bytes, 0, sink));
    return measured.widest;
}

std::int32_t str_width(std::string_view utf8, GfxOwner& owner) {
    // Measuring goes byte by byte in Windows-1252, where an accented letter such as é is one byte,
    // not the two of UTF-8.
    const std::string bytes = strings::to_windows_1252(utf8);
    return static_cast<std::int32_t>(text_width(text_bytes(bytes), owner));
}

std::uint32_t slot_text_width(std::uint32_t slot, GfxOwner& owner, TextBytes text) {
    const auto bytes = with_end(text);
    Typeface face = typeface_slot(owner.glyph_store.typefaces, slot);
    OwnerSink sink(owner);
    const auto measured = measure_text_via(face, bytes, 0, sink);
    if (!measured) return 0;
    // Unlike text_width, this leaves the measured box_width and palette in the slot; a failed
    // measure has already returned 0 without touching it.
    typeface_slot(owner.glyph_store.typefaces, slot) = face;
    return measured->widest;
}

}  // namespace zelk::gfx
