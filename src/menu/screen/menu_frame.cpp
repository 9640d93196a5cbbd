/*
 * Draws one frame in three stages: a locked pass of flat drawing, an unlocked 3D pass, and a
 * second locked pass on top, after which the frame is shown. The order is written against a port,
 * and the port over the owners passes each step on to the window, the screen world and the program
 * slots. A stage that cannot lock the screen drops the rest of the frame without an error, while a
 * step that fails hands its error up once the lock is off.
 */
#include "menu/screen/menu_frame.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/states/states.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "menu/screen/screen_neighbours.hpp"
#include "menu_state/menu_texts.hpp"
#include "net/store.hpp"
#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"

namespace zelk::menu {
namespace {

constexpr strings::TextId notice_text = 0x1000;
constexpr std::uint32_t notice_typeface = 3;
constexpr std::int32_t notice_x = 800, notice_y = 587;
constexpr std::uint8_t joined_game = 2;

// Runs the steps with the screen locked; the lock is released whatever they answer.
template <typename Steps>
Result<bool> while_locked(MenuFramePort& port, Steps&& steps) {
    // A failed lock answers false, not an error: the steps do not run and nothing is unlocked, as
    // nothing was locked.
    if (!port.lock_screen()) return false;
    const Status done = steps();
    port.unlock_screen();
    if (!done) return done.error();
    return true;
}

// Runs between the two locked passes, with the screen unlocked. The states come before the list,
// and the noted drawing comes last because the list is what notes it.
Status the_3d_part(MenuFramePort& port) {
    port.set_3d_states();
    ZELK_TRY(port.run_list(ProgramSlot::Scene));
    port.draw_noted();
    return ok();
}

// True when all three stages ran, false when either lock failed. The notice belongs to the second
// branch alone: a mode 1 frame never asks for it, so a waiting notice stays set until a frame of
// another mode takes it.
Result<bool> draw_lists(MenuFramePort& port, std::uint8_t mode) {
    if (mode == 1) {
        if (!ZELK_TRY(while_locked(port, [&]() -> Status {
                ZELK_TRY(port.wash());
                return port.run_list(ProgramSlot::Screen);
            })))
            return false;
        ZELK_TRY(the_3d_part(port));
        return while_locked(port, [&]() -> Status {
            ZELK_TRY(port.draw_menu_items());
            return port.run_list(ProgramSlot::Overlay);
        });
    }
    if (!ZELK_TRY(while_locked(port, [&]() -> Status {
            ZELK_TRY(port.wash());
            ZELK_TRY(port.draw_menu_items());
            return port.run_list(ProgramSlot::Screen);
        })))
        return false;
    ZELK_TRY(the_3d_part(port));
    return while_locked(port, [&]() -> Status {
        ZELK_TRY(port.run_list(ProgramSlot::Overlay));
        if (port.take_notice()) return port.print_notice();
        return ok();
    });
}

// The owners' frame.
class OwnersFramePort final : public MenuFramePort {
  public:
    OwnersFramePort(Owners& owners, std::uint16_t menu)
        : owners_(owners), menus_(*owners.screens), handles_(owners::loop_handles(owners)), menu_(menu) {}
    bool follow_window() override {
        shell::follow_window(handles_);
        return owners_.system->window.quit.load() != 0;
    }
    bool lock_screen() override { return screen_world().lock_screen(owners_); }
    void unlock_screen() override { screen_world().clear_screen_lock(owners_); }
    Status wash() override { return screen_world().wash(owners_); }
    void set_3d_states() override {
        if (draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder())
            draw_calls::states::set_3d_states(*recorder, false, display_);
    }
    Status run_list(ProgramSlot slot) override { return run_program_slot(owners_, menus_, slot); }
    void draw_noted() override {
        draw_calls::fans::draw_noted_frame();
        display_.states_set = 0;
    }
    Status draw_menu_items() override { return screen_world().draw_menu_items(owners_, menu_); }
    bool take_notice() override {
        // The role is tested before the store is touched, so without a network, or in any other
        // role, the flag is left as it was.
        if (!owners_.network || net::store::role(*owners_.network) != joined_game) return false;
        auto store = menus_.draw_store.write();
        if (store->notice != 1) return false;
        // Tested and cleared under the same write handle, so one setting of the flag gives one
        // printed notice.
        store->notice = 0;
        return true;
    }
    Status print_notice() override {
        MenuTexts places(menus_);
        const string_table::TextContext texts{owners_.language->strings, &places};
        gfx::GameTextBuffer buffer;
        return gfx::print_game_text_status(texts, notice_text, notice_typeface, notice_x, notice_y,
                                           owners_.picture->gfx, buffer);
    }
    bool show_frame() override { return shell::show_frame(handles_); }

  private:
    Owners& owners_;
    MenuOwner& menus_;
    shell::LoopHandles handles_;
    std::uint16_t menu_;
    draw_calls::states::DisplayStates display_;
};

}  // namespace

// Kind, code and text must all match; an error that shares the code but has another text is still
// reported as an error.
bool ends_frame_quietly(const Error& error) {
    return error.kind == ErrorKind::Recoverable && error.code == quiet_end_code && error.text == quiet_end_text;
}

// With `first_frame_mode` 1 and `frame_mode` 0, the first frame draws in mode 1 and later ones in
// mode 0. A `frame_mode` of 2 means "as the first", so every frame then uses mode 1.
std::uint8_t frame_mode(const LoopDescriptor& descriptor, bool first) {
    if (first || descriptor.frame_mode == 2) return descriptor.first_frame_mode;
    return descriptor.frame_mode;
}

Result<FrameOutcome> draw_menu_frame(MenuFramePort& port, std::uint8_t mode) {
    // Three cases end with the empty outcome, neither shown nor closed: the program is closing, a
    // lock failed, or a list ended the frame quietly. `window_closed` can be set only by a frame
    // that got as far as being shown.
    if (port.follow_window()) return FrameOutcome{};
    const Result<bool> drawn = draw_lists(port, mode);
    if (!drawn) {
        if (ends_frame_quietly(drawn.error())) return FrameOutcome{};
        return drawn.error();
    }
    if (!*drawn) return FrameOutcome{};
    FrameOutcome outcome;
    outcome.shown = true;
    outcome.window_closed = !port.show_frame();
    return outcome;
}

Status draw_menu_screen(ScreenState& state, bool first) {
    // The port is built anew for each frame, so its display states start fresh and last for this
    // frame only.
    OwnersFramePort port(state.context.owners, state.menu);
    const FrameOutcome outcome = ZELK_TRY(draw_menu_frame(port, frame_mode(state.descriptor, first)));
    if (outcome.window_closed) screen_world().close_from_screen(state.context);
    return ok();
}

}  // namespace zelk::menu
