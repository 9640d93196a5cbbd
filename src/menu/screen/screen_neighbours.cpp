// STAND-IN: see screen_neighbours.hpp.
#include "menu/screen/screen_neighbours.hpp"

#include "menu/screen/screen_loop.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/loop_handles.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"

namespace zelk::menu {
namespace {

void (*closing_path)(Owners&) = nullptr;

// The definitions' link order is Up, Down, Left, Right; a Right move takes the fourth link.
LinkSide side_of(MoveDirection direction) {
    switch (direction) {
    case MoveDirection::Up: return LinkSide::Up;
    case MoveDirection::Down: return LinkSide::Down;
    case MoveDirection::Right: return LinkSide::Right;
    case MoveDirection::Left: return LinkSide::Left;
    }
    return LinkSide::Up;
}

}  // namespace

Status draw_screen_frame(ScreenState& state, bool) {
    Owners& owners = state.context.owners;
    shell::LoopHandles handles = owners::loop_handles(owners);
    shell::follow_window(handles);
    for (const ProgramSlot slot : {ProgramSlot::Screen, ProgramSlot::Scene, ProgramSlot::Overlay})
        ZELK_TRY(run_program_slot(owners, state.context.menu, slot));
    if (!shell::show_frame(handles)) close_from_screen(state.context);
    return ok();
}

Status draw_menu_items(Owners&, std::uint16_t) { return ok(); }
Status screen_screenshot(Owners&) { return ok(); }

Status move_along_link(LoopContext& context, std::uint16_t menu, MoveDirection direction) {
    MenuOwner& owner = context.menu;
    const std::uint32_t lit = owner.loop_store.read()->current_value;
    const LinkSide side = side_of(direction);
    const auto s = static_cast<std::size_t>(side);
    const Result<InlineSection<MenuItem>*> item = menus_store::menu_item(owner.menus_store, menu, lit);
    if (!item) return item.error();
    const ItemDef& from = definition_of(*(*item)->read());
    ItemLink link = from.links[s];
    const bool sideways = direction == MoveDirection::Left || direction == MoveDirection::Right;
    const auto sound = [&] {
        if (!(sideways && check_menu_flag(MenuFlag::FlowByte13, owner))) screen_world().play_menu_sound(context.owners, 1);
    };
    if (link.kind == static_cast<std::uint32_t>(LinkKind::Nothing)) return ok();
    if (link.kind == static_cast<std::uint32_t>(LinkKind::Action)) {
        sound();
        return screen_world().perform_item_action(context, packed_action(from.link_actions[s]));
    }
    std::uint32_t target = link.target;
    for (std::size_t walked = 0; !sideways; ++walked) {
        if (walked > menus_store::menu_items(owner.menus_store, menu).size())
            return Error::bad_input("no item that is not passed over along this link");
        const Result<InlineSection<MenuItem>*> next = menus_store::menu_item(owner.menus_store, menu, target);
        if (!next) return next.error();
        const MenuItem record = *(*next)->read();
        if ((record.passed_over & 1) == 0) break;
        const ItemLink on = definition_of(record).links[s];
        if (on.kind != static_cast<std::uint32_t>(LinkKind::Item)) return Error::bad_input(std::string(menus_store::item_past_end));
        target = on.target;
    }
    owner.loop_store.write()->current_value = target;
    sound();
    return ok();
}

std::uint32_t take_text_char(Owners&) { return 0; }

namespace net_screens {
Status lobby_loop(LoopContext&, std::uint8_t, const Invitation&) { return ok(); }
}  // namespace net_screens

void set_closing_path(void (*path)(Owners&)) {
    closing_path = path;
}

void close_from_screen(LoopContext& context) {
    if (!closing_path) panic("a window closed before the menus' closing path was set");
    closing_path(context.owners);
    panic("the closing path came back");
}

}  // namespace zelk::menu
