// The gfx owner as the target of text layout: its glyph store, its kerning profile behind the
// owner's kerning lock, its clip rectangle, and glyphs drawn onto whatever its surface lock
// names (the picture buffer or locked pixels) by the 2D layer.
#pragma once

#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_layout.hpp"

namespace zelk::gfx {

class OwnerSink final : public TextSink {
  public:
    explicit OwnerSink(GfxOwner& owner) : owner_(owner) {}
    GlyphStore& glyph_store() override { return owner_.glyph_store; }
    GlyphStore& glyph_store_mut() override { return owner_.glyph_store; }
    bool keeps_typefaces() const override { return true; }
    KerningProfile kerning_profile() override;
    void set_kerning_profile(const KerningProfile& profile) override;
    std::int32_t clip_right() override { return owner_.surface.clip.right; }
    // The 2D layer's glyph drawing, with the request's mode as the palette flag.
    Status draw_glyph(const GlyphRequest& request) override;
    GfxOwner& owner() { return owner_; }

  private:
    GfxOwner& owner_;
};

}  // namespace zelk::gfx
