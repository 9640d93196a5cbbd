/*
 * Connects the gfx typefaces and drawing targets to the shared text layout. The face, the font's
 * bytes and the text are converted to the layout's own types, the layout walks them, and an
 * adapter passes each glyph to the sink. Afterwards the kerning profile and the two counting
 * members are copied back, whether or not the layout succeeded.
 */
#include "gfx/typefaces/typefaces_layout.hpp"

#include "zelk/base/memory/place.hpp"

namespace zelk::gfx {

namespace {

// The text being laid out, seen through byte operations so the shared layout can walk it.
struct LaidOutText {
    std::span<const std::uint8_t> bytes;
};

// The text is read-only, so a write ends the program. The read does not check its position;
// whoever walks the text must compare it with the length first.
constexpr ByteOps text_bytes_ops{
    [](const void* o) -> std::size_t { return static_cast<const LaidOutText*>(o)->bytes.size(); },
    [](const void*) -> std::size_t { return 0; },
    [](void* o, std::size_t p) -> std::uint8_t { return static_cast<LaidOutText*>(o)->bytes[p]; },
    [](void*, std::size_t, std::uint8_t) { panic("a text being laid out written to"); },
};

// Hands the layout's glyphs on to the drawing target.
class SinkAdapter final : public text::GlyphSink {
  public:
    explicit SinkAdapter(TextSink& sink) : sink_(sink) {}
    std::uint32_t current_value() override { return static_cast<std::uint32_t>(sink_.clip_right()); }
    // The seven values arrive in the member order of GlyphRequest: mode, palette, glyph, x, y,
    // glyph table, right clip edge. Changing either order mixes them up without a compile error.
    Status glyph(const std::array<std::int32_t, 7>& r) override {
        return sink_.draw_glyph({static_cast<std::uint32_t>(r[0]), static_cast<std::uint32_t>(r[1]),
                                 static_cast<std::uint32_t>(r[2]), r[3], r[4],
                                 static_cast<std::uint32_t>(r[5]), r[6]});
    }

  private:
    TextSink& sink_;
};

// Filled by position, so the order must match the layout's type. Palette and box width become its
// line_count and area_width, which measure mode counts in.
text::Typeface layout_face(const Typeface& f) {
    return {f.first_char,
            f.last_char,
            f.alignment,
            f.flags,
            f.spacing,
            f.line_step,
            f.top_offset,
            f.wide_spacing,
            static_cast<std::int32_t>(f.palette),
            f.glyph_table,
            static_cast<std::int32_t>(f.box_width)};
}

text::GlyphSource layout_source(const GlyphSource& source) {
    text::GlyphSource out;
    out.kind = text::GlyphSource::Kind::Held;
    out.held = source.bytes;
    // The layout's base has 32 bits. An offset of 0x100000000 would be cut to 0 and read the wrong
    // bytes, so larger offsets are capped and lose their bytes below.
    out.base = source.offset <= UINT32_MAX ? static_cast<std::uint32_t>(source.offset) : UINT32_MAX;
    if (source.offset > UINT32_MAX) out.held = nullptr;  // nothing can be read there
    return out;
}

}  // namespace

Result<TextEnd> lay_out_text(Typeface& face, std::span<const std::uint8_t> text, const GlyphSource& source,
                             std::int32_t x, std::int32_t y, TextSink& sink, KerningProfile& profile) {
    LaidOutText bytes{text};
    const Place place{&bytes, &text_bytes_ops, 0};
    text::Typeface walked = layout_face(face);
    SinkAdapter adapter(sink);
    adapter.profile = profile;
    // The result is kept rather than tried here, so that the lines below also run after a failure.
    auto end = text::lay_out_game_text(walked, place, layout_source(source), x, y, adapter);
    profile = adapter.profile;
    // Only measure mode changes the face; what it counted stays even when the layout fails.
    face.palette = static_cast<std::uint32_t>(walked.line_count);
    face.box_width = static_cast<std::uint32_t>(walked.area_width);
    return end;
}

}  // namespace zelk::gfx
