// Locking a system texture for writing, making a level picture ready, and releasing every texture.
#include <algorithm>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/handles/render_steps.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "logfile/game_log.hpp"

namespace zelk::draw_calls::texture_store {
namespace {

// Whether the calling thread's noted drawing refers to that picture.
bool noted_with(std::uint32_t slot, std::uint32_t generation) {
    // The recorder belongs to the calling thread, so drawing noted by other threads is not seen.
    // Without a recorder nothing is noted and the answer is false.
    const DrawRecorder* recorder = fans::thread_recorder();
    if (recorder == nullptr) return false;
    return std::any_of(recorder->drawing.textures.begin(), recorder->drawing.textures.end(),
                       [&](const TextureItem& item) { return item.texture_id == slot && item.generation == generation; });
}

}  // namespace

MirrorHold& mirror_hold() {
    static MirrorHold hold;
    return hold;
}

// Flushes before it reports the change, so that noted drawing is made with the pixels as they were
// before the coming write. It fills the result only when it returns true.
bool prepare_level(std::uint32_t c, gfx::TextureLockResult& out) {
    if (c == 0) return false;
    const std::uint32_t slot = c - 1;
    if (const auto held = slot_entry(slot)) {
        // Drawing is forced out only when this very picture is in it; locking a texture nobody has
        // drawn with costs no flush.
        if (noted_with(slot, held->generation)) fans::draw_noted_frame();
        handles::render_steps().note_texture_changed(slot, held->generation, false);
    } else {
        fans::draw_noted_frame();
    }
    MirrorHold& mirror = mirror_hold();
    // Writing any level of the held texture ends the hold, as the card's picture no longer stands
    // for it. Dividing by nine gives the texture's index: slot 92 belongs to texture 10. Slots
    // from slots_a_pool up lie in the other pool and are not compared.
    if (slot < slots_a_pool && static_cast<std::int32_t>(slot / 9) == mirror.texture) mirror = {};
    // Looked up again because slot_entry releases the store lock on return, and drawing may have
    // run since the first look.
    const auto held = slot_entry(slot);
    if (!held) return false;
    out = {held->row_bytes, slot + 2};
    return true;
}

// The checks go from range to level word to lock state, and the texture is marked locked only once
// its level is ready. The surface lock is then filled so that later drawing code writes straight
// into this level.
Result<bool> lock_texture_level(gfx::GfxOwner& frame, std::uint32_t n, std::uint32_t level) {
    if (n >= gfx::texture_record_count) return Error::bad_input("a texture past the pool");
    if (level >= gfx::texture_level_surfaces) return gfx::game_error(lock_failed_code);
    gfx::PoolTexture& texture = frame.textures.system.textures[n];
    // A missing level is no error. It gives false for an unlocked texture and true when the
    // texture is already locked, for instance through another level.
    if (texture.levels[level] == 0) return texture.locked != 0;
    if (texture.locked == 1) return gfx::game_error(texture_locked_code);
    gfx::TextureLockResult pair;
    if (!prepare_level(texture.levels[level], pair)) return gfx::game_error(lock_failed_code);
    texture.locked = 1;
    const std::uint32_t format = texture.format - gfx::texture_kind_base;
    if (texture.format < gfx::texture_kind_base || format > 4)
        return Error::bad_input("a texture's kind that names no description");
    const std::uint32_t bytes = frame.surface.texture_layouts[format].bytes_per_pixel;
    // Same halving as in allocate_texture, so the size matches the picture made for this level.
    const std::uint32_t width = std::max<std::uint32_t>(texture.width >> level, 1);
    const std::uint32_t height = std::max<std::uint32_t>(texture.height >> level, 1);
    gfx::SurfaceLock& lock = frame.surface.lock;
    lock.width = width;
    lock.height = height;
    lock.bits = bytes * 8;
    lock.bytes_per_pixel = bytes;
    lock.pitch = width * bytes;
    lock.pitch_dwords = lock.pitch / 4;
    lock.pixel_handle = gfx::texture_layout_handle | format;
    lock.stride = pair.stride;
    lock.pixels_handle = pair.pixels_handle;
    // The bytes between the end of one row and the start of the next. allocate_texture packs its
    // rows, so a 256-wide level has a stride and a pitch of 1024 and a gap of 0.
    lock.row_end_gap = pair.stride - lock.pitch;
    lock.picture_buffer_flag = 0;
    // Comes after the new size is in the lock record, which is part of the surface handed over
    // here.
    gfx::clip_to_whole_surface(frame.surface);
    return true;
}

Result<bool> lock_texture(gfx::GfxOwner& frame, std::uint32_t n) {
    return lock_texture_level(frame, n, 0);
}

// An index past the pool is ignored, and unlocking a texture that is not locked changes nothing.
void unlock_texture(gfx::GfxOwner& frame, std::uint32_t n) {
    if (n < gfx::texture_record_count) frame.textures.system.textures[n].locked = 0;
}

void release_all_textures(gfx::GfxOwner& frame) {
    // Has to come first: the releases below drop the pictures that noted drawing refers to.
    fans::draw_noted_frame();
    logfile::write_line("SVM: Release all textures", true, 1);
    release_pool(frame, gfx::TexturePoolId::Card);
    release_pool(frame, gfx::TexturePoolId::System);
    // The hold names a system texture by index, and that index can go to another texture once the
    // pool is refilled.
    mirror_hold() = {};
}

}  // namespace zelk::draw_calls::texture_store
