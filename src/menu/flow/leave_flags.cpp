#include "menu/flow/leave_flags.hpp"

namespace zelk::menu::flow {

void clear_leave_code(MenuOwner& menu) {
    menu.pages_store.write()->answer = 0;
}

void settle_leave_flags(MenuOwner& menu) {
    const bool asked_again = menu.captions_store.read()->ask_before_leaving != 0;
    if (asked_again) {
        menu.pages_store.write()->answer = 0;
        auto loop = menu.loop_store.write();
        loop->event_left = 0;
        loop->leave_screen = 0;
    } else if (menu.pages_store.read()->answer == 1) {
        auto loop = menu.loop_store.write();
        loop->event_left = 1;
        loop->leave_screen = 1;
    }
    menu.captions_store.write()->ask_before_leaving = 0;
}

}  // namespace zelk::menu::flow
