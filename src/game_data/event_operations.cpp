#include "game_data/event_operations.hpp"

#include <cstring>

#include "game_data/controllers.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::event_operations {
namespace {

// The window's quit flag: the window record's closed byte, or the system owner's flag that a
// menu choice of leaving sets without closing the window.
bool quit_set(const shell::LoopHandles& handles) {
    return (handles.window && handles.window->closed != 0) || (handles.quit && handles.quit->load() != 0);
}

}  // namespace

bool quiet_wait(audio::AudioShared& audio, shell::LoopHandles& handles) {
    audio::send_audio_command(audio, audio::stream_sample(0, 0, 0));
    audio::send_audio_command(audio, audio::sync_mark());
    while (!audio::wait_audio_drained(audio, drain_slice_ns)) {
        shell::follow_window(handles);
        if (quit_set(handles)) return true;
    }
    return false;
}

bool show_one_frame(shell::LoopHandles& handles) {
    shell::follow_window(handles);
    if (quit_set(handles)) return true;
    // Showing the frame presents what was drawn into the locked screen.
    if (handles.gfx && handles.window && gfx::lock_screen(*handles.gfx, *handles.window)) shell::show_frame(handles);
    return quit_set(handles);
}

ControllerKind controller_kind(std::uint32_t number, const ControllerLookup& identity) {
    if (number == 0 || !identity) return {};
    return identity(number).value_or(ControllerKind{});
}

ControllerLookup identity_lookup(input::InputStore& store) {
    return [&store](std::uint32_t number) -> std::optional<ControllerKind> {
        const auto identity = players_store::controller_identity(store, number);
        if (!identity) return std::nullopt;
        std::uint32_t word = 0;
        std::memcpy(&word, identity->device.identity.data(), sizeof word);
        return ControllerKind{identity->device.device_class, word};
    };
}

}  // namespace zelk::event_operations
