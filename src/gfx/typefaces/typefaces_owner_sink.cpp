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
    // The request's right clip edge holds for this glyph (a bar cut at its fill end); the
    // surface's own is put back after it.
    const std::int32_t kept = owner_.surface.clip.right;
    owner_.surface.clip.right = request.clip_right;
    const Status drawn = draw2d::draw_glyph(request.glyph, request.glyph_table, request.x, request.y, request.mode,
                                            request.palette, owner_);
    owner_.surface.clip.right = kept;
    return drawn;
}

}  // namespace zelk::gfx
