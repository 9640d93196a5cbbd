// STAND-IN for the front end until the menu engine is built: the front end's own font build and
// its giving back, and between them the least game loop, which keeps the opened screen on the
// window until the window is closed. Each turn follows the window, leaves on the quit switch and
// shows the frame; it draws nothing itself, so the frame is the screen's pixels as the screen's
// opening cleared them. The menu engine replaces this file with its own `menu::run_front_end`.
#include <mutex>
#include <utility>
#include <variant>

#include "error_dialog/notices.hpp"
#include "game_data/controllers.hpp"
#include "gfx/screen/screen.hpp"
#include "menu/launch/launch_request.hpp"
#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "menu_state/recovery.hpp"
#include "saves/default_stage_tables.hpp"
#include "scene/engine_tables_fill.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/loop_handles.hpp"
#include "shell/window/window_follow.hpp"
#include "stand_ins/subsystems.hpp"
#include "system/font_setup.hpp"
#include "system/launch/race_launch.hpp"
#include "system/main_loop.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {
namespace {

bool screen_is_open() {
    shell::ScreenSlot& slot = shell::screen_slot();
    PoisonGuard hold(slot.lock);
    return slot.record.state != shell::no_screen_yet;
}

// Shows frames until the window is closed, which takes the closing path, or quitting begins
// elsewhere, which returns.
void show_frames(Owners& owners) {
    SystemOwner& system = *owners.system;
    shell::LoopHandles handles = owners::loop_handles(owners);
    while (true) {
        shell::follow_window(handles);
        // Notices raised meanwhile (on any thread) are shown between the front end's turns.
        error_dialog::show_queued_notices();
        // A closed window (or a frame dump asked for by ZELK_FRAMES) takes the closing path.
        if (handles.window->closed != 0) system::leave_on_close(owners);
        // Quitting begun elsewhere: the main loop takes it from here.
        if (system.window.quit.load() != 0) return;
        if (!shell::show_frame(handles)) system::leave_on_close(owners);
    }
}

// The 2D layer's picture buffer, which the font sheets are read into: the start-up's picture buffer
// is the picture owner's own, so the front end makes one for its life when there is none (as the
// installer's pages do) and gives it back after.
class LentPictureBuffer {
  public:
    explicit LentPictureBuffer(gfx::GfxOwner& gfx) : gfx_(gfx), own_(gfx.picture_buffer == 0) {}
    ~LentPictureBuffer() {
        if (own_) gfx::free_picture_buffer(gfx_);
    }
    LentPictureBuffer(const LentPictureBuffer&) = delete;
    LentPictureBuffer& operator=(const LentPictureBuffer&) = delete;
    Status make() { return own_ ? gfx::allocate_picture_buffer(gfx_) : ok(); }

  private:
    gfx::GfxOwner& gfx_;
    bool own_;
};

}  // namespace

Status menu::run_front_end(Owners& owners) {
    PictureOwner& picture = *owners.picture;
    LentPictureBuffer buffer(picture.gfx);
    ZELK_TRY(buffer.make());
    ZELK_TRY(system::build_fonts(picture, owners.system->window_record));
    // The players find their controllers again once as the front end starts.
    players_store::rebind_controllers(owners, menu_input::store());
    // The main menu fills the engine tables as it opens: the sine table every view and car
    // orientation turns by starts zero, so a race launched from here would see nothing.
    ZELK_TRY(scene::fill_engine_tables(*owners.session));
    // The stage record tables that the options left without holders get their default ones.
    ZELK_TRY(saves::fill_empty_stage_tables(owners));
    // The front end's main menu run catches: a race that fails back to the main menu unwinds to
    // here, and the frames go on.
    menu::CatchingRun caught;
    // Without a screen no frame is ever shown, so nothing could end the loop: the front end is
    // over at once and the main loop shuts down as usual.
    if (screen_is_open()) {
        // A run whose command line asked for nothing plays the intro films first.
        if (std::holds_alternative<std::monostate>(menu::launch::launch_request()))
            ZELK_TRY(menu::play_films(owners, 0));
        // The launch the command line asked for runs once, on the first pass; a race that fails
        // back to the main menu lands in the frames below like any other.
        bool launched = false;
        while (true) {
            try {
                if (!std::exchange(launched, true)) system::launch::run_launch(owners);
                // Quitting begun in the launched race: the main loop takes it from here.
                if (owners.system->window.quit.load() != 0) break;
                show_frames(owners);
                break;
            } catch (const menu::Recovery&) {
                // Back at the main menu: the stop's message was logged where it began.
            }
        }
    } else {
        logfile::write_program_line("menu::run_front_end: no screen is open: nothing to show");
    }
    return system::release_glyph_store(picture.gfx.glyph_store);
}

}  // namespace zelk
