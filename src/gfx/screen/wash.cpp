/*
 * Puts the current picture buffer on the locked screen, by one of two ways. On a plain 32-bit
 * screen with 3D hardware in use, the buffer's slot and generation are left as the pending
 * background and no rows are copied here. Otherwise the rows are copied to the surface one at a
 * time. Either way the picture is then noted for the 2D draw list, which ignores it unless noting
 * is on and the surface is the screen's pixels.
 */
#include "gfx/screen/wash.hpp"

#include <mutex>

#include "draw_calls/handles/platform_handles.hpp"
#include "fatal/refuse.hpp"
#include "gfx/draw2d/draw_list.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "render/background/pending_background.hpp"
#include "render/background/wash_source.hpp"
#include "render/frame_flags.hpp"
#include "render/quads/switches.hpp"

namespace zelk::render::wash {
namespace {

Error wash_error(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Unlocks the screen on the way out when the wash locked it.
struct LockedHere {
    // here is set once the wash itself has taken the lock, so a lock that the caller already held
    // survives the return.
    gfx::GfxOwner& owner;
    bool here = false;
    ~LockedHere() {
        if (here) owner.surface.locked = 0;
    }
};

// The first width x height x 4 bytes of picture buffer s, under its lock; none when it holds fewer.
std::optional<std::vector<std::uint8_t>> buffer_copy(gfx::PictureBuffer& buffer, std::uint64_t bytes) {
    // A thread already inside this buffer's lock gets none instead of trying to take it again.
    if (buffer.lock.held_here()) return std::nullopt;
    std::lock_guard guard(buffer.lock);
    if (!buffer.bytes || buffer.bytes->size() < bytes) return std::nullopt;
    return std::vector<std::uint8_t>(buffer.bytes->begin(), buffer.bytes->begin() + static_cast<std::ptrdiff_t>(bytes));
}

Status copy_rows(gfx::GfxOwner& owner, const gfx::SurfaceLock& lock, std::uint32_t pitch) {
    const std::uint32_t s = owner.picture_buffer;
    // Buffers are numbered from 1 and stored from 0: number 3 is buffers[2], and 0 means none is
    // current.
    if (s < 1 || s > 3) return wash_error(gfx::no_picture_buffer);
    gfx::PictureBuffer& buffer = owner.buffers[s - 1];
    if (buffer.lock.held_here()) return wash_error(gfx::reached_again);
    std::lock_guard guard(buffer.lock);
    if (!buffer.bytes) return wash_error(buffer.missing);
    gfx::SurfaceLock rows = lock;
    // The view must step by the pitch worked out by the caller, not by the stride in the lock; a
    // copy is changed so that the owner's lock stays as it is.
    rows.stride = pitch;
    const gfx::SurfaceView view = gfx::surface_view_of(rows, lock.pixels_handle);
    const std::uint64_t row_bytes = std::uint64_t{lock.width} * 4;
    for (std::uint32_t r = 0; r < lock.height; ++r) {
        // Picture rows are packed, while surface rows step by the pitch. At width 640 with a gap
        // of 64 bytes, row 2 is read from 5120 and lands at 5248.
        const std::uint64_t from = r * row_bytes;
        // Tested row by row, so a picture that is too short fails after its whole rows have been
        // written.
        if (from + row_bytes > buffer.bytes->size()) return wash_error(row_past_buffer);
        ZELK_TRY(gfx::write_surface_row(view, r, 0, std::span(*buffer.bytes).subspan(from, row_bytes),
                                        "a picture's row onto the surface"));
    }
    return ok();
}

// The rows into the canvas copy, then the command; the rows a short picture lacks are not copied.
void note_rows_of(const gfx::PictureBuffer& buffer, std::uint32_t s, std::uint32_t rows, std::uint64_t row_bytes,
                  std::uint32_t pitch) {
    if (buffer.bytes) {
        const std::span<const std::uint8_t> bytes(*buffer.bytes);
        for (std::uint64_t r = 0; r < rows && (r + 1) * row_bytes <= bytes.size(); ++r)
            gfx::draw2d::write_canvas(static_cast<std::uint32_t>(r * pitch), bytes.subspan(r * row_bytes, row_bytes));
    }
    // The command carries the buffer's generation as it is now, along with its number, to tell
    // this content from a later load.
    gfx::draw2d::note_draw(gfx::draw2d::PictureShownCommand{buffer.generation.load(), row_bytes, s, rows, pitch});
}

}  // namespace

void note_picture_rows(gfx::GfxOwner& owner, std::uint32_t handle, std::uint32_t rows, std::uint64_t row_bytes) {
    if (!gfx::draw2d::switches().noting || handle != gfx::screen_pixels_handle) return;
    const std::uint32_t s = owner.picture_buffer;
    if (s < 1 || s > 3) return;
    gfx::PictureBuffer& buffer = owner.buffers[s - 1];
    const gfx::SurfaceLock& lock = owner.surface.lock;
    // The row gap is added back to the pixel bytes: 2560 + 64 gives 2624 from one row to the next.
    const std::uint32_t pitch = lock.row_end_gap + lock.width * 4;
    // The caller may already hold the buffer's lock; the rows are then noted under that hold.
    if (buffer.lock.held_here()) return note_rows_of(buffer, s, rows, row_bytes, pitch);
    std::lock_guard guard(buffer.lock);
    note_rows_of(buffer, s, rows, row_bytes, pitch);
}

namespace {

Status copy_rows_and_note(gfx::GfxOwner& owner, const gfx::SurfaceLock& lock, std::uint32_t pitch) {
    // A failed copy returns here, so a picture that did not fully reach the surface is not noted.
    ZELK_TRY(copy_rows(owner, lock, pitch));
    note_picture_rows(owner, lock.pixels_handle, lock.height, std::uint64_t{lock.width} * 4);
    return ok();
}

}  // namespace

Status wash_picture(gfx::GfxOwner& owner, const shell::WindowRecord& window) {
    // Declared before the screen is locked, so that the returns below undo a lock taken here.
    LockedHere locked{owner};
    if (owner.surface.locked == 0) {
        // With no screen to lock there is nothing to draw on, which counts as success.
        if (!gfx::lock_screen(owner, window)) return ok();
        locked.here = true;
    }
    const gfx::SurfaceLock& lock = owner.surface.lock;
    if (lock.picture_buffer_flag != 0)
        fatal::refuse("gfx::copy_picture_to_surface", gfx::screen_only_surface);
    if (lock.pixels_handle == 0 || owner.picture_buffer == 0) return wash_error(no_buffer_or_surface);
    if (lock.height == 0) return wash_error(surface_without_rows);
    const draw_calls::handles::ScreenPair pair = draw_calls::handles::screen_pair();
    const std::uint32_t pitch = lock.row_end_gap + lock.width * 4;
    const std::uint32_t s = owner.picture_buffer;
    // Requires the surface to be the handle pair's picture with matching, gapless rows, since the
    // slot is described by width and height alone.
    const bool plain_screen = gfx::find_locked_pixels(lock.pixels_handle) && window.screen.bits == 32 &&
                              lock.pixels_handle == pair.picture && lock.width * 4 == pair.row_pitch &&
                              lock.row_end_gap == 0 && s >= 1 && s <= 3;
    if (plain_screen) {
        gfx::PictureBuffer& buffer = owner.buffers[s - 1];
        const std::uint64_t bytes = std::uint64_t{lock.height} * lock.width * 4;
        set_slot_source(s, buffer.generation.load(), lock.width, lock.height,
                              [&] { return buffer_copy(buffer, bytes); });
        const gfx::SharedPixels pixels = gfx::find_locked_pixels(lock.pixels_handle);
        // The hand-over needs a picture that covers the whole window height and holds at least
        // height x row pitch bytes; 640 x 480 needs 1,228,800. If one test fails, the rows are
        // copied below instead.
        const bool hand_over = frame_flags().hardware_3d.load() != 0 && lock.height == window.screen.height &&
                               window.screen.width * 4 == pair.row_pitch && pixels->dirty_rows &&
                               pixels->row_size == pair.row_pitch && !buffer.lock.held_here() && buffer.bytes &&
                               buffer.bytes->size() >= std::uint64_t{lock.height} * pair.row_pitch;
        if (hand_over) {
            background::reset_surface_for_background(lock.pixels_handle, pair.row_pitch);
            background::set_pending_slot(s, buffer.generation.load());
            // The surface received no rows on this path, so the draw list has to be told of the
            // picture separately.
            note_picture_rows(owner, lock.pixels_handle, lock.height, std::uint64_t{lock.width} * 4);
            return ok();
        }
    }
    return copy_rows_and_note(owner, lock, pitch);
}

}  // namespace zelk::render::wash
