/*
 * Keeps the pixels of texture levels in one map for the whole program, while sizes, formats and
 * level handles stay in the owner's records. Making a texture drops the record's old levels and
 * registers new ones; locking marks a level as taken and reports its pixels handle and stride, and
 * unlocking clears the mark. One mutex guards the map, the handle counter and the marks, but only
 * during a call: between lock and unlock the mark alone keeps a second lock out.
 */
#include "draw_calls/texture_store.hpp"

#include <map>
#include <mutex>

#include "gfx/fonts/glyph_record.hpp"
#include "gfx/screen/screen_services.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::draw_calls::texture_store {
namespace {

// A level has two numbers: the map's key, worked out from texture and level, and pixels_handle, a
// running number under which the pixels are registered.
struct LevelSurface {
    gfx::SharedPixels pixels;
    std::uint32_t pixels_handle = 0;
    std::uint32_t width = 0, height = 0, stride = 0;
    bool locked = false;
};

struct Store {
    std::mutex lock;
    std::map<std::uint32_t, LevelSurface> levels;  // by level surface handle
    std::uint32_t next_pixels_handle = 2;
};

Store& store() {
    static Store s;
    return s;
}

// The 1 added keeps 0 free to mean no level. Handles stay distinct only while level is below
// texture_level_surfaces.
constexpr std::uint32_t level_handle(std::uint32_t n, std::uint32_t level) {
    return n * gfx::texture_level_surfaces + level + 1;
}

// A format below the base wraps to a large kind, which the first test refuses. The kind is written
// even when the answer is false.
bool kind_of(std::uint32_t format, std::uint32_t& kind) {
    kind = format - gfx::texture_kind_base;
    return format >= gfx::texture_kind_base && kind < gfx::texture_kind_count;
}

// The caller must hold the store's mutex. Unused levels hold 0, which level_handle does not give
// for a texture of the pool, so they are passed over.
void drop_texture(Store& s, const gfx::TextureRecord& record) {
    for (const std::uint32_t handle : record.levels) {
        auto found = s.levels.find(handle);
        if (found == s.levels.end()) continue;
        // Done before the erase, as the entry is where the pixels handle is kept.
        gfx::register_locked_pixels(found->second.pixels_handle, nullptr);
        s.levels.erase(found);
    }
}

}  // namespace

// The checks all come before the first change, so a refused call leaves the old texture whole.
Status make_texture(gfx::GfxOwner& owner, std::uint32_t n, std::uint32_t width, std::uint32_t height,
                    std::uint32_t kind, std::uint32_t level_count, std::uint32_t mask_mark) {
    if (n >= gfx::texture_record_count) return Error::bad_input("a texture past the pool");
    if (kind >= gfx::texture_kind_count)
        return Error::bad_input("a texture's kind that names no description");
    if (level_count > gfx::texture_level_surfaces || width == 0 || height == 0 || width > 4096 ||
        height > 4096) {
        return Error::bad_input("a texture the store cannot make");
    }
    const std::uint32_t bytes = owner.surface.texture_layouts[kind].bytes_per_pixel;
    if (bytes != 2 && bytes != 4) return Error::bad_input("a texture's kind that names no description");
    Store& s = store();
    std::lock_guard guard(s.lock);
    gfx::TextureRecord& record = owner.textures.records[n];
    // Has to precede the new record, which overwrites the list of handles that leads to the old
    // levels.
    drop_texture(s, record);
    record = {width, height, gfx::texture_kind_base | kind, level_count, {}, mask_mark, 1};
    // A level count of 0 still makes one level, though the record keeps the 0.
    for (std::uint32_t level = 0; level < std::max<std::uint32_t>(level_count, 1); ++level) {
        LevelSurface surface;
        // For a 64 by 16 texture level 5 is 2 by 1: 16 shifted by 5 is 0 and is raised to 1.
        surface.width = std::max<std::uint32_t>(width >> level, 1);
        surface.height = std::max<std::uint32_t>(height >> level, 1);
        surface.stride = surface.width * bytes;
        surface.pixels = std::make_shared<gfx::LockedPixels>(
            pool::zero_pool_bytes(std::size_t{surface.stride} * surface.height, surface.stride, false));
        surface.pixels_handle = s.next_pixels_handle++;
        gfx::register_locked_pixels(surface.pixels_handle, surface.pixels);
        const std::uint32_t handle = level_handle(n, level);
        record.levels[level] = handle;
        s.levels[handle] = std::move(surface);
    }
    return ok();
}

