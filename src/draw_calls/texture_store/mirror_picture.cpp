/*
 * Puts the picture just drawn on the screen into a system texture, by the cheapest way the backend
 * offers. It first asks the backend to keep the picture on the card, which needs matching textures
 * and plain 32-bit layouts; then it asks for a frame already scaled to the texture; failing both,
 * it has the frame finished and samples the screen's own pixels. Noted drawing must go out before
 * all this, or the copy would lack it. The shared mirror hold records the card case, and
 * prepare_level clears it when the held texture is written.
 */
#include "draw_calls/texture_store/mirror_picture.hpp"

#include <array>
#include <cstring>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::draw_calls::texture_store {
namespace {

constexpr std::uint32_t pool_size = gfx::texture_record_count;

// The handle is compared with the base as well as the offset, because the unsigned subtraction
// wraps for a handle below the base.
const gfx::TextureLayout& format_of(const gfx::GfxOwner& frame, std::uint32_t format) {
    const std::uint32_t n = format - gfx::texture_kind_base;
    if (format < gfx::texture_kind_base || n >= gfx::texture_kind_count)
        fatal::refuse("a texture format", "a texture format's handle that names none");
    return frame.surface.texture_layouts[n];
}

bool usable(const gfx::PoolTexture& t) {
    return t.width != 0 && t.height != 0 && t.format != 0;
}

// The screen, S and V all 32-bit with red, green and blue in their usual places, V with alpha.
bool hold_possible(const gfx::GfxOwner& frame, std::uint32_t surface, std::uint32_t video, const MirrorScreen& screen) {
    // Both indices are checked before either is used on the texture array; a place of 320 or more
    // stands for no texture.
    if (surface >= pool_size || video >= pool_size) return false;
    const gfx::PoolTexture& s = frame.textures.system.textures[surface];
    const gfx::PoolTexture& v = frame.textures.system.textures[video];
    // V must match S in size exactly; since S has no zero side, V then has none either.
    if (!usable(s) || v.width != s.width || v.height != s.height || v.format == 0) return false;
    if (screen.layout >= 0 || screen.red != 0xFF0000 || screen.green != 0xFF00 || screen.blue != 0xFF) return false;
    const gfx::TextureLayout& sf = format_of(frame, s.format);
    const gfx::TextureLayout& vf = format_of(frame, v.format);
    // The masks run from the low byte up, so masks[0] lies where the screen keeps blue and
    // masks[2] where it keeps red.
    const auto plain_masks = [](const gfx::TextureLayout& f) {
        return f.layout.masks[0] == 0xFF && f.layout.masks[1] == 0xFF00 && f.layout.masks[2] == 0xFF0000;
    };
    // S has to be a 32-bit layout with a negative form. V is tested by its masks alone, alpha in
    // the top byte included.
    return sf.bytes_per_pixel == 4 && plain_masks(sf) && sf.layout.form < 0 && plain_masks(vf) &&
           vf.layout.masks[3] == 0xFF000000;
}

// Every texel (x, y) of S from source row y * H / h and column x * W / w of the screen, or from
// the backend's scaled frame; the colour bits kept and S's alpha bits set.
void copy_texels(gfx::GfxOwner& frame, std::uint32_t surface, const MirrorScreen& screen,
                 const std::optional<std::vector<std::uint32_t>>& scaled) {
    const gfx::PoolTexture& s = frame.textures.system.textures[surface];
    const std::uint32_t alpha = format_of(frame, s.format).layout.masks[3];
    // Looked up again, as finishing the frame may have run since the caller's check. The shared
    // pointer keeps the screen's pixels alive during the copy.
    const gfx::SharedPixels shown = gfx::find_locked_pixels(frame.surface.screen_handle);
    if (!shown) return;
    const std::uint32_t pitch = frame.surface.screen_stride;
    const std::uint32_t w = s.width, h = s.height;
    // The whole copy runs inside one call, under the store lock. If the slot holds no picture the
    // callback is not run and S stays as it was.
    write_level_picture(slot_number(gfx::TexturePoolId::System, surface, 0), [&](gfx::LockedPixels& picture,
                                                                                  std::uint32_t row_bytes) {
        std::vector<std::uint8_t> row(std::size_t{pitch});
        for (std::uint32_t y = 0; y < h; ++y) {
            if (!scaled) {
                const std::uint64_t from = std::uint64_t{y} * screen.height / h;
                const Result<std::vector<std::uint8_t>> read =
                    pool::read_lent_bytes(*shown, static_cast<std::uint32_t>(from * pitch), pitch, "the screen's row");
                if (!read.ok()) fatal::refuse("the screen's row", read.error().text);
                row = read.value();
            }
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint32_t word = 0;
                if (scaled) {
                    // The scaled frame is packed, w words to a row, without the stride of the
                    // screen. A frame of the wrong size stops the program here instead of being
                    // read past its end.
                    const std::size_t at = std::size_t{y} * w + x;
                    if (at >= scaled->size()) panic("a mirror texel past the scaled frame");
                    word = (*scaled)[at];
                } else {
                    // On a 640-wide screen and a 256-wide texture, x = 100 takes column 250, which
                    // is bytes 1000 to 1003 of the row.
                    const std::uint64_t column = std::uint64_t{x} * screen.width / w;
                    if (column * 4 + 4 > row.size()) panic("a mirror texel past the screen's row");
                    std::memcpy(&word, row.data() + column * 4, 4);
                }
                // The source's top byte is dropped and S's alpha bits are all set: with a mask of
                // 0xFF000000, 0x00123456 becomes 0xFF123456.
                const std::uint32_t texel = (word & 0xFFFFFF) | alpha;
                const std::uint64_t at = std::uint64_t{y} * row_bytes + std::uint64_t{x} * 4;
                // A texel that does not fit whole in the picture is skipped, so a short picture
                // gets the part that fits.
                if (at + 4 > picture.length) continue;
                std::array<std::uint8_t, 4> bytes{};
                std::memcpy(bytes.data(), &texel, 4);
                (void)pool::write_lent_bytes(picture, static_cast<std::uint32_t>(at), bytes, "the texture's texel");
            }
        }
    });
}

}  // namespace

