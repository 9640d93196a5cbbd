// A drawing sink that records what the drawing steps hand it, for every test of screen drawing:
// each glyph with its place, its glyph table and the typeface it was drawn in (the slot whose
// palette it carries; 63 for the sink's own typeface, whose palette is the blended one; -1 for
// a sprite drawn in its own colours), and the texts those glyphs spell; and, for the steps that
// draw meters, each horizontal line with its place, length and colour (`LineSink`). The
// typefaces come from `make_sink_typefaces`, which gives each slot a palette and a glyph table of
// its own. The flat quads of boxes and fades are recorded beside it, in quad_sink.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/typefaces/typefaces_layout.hpp"
#include "screens/stages/meters.hpp"
#include "zelk/base/error.hpp"
#include "zelk/demo/files/glyph_records.hpp"

namespace zelk::test {

inline constexpr int sprite_face = -1;
inline constexpr int own_face = 63;

struct GlyphRecord {
    std::int32_t x = 0, y = 0;
    std::uint32_t glyph = 0;
    std::uint32_t table = 0;
    int typeface = sprite_face;
    friend bool operator==(const GlyphRecord&, const GlyphRecord&) = default;
};

// A run of text glyphs: consecutive glyphs of one typeface on one line, each at most 8 pixels
// right of the last.
struct TextRecord {
    std::string text;
    std::int32_t x = 0, y = 0;
    int typeface = 0;
    friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

// A horizontal line: its left end, its row, its length and its raw pixel colour.
struct LineRecord {
    std::int32_t x = 0, y = 0, length = 0;
    std::uint32_t colour = 0;
    friend bool operator==(const LineRecord&, const LineRecord&) = default;
};

// The lines a meter drawing hands its line drawer, in order.
struct LineSink final : screens::MeterLines {
    void hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) override {
        lines.push_back({x, y, length, colour});
    }
    std::vector<LineRecord> lines;
};

// Slots given 1 x 1 glyphs for the characters ' ' to 'z', left-aligned without kerning, each
// with a palette of one colour (slot + 1 in every channel) and a table of its own.
inline Status make_sink_typefaces(gfx::GlyphStore& store, const std::vector<std::uint32_t>& slots) {
    static gfx::ListFields list{0, 1u << 24, 64, 1u << 24};
    for (const std::uint32_t slot : slots) {
        const std::uint32_t table = ZELK_TRY(gfx::hold_glyph_table(store, list));
        const std::uint32_t palette = ZELK_TRY(gfx::hold_palette(store, list));
        std::vector<GlyphBytes> glyphs(96, short_glyph(0, 0, {{1}}));
        ZELK_TRY(gfx::write_glyph_source(store, table, 0, glyph_table(glyphs)));
        std::vector<std::uint8_t> colours(1024, 0);
        for (std::size_t i = 0; i < 256; ++i)
            for (std::size_t c = 0; c < 3; ++c) colours[4 * i + c] = static_cast<std::uint8_t>(slot + 1);
        ZELK_TRY(gfx::write_glyph_source(store, palette, 0, colours));
        gfx::Typeface& face = store.typefaces[slot];
        face = gfx::Typeface{};
        face.glyph_table = table;
        face.palette = palette;
        face.first_char = 32;
        face.last_char = 122;
        face.flags = 0;
        face.alignment = gfx::align_left;
    }
    return ok();
}

class DrawingSink final : public gfx::TextSink {
  public:
    explicit DrawingSink(gfx::GlyphStore& store) : store_(store) {}
    gfx::GlyphStore& glyph_store() override { return store_; }
    gfx::GlyphStore& glyph_store_mut() override { return store_; }
    bool keeps_typefaces() const override { return true; }
    gfx::KerningProfile kerning_profile() override { return profile_; }
    void set_kerning_profile(const gfx::KerningProfile& profile) override { profile_ = profile; }
    std::int32_t clip_right() override { return 799; }
    Status draw_glyph(const gfx::GlyphRequest& request) override {
        if (refuse_at && glyphs.size() == *refuse_at) return Error::bad_input("the sink is full");
        glyphs.push_back({request.x, request.y, request.glyph, request.glyph_table, typeface_of(request)});
        clips.push_back(request.clip_right);
        return ok();
    }

    // The sprites drawn (glyphs in their own colours), in order.
    std::vector<GlyphRecord> sprites() const {
        std::vector<GlyphRecord> out;
        for (const GlyphRecord& g : glyphs)
            if (g.typeface == sprite_face) out.push_back(g);
        return out;
    }
    // The texts drawn, in order.
    std::vector<TextRecord> texts() const {
        std::vector<TextRecord> out;
        const GlyphRecord* last = nullptr;
        for (const GlyphRecord& g : glyphs) {
            if (g.typeface == sprite_face) {
                last = nullptr;
                continue;
            }
            const char c = static_cast<char>(32 + g.glyph);
            if (last && last->typeface == g.typeface && last->y == g.y && g.x > last->x && g.x <= last->x + 8) {
                out.back().text.push_back(c);
            } else {
                out.push_back({std::string(1, c), g.x, g.y, g.typeface});
            }
            last = &g;
        }
        return out;
    }

    std::vector<GlyphRecord> glyphs;
    // The right clip edge each glyph of `glyphs` was drawn with.
    std::vector<std::int32_t> clips;
    std::optional<std::size_t> refuse_at;

  private:
    int typeface_of(const gfx::GlyphRequest& request) const {
        if (request.mode == 0) return sprite_face;
        if (request.palette == gfx::blended_palette_address) return own_face;
        for (std::size_t slot = 0; slot < gfx::typeface_slots; ++slot)
            if (store_.typefaces[slot].palette == request.palette && request.palette != 0) return static_cast<int>(slot);
        return sprite_face - 1;
    }
    gfx::GlyphStore& store_;
    gfx::KerningProfile profile_{};
};

}  // namespace zelk::test
