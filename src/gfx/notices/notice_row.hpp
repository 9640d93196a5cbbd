// The notice row: a picture of its own that a notice's text is drawn into through the same
// text layout as the screen's texts, in the screen's pixel format. Its glyph store and kerning
// profile are the gfx owner's; glyph bytes that would fall outside the row are not written.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_layout.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"

namespace zelk::gfx {

class NoticeRow final : public TextSink {
  public:
    // pixels: rows of width x the screen's bytes a pixel, top row first. The owner of the glyphs
    // and the owner of the screen's description are usually one.
    NoticeRow(GfxOwner& glyphs, const GfxOwner& screen, std::vector<std::uint8_t> pixels, std::int32_t width,
              std::int32_t height);
    NoticeRow(GfxOwner& owner, std::vector<std::uint8_t> pixels, std::int32_t width, std::int32_t height)
        : NoticeRow(owner, owner, std::move(pixels), width, height) {}

    GlyphStore& glyph_store() override { return glyphs_.glyph_store(); }
    GlyphStore& glyph_store_mut() override { return glyphs_.glyph_store_mut(); }
    bool keeps_typefaces() const override { return true; }
    KerningProfile kerning_profile() override { return glyphs_.kerning_profile(); }
    void set_kerning_profile(const KerningProfile& profile) override { glyphs_.set_kerning_profile(profile); }
    std::int32_t clip_right() override { return width_ - 1; }
    // Blits the request's glyph into the row, clipped to it, coloured through the request's palette.
    Status draw_glyph(const GlyphRequest& request) override;

    // Copies the bytes at the offset only when they lie wholly inside the row's pixels.
    void write_bytes(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t> take_pixels() { return std::move(pixels_); }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

  private:
    OwnerSink glyphs_;
    const GfxOwner& screen_;
    std::vector<std::uint8_t> pixels_;
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace zelk::gfx
