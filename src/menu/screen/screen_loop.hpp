// One menu screen from its set-up to its leaving, frame by frame: the step lists of the loop say
// what to do at each moment, the screen's programs are drawn, keys and typed text are taken, the
// picked item's action runs, the leave question is asked when the loop wants it, and the screen
// ends with why it ended and how many frames and actions it took.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "menu_state/process_values.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::string_view no_screen_program = "a screen's function list not set";
inline constexpr std::string_view no_keyboard_layout = "no keyboard layout";
inline constexpr std::string_view menu_without_end = "a menu without an end";
inline constexpr std::string_view invitation_followed = "menu: an invitation to a network game is followed";

// What the screen runs with: the loop's descriptor and context, the menu it shows and the one
// whose items it picks, and an invitation taken from the pending slot (tag 2: none).
struct ScreenState {
    const LoopDescriptor& descriptor;
    LoopContext& context;
    std::uint16_t menu = 0;
    std::uint16_t pick_menu = 0;
    Invitation invitation{};
};

// The seven option bytes the loop runner hands the screen.
struct ScreenOptions {
    bool restore_choice_late = false;
    bool leave_on_request = false;
    bool clear_pick_each_frame = false;
    bool rerun_frame_begin = false;
    std::uint8_t pick_ending = 0;
    std::uint8_t question_mode = 2;     // 2: no leave question; else `always_ask`
    std::uint8_t skip_choice_save = 2;  // 2: no leave question
};
ScreenOptions screen_options(const LoopDescriptor& descriptor);
// The state of a loop's screen: its menu and pick menu as their functions answer now.
ScreenState screen_state(const LoopDescriptor& descriptor, LoopContext& context);

// Reason 0 Escape, 1 the Escape flag with `leave_on_request`, 2 a step list's code 2, 3 after the
// action of a picked item (how and detail say what ended it; item is the picked value).
struct LeaveReason {
    std::uint8_t reason = 0, how = 0, detail = 0, spare = 0;
    std::uint32_t item = 0;
    friend bool operator==(const LeaveReason&, const LeaveReason&) = default;
};
std::string leave_reason_text(const LeaveReason& reason);

struct ScreenEnd {
    LeaveReason reason;
    std::uint32_t frames = 0, actions = 0;
};
std::string screen_end_text(const ScreenEnd& end);

Result<ScreenEnd> run_screen(const ScreenOptions& options, ScreenState& state);

// Runs the program a slot of the flow store holds through the world's interpreter: 0 (never set)
// is "a screen's function list not set", all ones runs nothing.
Status run_program_slot(Owners& owners, MenuOwner& menu, ProgramSlot slot);

// `current_value` := the remembered choice at the loop's slot; `ask_before_leaving` := 0; with
// `escape_flag` 1 it and `leave_screen` := 0.
void restore_choice(const LoopDescriptor& descriptor, LoopContext& context);
// Reads the game clock into `frame_clock`, shows the queued notices, sets the blink phases and
// `idle` from the time since the last key; answers that time.
std::uint32_t poll_idle(LoopContext& context);

// The item of a definition list whose value is `value`: the walk ends without a match at the
// last item; a 256th item walked is "a menu without an end".
Result<std::optional<std::size_t>> find_picked_item(std::span<const ItemDef> items, std::uint32_t value);

// The 34 loops whose leaving saves the settings.
bool is_settings_page(std::uint8_t id);

// A loop run by id: its screen, then its leave function (answering 2 without one).
Result<std::pair<std::uint32_t, std::uint32_t>> run_loop(std::uint8_t id, LoopContext& context);

}  // namespace zelk::menu
