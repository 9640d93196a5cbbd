#include "drive/screen_hooks.hpp"

#include <memory>
#include <utility>

#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/notices/text_row.hpp"
#include "gfx/scaling/scaled_region.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/screen.hpp"

namespace zelk::drive {
namespace {

bool screen_open() {
    shell::ScreenSlot& slot = shell::screen_slot();
    PoisonGuard hold(slot.lock);
    return slot.record.state != shell::no_screen_yet;
}

}  // namespace

std::int32_t ScreenPlateCanvas::line_height() {
    return gfx::typeface_slot(owner_.glyph_store.typefaces, race_text_slot).line_step;
}

void ScreenPlateCanvas::scaled_region(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                      std::int32_t new_width, std::int32_t new_height) {
    gfx::scaled_region(owner_.surface.lock, owner_.surface.clip, {x, y, width, height}, {x, y, new_width, new_height});
}

void draw_race_notice(gfx::GfxOwner& owner, std::string_view text, const std::array<std::int32_t, 4>& box,
                      std::int32_t row) {
    if (owner.surface.locked == 0) return;
    const gfx::NoticeScreen screen{static_cast<std::int32_t>(owner.surface.lock.width),
                                   static_cast<std::int32_t>(owner.surface.lock.height)};
    gfx::draw_text_row(screen, owner, gfx::typeface_slot(owner.glyph_store.typefaces, race_text_slot),
                       gfx::text_bytes(text), {box[0], box[1], box[2], box[3]}, row, 255);
}

void use_screen(RaceHooks& hooks, shell::LoopHandles handles) {
    if (handles.gfx == nullptr || handles.window == nullptr) return;
    gfx::GfxOwner* owner = handles.gfx;
    const shell::WindowRecord* window = handles.window;
    // A race with no screen open at all (run in the program's own process, windowless) draws no
    // 2D but goes on showing its frames; an open screen that cannot be locked shows none.
    hooks.lock_screen = [owner, window](RaceContext&) {
        if (!screen_open()) return true;
        return gfx::lock_screen(*owner, *window);
    };
    hooks.draw_text = [owner](RaceContext&, std::string_view text, std::int32_t x, std::int32_t y) -> Status {
        if (owner->surface.locked == 0) return ok();
        return shell::ScreenCanvas(*owner).draw_text(race_text_slot, x, y, text);
    };
    hooks.draw_scaled_text = [owner](RaceContext&, std::string_view text, std::array<std::int32_t, 4> box,
                                     std::int32_t row) { draw_race_notice(*owner, text, box, row); };
    // The plate is drawn before the frame's own 2D: it locks the screen for itself.
    auto canvas = std::make_shared<ScreenPlateCanvas>(*owner);
    hooks.plate_canvas = [owner, window, canvas](RaceContext&) -> PlateCanvas* {
        return gfx::lock_screen(*owner, *window) ? canvas.get() : nullptr;
    };
    // The 2D is done once a picture of the series is written and once the frame is shown.
    hooks.write_picture = [owner, write = std::move(hooks.write_picture)](RaceContext& c, std::string_view path) {
        const Status written = write(c, path);
        owner->surface.locked = 0;
        return written;
    };
    hooks.show_frame = [owner, show = std::move(hooks.show_frame)](RaceContext& c) {
        owner->surface.locked = 0;
        return show(c);
    };
}

}  // namespace zelk::drive
