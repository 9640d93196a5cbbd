// A text sink that records the glyphs it is asked to draw and can be told to refuse one.
#pragma once

#include <optional>
#include <vector>

#include "gfx/typefaces/typefaces_layout.hpp"

namespace zelk::test {

// The glyph store is held by reference and must outlive the sink. Glyph requests pile up until a
// test clears them, while lent and returned count how often the kerning profile is taken and given
// back.
class RecordingSink final : public gfx::TextSink {
  public:
    // With keeps false, a measured typeface stays in the caller's copy and the slot is unchanged.
    explicit RecordingSink(gfx::GlyphStore& store, bool keeps = true) : store_(store), keeps_(keeps) {}
    gfx::GlyphStore& glyph_store() override { return store_; }
    gfx::GlyphStore& glyph_store_mut() override { return store_; }
    bool keeps_typefaces() const override { return keeps_; }
    gfx::KerningProfile kerning_profile() override {
        ++lent;
        return profile;
    }
    void set_kerning_profile(const gfx::KerningProfile& p) override {
        ++returned;
        profile = p;
    }
    std::int32_t clip_right() override { return 99; }
    Status draw_glyph(const gfx::GlyphRequest& request) override {
        // The limit is compared with the glyphs recorded so far: 3 lets three through and refuses
        // the fourth. A refused glyph is not recorded, so later ones are refused too until the
        // list is cleared.
        if (refuse_at && glyphs.size() == *refuse_at) return Error::bad_input("the row is full");
        glyphs.push_back(request);
        return ok();
    }

    std::vector<gfx::GlyphRequest> glyphs;
    std::optional<std::size_t> refuse_at;
    gfx::KerningProfile profile{};
    int lent = 0, returned = 0;

  private:
    gfx::GlyphStore& store_;
    bool keeps_;
};

}  // namespace zelk::test
