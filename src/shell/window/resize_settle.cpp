/*
 * Adopts a new window size once resizing has paused. note_resize stamps the time, and
 * settle_resize, given times of the same clock, waits until the stamp is resize_settle_ms old.
 * take_new_size then updates the screen record under its lock; the mode keys, the mode choices and
 * the race frame follow after the lock is released.
 */
#include "shell/window/resize_settle.hpp"

#include <fmt/format.h>

#include <atomic>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "gfx/screen/screen.hpp"
#include "zelk/platform/render/backend.hpp"
#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {
namespace {

// All ones stands for no stamp, so a resize at time 0 still counts.
constexpr std::uint64_t no_stamp = ~std::uint64_t{0};
std::atomic<std::uint64_t> stamp{no_stamp};

struct NewSize {
    std::uint32_t width = 0, height = 0;
    std::uint8_t state = 0;  // the screen record's state when the size was taken
};

// Steps 1 to 3, under the screen record's lock: the size to take, if any.
std::optional<NewSize> take_new_size(bool racing) {
    ScreenSlot& slot = screen_slot();
    PoisonGuard hold(slot.lock);
    ScreenRecord& record = slot.record;
    if (record.state == no_screen_yet) return std::nullopt;
    SDL_Window* window =
        render::backend::own_window() ? render::backend::own_window() : record.window;
    if (sdl::window_mode().load() != 0 || (window && sdl::window_fullscreen(window))) {
        // A fullscreen window or a window mode other than 0 discards the resize instead of putting
        // it off.
        drop_resize_stamp();
        return std::nullopt;
    }
    // The stamp stays here, so a resize met in state 0 without a race is tried again at the next
    // call.
    if (!racing && record.state == 0) return std::nullopt;
    // From here the resize is used up: a size that cannot be read or kept is not tried again until
    // another resize is noted.
    drop_resize_stamp();
    if (!window) return std::nullopt;
    const std::optional<std::array<std::int32_t, 2>> size = sdl::window_size(window);
    if (!size || !size_can_be_kept((*size)[0], (*size)[1])) return std::nullopt;
    const auto width = static_cast<std::uint32_t>((*size)[0]);
    const auto height = static_cast<std::uint32_t>((*size)[1]);
    // A window dragged back to its recorded size changes nothing.
    if (width == record.window_width && height == record.window_height) return std::nullopt;
    record.window_width = width;
    record.window_height = height;
    return NewSize{width, height, record.state};
}

}  // namespace

SDL_Window* pump_window(const ScreenRecord& record) {
    if (SDL_Window* own = render::backend::own_window()) return own;
    return record.window;
}

void note_resize(std::uint64_t now_ms) {
    // Each resize overwrites the stamp, so the wait counts from the last one and a long drag is
    // settled once it rests.
    stamp.store(now_ms);
}

std::optional<std::uint64_t> resize_stamp() {
    const std::uint64_t at = stamp.load();
    if (at == no_stamp) return std::nullopt;
    return at;
}

void drop_resize_stamp() {
    stamp.store(no_stamp);
}

void settle_resize(LoopHandles& handles, std::uint64_t now_ms) {
    const std::optional<std::uint64_t> at = resize_stamp();
    // The middle test guards the unsigned subtraction: with a stamp of 500 and a time of 400 it
    // would wrap to a huge age and settle at once.
    if (!at || now_ms < *at || now_ms - *at < resize_settle_ms) return;
    const bool racing = handles.racing && *handles.racing == 1;
    const std::optional<NewSize> size = take_new_size(racing);
    if (!size || !handles.gfx) return;
    gfx::GfxOwner& owner = *handles.gfx;
    const std::optional<std::uint32_t> key =
        gfx::mode_for_size(owner.modes, owner.modes.race_key, size->width, size->height);
    if (!key) {
        logfile::write_program_line("platform: the window's new size cannot be kept (no number left for it)");
        return;
    }
    gfx::keep_window_size(gfx::FrameSize{size->width, size->height});
    owner.modes.race_key = *key;
    // The menu key is derived from the race key, so the two have to change together.
    owner.modes.menu_key = gfx::menu_key_of(*key);
    if (handles.window) {
        // A failure here is only logged, and the new keys stay in force.
        if (Result<bool> made = gfx::screen_mode_choices(owner, *handles.window, false); !made) {
            logfile::write_program_line(
                fmt::format("platform: the screen mode choices are not made again: {}", made.error().text));
        }
    }
    logfile::write_program_line(
        fmt::format("platform: the window was resized to {} x {}: the race's size from now on", size->width,
                    size->height));
    // This uses the state copied under the lock, as the lock is no longer held. State 0 gets this
    // far only during a race, and the noted frame is drawn before the race frame is reopened.
    if (size->state == 0 && handles.window) {
        draw_calls::fans::draw_noted_frame();
        gfx::reopen_race_frame(owner, *handles.window);
    }
}

}  // namespace zelk::shell
