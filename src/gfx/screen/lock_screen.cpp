/*
 * Fills the one surface lock that 2D drawing works through, either from the window record's
 * description or from the current mode's table entries. Both ways end by resetting the clip to the
 * whole surface, and picture_buffer_flag tells later code which kind of surface it has.
 */
#include "gfx/screen/lock_screen.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "gfx/screen/screen.hpp"

namespace zelk::gfx {

bool lock_screen(GfxOwner& owner, const shell::WindowRecord& window) {
    SurfaceFields& surface = owner.surface;
    draw_calls::fans::draw_noted_frame();
    std::uint8_t state = shell::no_screen_yet;
    {
        // The slot's lock is held just long enough to copy the state, and is released before the
        // window record is borrowed.
        shell::ScreenSlot& slot = shell::screen_slot();
        PoisonGuard guard(slot.lock);
        // With a poisoned lock the surface stays as it was, and the caller gets the flag of any
        // earlier lock.
        if (slot.lock.poisoned()) return surface.locked != 0;
        state = slot.record.state;
    }
    if (state == shell::no_screen_yet || window.closed != 0) return surface.locked != 0;
    surface.locked = 1;
    session::borrow_for_reading(window.screen_flag);
    session::ReadHold hold(window.screen_flag);
    const shell::ScreenDescription& d = window.screen;
    SurfaceLock& lock = surface.lock;
    lock.width = d.width;
    lock.height = d.height;
    lock.bits = d.bits;
    lock.bytes_per_pixel = d.bytes_per_pixel;
    lock.pitch = d.pitch;
    lock.pitch_dwords = d.pitch_dwords;
    lock.pixel_handle = screen_layout_handle;
    lock.stride = surface.screen_stride;
    lock.pixels_handle = surface.screen_handle;
    lock.picture_buffer_flag = 0;
    // Bytes from the end of one row's pixels to the start of the next: a stride and a pitch of
    // 2560 give 0.
    lock.row_end_gap = lock.stride - lock.pitch;
    clip_to_whole_surface(surface);
    return true;
}

Status picture_as_surface(GfxOwner& owner) {
    ScreenModes& modes = owner.modes;
    session::borrow_for_reading(modes.table_flag);
    session::ReadHold hold(modes.table_flag);
    const std::uint32_t code = modes.screen_mode_code;
    const auto size = table_size(modes.table, code & 0xFF);
    if (!size) return Error::fatal(no_size_code, "");
    const auto bits = mode_table_pair(modes.table, code & 0xF00, pixel_kind_pairs);
    if (!bits) return Error::fatal(no_depth_code, "");
    // Both lookups come before the first write here, which is what leaves the lock untouched on
    // failure.
    SurfaceLock& lock = owner.surface.lock;
    lock.width = size->width;
    lock.height = size->height;
    lock.bits = *bits;
    lock.bytes_per_pixel = *bits / 8;
    // A 640 wide mode at 16 bits has 2 bytes a pixel, a pitch of 1280 and 320 dwords a row.
    lock.pitch = size->width * lock.bytes_per_pixel;
    lock.pitch_dwords = lock.pitch / 4;
    lock.pixel_handle = screen_layout_handle;
    lock.stride = lock.pitch;
    lock.pixels_handle = 0;
    lock.row_end_gap = 0;
    lock.picture_buffer_flag = owner.picture_buffer != 0 ? 1 : 0;
    lock.picture_buffer_number = owner.picture_buffer;
    clip_to_whole_surface(owner.surface);
    return ok();
}

Result<SurfaceView> locked_surface_view(const GfxOwner& owner) {
    const SurfaceLock& lock = owner.surface.lock;
    if (lock.picture_buffer_flag != 0) {
        return Error::bad_input(std::string(screen_only_surface));
    }
    SurfaceView view = surface_view_of(lock);
    view.bytes_per_pixel = lock.bytes_per_pixel;  // the screen's own count, not bits / 8
    return view;
}

}  // namespace zelk::gfx
