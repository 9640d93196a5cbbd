/*
 * Turns the answer to a leave question into the menu loop's two leave flags: the answer is cleared
 * before the question and settled after it.
 */
#include "menu/flow/leave_flags.hpp"

namespace zelk::menu::flow {
namespace {

// A store borrowed for writing elsewhere stops the program here, before anything is changed.
void check_stores_free(MenuOwner& menu) {
    (void)menu.flow_store.read();
    (void)menu.pages_store.read();
    (void)menu.captions_store.read();
    (void)menu.loop_store.read();
    (void)menu.draw_work_store.read();
}

}  // namespace

void clear_leave_code(MenuOwner& menu) {
    check_stores_free(menu);
    menu.pages_store.write()->answer = 0;
}

std::uint8_t settle_leave_flags(MenuOwner& menu) {
    check_stores_free(menu);
    // Bit 0 outranks the answer: with it set, even an answer of 1 is cleared and both flags drop.
    const bool backed_out = (menu.captions_store.read()->ask_before_leaving & 1) != 0;
    std::uint8_t settled = 0;
    if (backed_out) {
        menu.pages_store.write()->answer = 0;
        auto loop = menu.loop_store.write();
        loop->event_left = 0;
        loop->leave_screen = 0;
    } else if (menu.pages_store.read()->answer == 1) {
        auto loop = menu.loop_store.write();
        loop->event_left = 1;
        loop->leave_screen = 1;
        settled = 1;
    } else {
        // The loop's flags are left as they were here.
        menu.pages_store.write()->answer = 0;
    }
    // Cleared on each path, so a back-out counts for one settling only.
    menu.captions_store.write()->ask_before_leaving = 0;
    return settled;
}

}  // namespace zelk::menu::flow
