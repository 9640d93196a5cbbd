/*
 * Gives numbered access to flag bytes that are spread over several stores of the menu owner.
 * Reading and writing share one switch from number to byte, and a template argument chooses the
 * shared or the exclusive borrow. The caller's function runs while the borrow is held, so it
 * should do no more than copy the byte.
 */
#include "menu_state/menu_flags.hpp"

#include <fmt/format.h>


namespace zelk::menu {
namespace {

// The byte of flag n in its store, handed to `visit` under a shared borrow, or the exclusive one
// when writing.
template <bool Writing, typename Visit>
void visit_flag(std::uint8_t n, MenuOwner& owner, Visit&& visit) {
    // The guard is a temporary that lives to the end of its statement, so the borrow covers the
    // whole call of `visit`.
    const auto in = [&](auto& cell, auto member) {
        if constexpr (Writing) visit(cell.write().operator->()->*member);
        else visit(cell.read().operator->()->*member);
    };
    // The two event flags break out to the code below, because their store is reached through a
    // separate borrow flag and value instead of a cell.
    switch (static_cast<MenuFlag>(n)) {
    case MenuFlag::EscapeFlag: return in(owner.draw_work_store, &DrawWorkStore::escape_flag);
    case MenuFlag::EventOver: break;
    case MenuFlag::QuestionKeys: return in(owner.flow_store, &FlowStore::question_keys);
    case MenuFlag::AskLeave: return in(owner.loop_store, &LoopStore::ask_leave);
    case MenuFlag::EventLeft: return in(owner.loop_store, &LoopStore::event_left);
    case MenuFlag::LeaveScreen: return in(owner.loop_store, &LoopStore::leave_screen);
    case MenuFlag::ClassShown: return in(owner.loop_store, &LoopStore::class_shown);
    case MenuFlag::StateByte7: return in(owner.state_store, &StateStore::flag_7);
    case MenuFlag::StateByte8: return in(owner.state_store, &StateStore::flag_8);
    case MenuFlag::AskBeforeLeaving: return in(owner.captions_store, &CaptionsStore::ask_before_leaving);
    case MenuFlag::KeepScreen: return in(owner.draw_work_store, &DrawWorkStore::keep_screen);
    case MenuFlag::Answer: return in(owner.pages_store, &PagesStore::answer);
    case MenuFlag::FlowByte12: return in(owner.flow_store, &FlowStore::flag_12);
    case MenuFlag::FlowByte13: return in(owner.flow_store, &FlowStore::flag_13);
    case MenuFlag::EventByte14: break;
    }
    // The event store's two flags.
    const auto event_byte = [n](EventStore& e) -> std::uint8_t& {
        return n == static_cast<std::uint8_t>(MenuFlag::EventOver) ? e.event_over : e.flag_14;
    };
    if constexpr (Writing) {
        session::borrow_for_writing(owner.events.flag);
        session::WriteHold hold(owner.events.flag);
        visit(event_byte(owner.events.value));
    } else {
        session::borrow_for_reading(owner.events.flag);
        session::ReadHold hold(owner.events.flag);
        visit(static_cast<const std::uint8_t&>(event_byte(owner.events.value)));
    }
}

}  // namespace

std::uint8_t check_menu_flag(std::uint8_t n, MenuOwner& owner) {
    std::uint8_t value = 0;
    // The switch has no default, so a number past the last flag would reach the event store's
    // code; it is bounded before the call.
    visit_flag<false>(n < menu_flag_count ? n : 0, owner, [&](const std::uint8_t& byte) { value = byte; });
    return value;
}

void set_menu_flag(std::uint8_t n, MenuOwner& owner, std::uint8_t value) {
    // Stopping here keeps a wrong number from writing to the event store's last flag.
    if (n >= menu_flag_count) panic(fmt::format("a menu flag past the fifteen: {}", n));
    visit_flag<true>(n, owner, [&](std::uint8_t& byte) { byte = value; });
}

}  // namespace zelk::menu
