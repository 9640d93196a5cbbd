/*
 * Carries the marks' path texts to the picture loader and wraps the lock on a pool texture. A load
 * passes its request through fields of the shared owner, which are put back before the result is
 * looked at. A locked texture is written pixel by pixel through the store's lock record and
 * unlocked once, by release or by the destructor, whichever comes first.
 */
#include "effects/marks_pictures.hpp"

#include <algorithm>
#include <utility>

#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/fonts/glyph_builder.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/platform/pool/surface_pixel.hpp"

namespace zelk::effects {

// The zero byte is not part of the result; a buffer filled to its end without one is refused.
Result<std::string> MarksPathText::read(std::string_view) const {
    const auto end = std::find(buffer_.begin(), buffer_.end(), '\0');
    if (end == buffer_.end()) return Error::bad_input(std::string(plain_buffer::text_with_no_end));
    return std::string(buffer_.begin(), end);
}

// The range is checked before copying, so a refused write leaves the buffer as it was. No zero
// byte is added: the bytes must bring their own or leave an earlier one standing.
Status MarksPathText::write(std::size_t offset, std::string_view bytes, std::string_view label) {
    if (!writable_) return gfx::refuse_own_text_write();
    ZELK_TRY(plain_buffer::check_range(buffer_.size(), offset, bytes.size(), label));
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(offset));
    return ok();
}

Result<bool> load_marks_picture(gfx::PathSource& path, gfx::GfxOwner& draw,
                                std::uint32_t width, std::uint32_t height) {
    const std::uint32_t was_width = draw.room_width, was_height = draw.room_height;
    const std::int32_t was_mode = draw.pitch_code;
    draw.room_width = width;
    draw.room_height = height;
    draw.pitch_code = -2;
    const Result<gfx::LoadResult> loaded = gfx::load_picture(path, draw);
    draw.room_width = was_width;
    draw.room_height = was_height;
    draw.pitch_code = was_mode;
    if (!loaded.ok()) return loaded.error();
    // A load that ends without an error but not as Loaded gives false, so callers must tell false
    // from an error.
    return *loaded == gfx::LoadResult::Loaded;
}

Result<LockedTexture> LockedTexture::lock(gfx::GfxOwner& store, std::uint32_t texture) {
    const bool locked = ZELK_TRY(draw_calls::texture_store::lock_texture(store, texture));
    if (!locked) return Error::bad_input("a marks texture without its picture");
    return LockedTexture(store, texture);
}

// The source is left with a null store, so its destructor does not unlock the texture a second
// time.
LockedTexture::LockedTexture(LockedTexture&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), texture_(other.texture_) {}

LockedTexture::~LockedTexture() {
    if (store_) draw_calls::texture_store::unlock_texture(*store_, texture_);
}

// Read through the store, so neither size may be asked for after release or a move.
std::uint32_t LockedTexture::width() const { return store_->surface.lock.width; }
std::uint32_t LockedTexture::height() const { return store_->surface.lock.height; }

Status LockedTexture::write_pixel(std::uint32_t texel, std::int32_t x, std::int32_t y) {
    gfx::GfxOwner& store = *store_;
    // A locked texture names a texture kind's layout, never the screen's.
    const auto layout_of = [&store](std::uint32_t handle) {
        return gfx::layout_of_handle(store, gfx::PixelLayout{}, handle);
    };
    std::uint32_t remainder = 0;
    ZELK_TRY(pool::write_surface_pixel(texel, x, y, store.surface.lock, remainder, layout_of));
    return ok();
}

Status LockedTexture::release(std::uint32_t wanted_index, std::span<std::int32_t> wanted) {
    // Emptied first, so the destructor finds nothing left to unlock.
    gfx::GfxOwner& store = *std::exchange(store_, nullptr);
    if (texture_ >= gfx::texture_record_count) return Error::bad_input(std::string(texture_past_pool));
    // Unlocked before the slot is checked: a slot past the table is refused with the texture
    // already unlocked and nothing marked.
    draw_calls::texture_store::unlock_texture(store, texture_);
    if (wanted_index > 0x3FF || wanted_index >= wanted.size()) return Error::bad_input(std::string(texture_slot_past));
    wanted[wanted_index] = -1;
    return ok();
}

}  // namespace zelk::effects