MirrorOutcome copy_mirror_picture(gfx::GfxOwner& frame, std::uint32_t surface, std::uint32_t video,
                                  const MirrorScreen& screen, const MirrorBackend& backend) {
    fans::draw_noted_frame();
    // Leaves before the hold is touched, so a skipped step keeps the earlier hold.
    if (!gfx::find_locked_pixels(frame.surface.screen_handle)) return MirrorOutcome::Skipped;
    const bool s_usable = surface < pool_size && usable(frame.textures.system.textures[surface]);
    MirrorHold& hold = mirror_hold();
    if (!hold_possible(frame, surface, video, screen)) {
        // Only the flag is cleared; the texture number stays from the last time a hold was
        // possible.
        hold.kept = false;
    } else {
        hold.texture = static_cast<std::int32_t>(video);
        // Cleared before the backend is asked, so without a frame in flight or without
        // keep_on_card the copy below is made.
        hold.kept = false;
        if (backend.frame_in_flight && backend.keep_on_card) {
            const gfx::PoolTexture& s = frame.textures.system.textures[surface];
            hold.kept = backend.keep_on_card(s.width, s.height);
        }
        // S's own pixels are not written in this case; the picture exists on the card alone.
        if (hold.kept) return MirrorOutcome::KeptOnCard;
    }
    std::optional<std::vector<std::uint32_t>> scaled;
    if (s_usable && backend.frame_in_flight && backend.scaled_frame) {
        const gfx::PoolTexture& s = frame.textures.system.textures[surface];
        scaled = backend.scaled_frame(s.width, s.height);
    }
    // Needed only when no scaled frame came back, because copy_texels then reads the screen's
    // pixels and the frame has to be in them first. It runs even when S cannot be used, before the
    // step is skipped.
    if (!scaled && backend.frame_in_flight && backend.finish_frame) backend.finish_frame();
    if (!s_usable) return MirrorOutcome::Skipped;
    copy_texels(frame, surface, screen, scaled);
    return scaled ? MirrorOutcome::CopiedFromBackend : MirrorOutcome::CopiedFromScreen;
}

}  // namespace zelk::draw_calls::texture_store
