#include "gfx/typefaces/typefaces_owner_sink.hpp"

#include "gfx/draw2d/draw_glyph.hpp"

namespace zelk::gfx {

KerningProfile OwnerSink::kerning_profile() {
    std::lock_guard guard(owner_.kerning_lock);
    return owner_.kerning;
}

void OwnerSink::set_kerning_profile(const KerningProfile& profile) {
    std::lock_guard guard(owner_.kerning_lock);
    owner_.kerning = profile;
}

Status OwnerSink::draw_glyph(const GlyphRequest& request) {
    return draw2d::draw_glyph(request.glyph, request.glyph_table, request.x, request.y, request.mode,
                              request.palette, owner_);
}

}  // namespace zelk::gfx
