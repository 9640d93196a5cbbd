#include "drive/window_hooks.hpp"

#include <memory>
#include <utility>

#include "gfx/screenshots/write_screen_pcx.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/base/error.hpp"

namespace zelk::drive {

void use_window(RaceHooks& hooks, shell::LoopHandles handles, std::function<void()> leave_on_close) {
    if (handles.window == nullptr) panic("the race's window hooks without a window record");
    auto shared = std::make_shared<shell::LoopHandles>(handles);
    hooks.follow_window = [shared](RaceContext&) { shell::follow_window(*shared); };
    hooks.window_closed = [shared](RaceContext&) { return shared->window->closed != 0; };
    hooks.show_frame = [shared](RaceContext&) { return shell::show_frame(*shared); };
    // A picture of a picture series: the screen as drawn, written as a PNG under its name.
    hooks.write_picture = [shared](RaceContext&, std::string_view path) -> Status {
        if (shared->gfx == nullptr) return ok();
        const Result<bool> written = gfx::write_screen_pcx(path, 0, *shared->gfx, *shared->window);
        if (!written) return written.error();
        return ok();
    };
    // The closing path does not come back; should a caller's hand back, the race still stops.
    hooks.leave_on_close = [leave = std::move(leave_on_close)](RaceContext&) {
        if (leave) leave();
        panic("the window was closed during the race");
    };
}

}  // namespace zelk::drive
