// The fifteen menu flags that steps set and read by number: 0 `escape_flag`, 1 `event_over`,
// 2 `question_keys`, 3 `ask_leave`, 4 `event_left`, 5 `leave_screen`, 6 `class_shown` (the loop
// store's byte after it), 7 and 8 two state-store bytes, 9 `ask_before_leaving`, 10 `keep_screen`,
// 11 `answer`, 12 and 13 the flow store's bytes around `question_keys`, 14 the event store's byte.
// Each access borrows its store for that one access.
#pragma once

#include <cstdint>

#include "menu_state/menu_owner.hpp"

namespace zelk::menu {

enum class MenuFlag : std::uint8_t {
    EscapeFlag, EventOver, QuestionKeys, AskLeave, EventLeft, LeaveScreen, ClassShown, StateByte7,
    StateByte8, AskBeforeLeaving, KeepScreen, Answer, FlowByte12, FlowByte13, EventByte14,
};
inline constexpr std::uint8_t menu_flag_count = 15;

// Flag n; a number above 14 reads flag 0.
std::uint8_t check_menu_flag(std::uint8_t n, MenuOwner& owner);
// Flag n := value (n 0..14; a larger number stops the program: the steps are the program's own).
void set_menu_flag(std::uint8_t n, MenuOwner& owner, std::uint8_t value);

inline std::uint8_t check_menu_flag(MenuFlag flag, MenuOwner& owner) {
    return check_menu_flag(static_cast<std::uint8_t>(flag), owner);
}
inline void set_menu_flag(MenuFlag flag, MenuOwner& owner, std::uint8_t value) {
    set_menu_flag(static_cast<std::uint8_t>(flag), owner, value);
}

}  // namespace zelk::menu