Status lock_texture(gfx::GfxOwner& owner, std::uint32_t n, std::uint32_t level) {
    if (n >= gfx::texture_record_count) return Error::bad_input("a texture past the pool");
    const gfx::TextureRecord& record = owner.textures.records[n];
    std::uint32_t kind = 0;
    if (!kind_of(record.format, kind)) return Error::bad_input("a texture's kind that names no description");
    Store& s = store();
    std::lock_guard guard(s.lock);
    if (level >= gfx::texture_level_surfaces) return gfx::game_error(lock_failed_code);
    auto found = s.levels.find(record.levels[level]);
    if (found == s.levels.end() || record.levels[level] == 0) return gfx::game_error(lock_failed_code);
    LevelSurface& surface = found->second;
    if (surface.locked) return gfx::game_error(texture_locked_code);
    surface.locked = true;
    const std::uint32_t bytes = owner.surface.texture_layouts[kind].bytes_per_pixel;
    // The owner has one surface lock, so locking another level replaces this description while the
    // earlier level stays marked.
    gfx::SurfaceLock& lock = owner.surface.lock;
    lock = gfx::SurfaceLock{};
    lock.width = surface.width;
    lock.height = surface.height;
    lock.bits = bytes * 8;
    lock.bytes_per_pixel = bytes;
    lock.pitch = surface.width * bytes;
    lock.pitch_dwords = lock.pitch / 4;
    lock.pixel_handle = gfx::texture_layout_handle | kind;
    lock.stride = surface.stride;
    lock.pixels_handle = surface.pixels_handle;
    // make_texture lays rows out without padding, so the gap is 0: a width of 10 at 2 bytes gives
    // pitch and stride 20.
    lock.row_end_gap = surface.stride - lock.pitch;
    gfx::clip_to_whole_surface(owner.surface);
    return ok();
}

// Clears only the level's mark; the owner's surface lock keeps its last description.
void unlock_texture(gfx::GfxOwner& owner, std::uint32_t n, std::uint32_t level) {
    if (n >= gfx::texture_record_count || level >= gfx::texture_level_surfaces) return;
    unlock_level(owner.textures.records[n].levels[level]);
}

// The result is written only on success. Unlike lock_texture, this leaves the owner's surface lock
// alone.
bool lock_level(std::uint32_t level_surface, gfx::TextureLockResult& result) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    auto found = s.levels.find(level_surface);
    if (level_surface == 0 || found == s.levels.end() || found->second.locked) return false;
    found->second.locked = true;
    result = {found->second.stride, found->second.pixels_handle};
    return true;
}

// An unknown handle or a level that is not locked changes nothing.
void unlock_level(std::uint32_t level_surface) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    if (auto found = s.levels.find(level_surface); found != s.levels.end()) found->second.locked = false;
}

void release_all_textures(gfx::GfxOwner& owner) {
    // Noted drawing may still name these textures, so it is drawn while their pixels exist, and
    // before the mutex is taken.
    screen_services::draw_noted();
    logfile::write_program_line("SVM: Release all textures");
    Store& s = store();
    std::lock_guard guard(s.lock);
    for (gfx::TextureRecord& record : owner.textures.records) {
        drop_texture(s, record);
        // Cleared after the drop, which needs the record's handles. The counter for pixels handles
        // runs on, so textures made later get new numbers.
        record = {};
    }
}

}  // namespace zelk::draw_calls::texture_store
