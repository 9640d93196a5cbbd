/*
 * Moves the menu choice along the links of the current item and takes menu screenshots. A move
 * picks the link slot for its direction, turns the carousel or the page on sideways moves, and
 * then either makes the linked item current or performs the link's action. Up and down moves walk
 * on past items that are passed over. The choice, the pages and the carousel live in the menu
 * owner's stores.
 */
#include "menu/screen/item_navigation.hpp"

#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screenshots/write_screen_pcx.hpp"
#include "menu_state/carousel_turn.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/owners.hpp"

namespace zelk::menu {
namespace {

// Bounds the walk, as the links of passed-over items can lead round in a ring.
constexpr std::size_t longest_walk = 256;
// Where a passed-over item's link of kind 0 or 1 leads: past any menu of the data.
constexpr std::uint32_t nowhere_target = 111;
constexpr std::uint32_t action_target = static_cast<std::uint32_t>(-998);

bool sideways(MoveDirection direction) {
    return direction == MoveDirection::Right || direction == MoveDirection::Left;
}

// The first item from `target` on that is not passed over, following each passed-over item's
// own link in the slot.
Result<std::uint32_t> walk_to_shown(const MenuShape& shape, std::uint32_t target, std::size_t slot) {
    for (std::size_t walked = 0; walked < longest_walk; ++walked) {
        // If 3 is passed over and its link in this slot leads to 4, a walk from 3 looks at 4 next
        // and returns it if it is shown.
        const MenuItem item = *ZELK_TRY(item_in(shape, target))->read();
        if ((item.passed_over & 1) == 0) return target;
        const ItemLink on = definition_in(shape, item).links[slot];
        switch (static_cast<LinkKind>(on.kind)) {
        case LinkKind::Nothing: target = nowhere_target; break;
        case LinkKind::Action: target = action_target; break;
        default: target = on.target; break;
        }
    }
    return Error::bad_input(std::string(nothing_but_passed_over));
}

// The page turner after a sideways move (not stored until the move is known to go through).
PageTurner turned(PageTurner turner, MoveDirection direction) {
    const std::uint8_t before = turner.last_direction;
    if (direction == MoveDirection::Right) {
        turner.last_direction = 1;
        turner.last_step = 0;
        // Right turns the page only if the last sideways move was also to the right; after a left
        // move it just records the new direction. With 3 pages, page 2 wraps to 0.
        if (turner.count != 1 && before == 1) turner.page = turner.page + 1 >= turner.count ? 0 : turner.page + 1;
    } else {
        turner.last_direction = 2;
        turner.last_step = -1;
        // Left turns the page unless the last move was to the right. With 3 pages, page 0 wraps to
        // 2.
        if (turner.count != 1 && before != 1) turner.page = turner.page - 1 < 0 ? turner.count - 1 : turner.page - 1;
    }
    return turner;
}

}  // namespace

LinkSide link_slot(MoveDirection direction) {
    switch (direction) {
    case MoveDirection::Up: return LinkSide::Up;
    case MoveDirection::Down: return LinkSide::Down;
    case MoveDirection::Right: return LinkSide::Right;
    case MoveDirection::Left: return LinkSide::Left;
    }
    return LinkSide::Up;
}

Status follow_item_link(LoopContext& context, MoveDirection direction) {
    const std::uint32_t word = context.menu.loop_store.read()->current_menu;
    // The stored menu number counts from 1, so 1 stands for menu 0 and 0 is refused.
    if (word < 1 || word > menu_count) return Error::bad_input(std::string(no_current_menu));
    return follow_item_link_in(context, menu_shape(context.menu.menus_store, static_cast<std::uint16_t>(word - 1)),
                               direction);
}

Status follow_item_link_in(LoopContext& context, const MenuShape& shape, MoveDirection direction) {
    MenuOwner& owner = context.menu;
    const std::uint32_t current = owner.loop_store.read()->current_value;
    const ItemDef& from = definition_in(shape, *ZELK_TRY(item_in(shape, current))->read());
    const auto slot = static_cast<std::size_t>(link_slot(direction));
    const bool side = sideways(direction);
    // Comes before the link is looked at, so the carousel turns even when the item has no link on
    // that side.
    if (side && owner.flow_store.read()->carousel_follows_choice == 1)
        start_carousel_turn(*owner.carousel_store.write(), direction == MoveDirection::Right);

    std::optional<PageTurner> pages;
    if (side && owner.draw_store.read()->paging == 1) pages = turned(*owner.page_turner.read(), direction);

    const ItemLink link = from.links[slot];
    std::uint32_t target = link.target;
    // Sideways moves take the link's target as it stands, even if that item is passed over.
    if (link.kind == static_cast<std::uint32_t>(LinkKind::Item) && !side)
        target = ZELK_TRY(walk_to_shown(shape, target, slot));
    // Stored ahead of the test for an empty link, so an item without a sideways link still turns
    // the page.
    if (pages) *owner.page_turner.write() = *pages;

    if (link.kind == static_cast<std::uint32_t>(LinkKind::Nothing)) return ok();
    // An empty link has returned by now and makes no sound. The flag mutes sideways moves only.
    if (!(side && check_menu_flag(MenuFlag::FlowByte13, owner) == 1)) screen_world().play_menu_sound(context.owners, 1);
    if (link.kind == static_cast<std::uint32_t>(LinkKind::Item)) {
        owner.loop_store.write()->current_value = target;
        return ok();
    }
    return screen_world().perform_item_action(context, packed_action(from.link_actions[slot]));
}

Status menu_screenshot(Owners& owners) {
    {
        // The inner block lets go of the slot's lock before the picture is locked and written.
        // Without a screen there is nothing to save, which is not an error.
        shell::ScreenSlot& slot = shell::screen_slot();
        PoisonGuard guard(slot.lock);
        if (slot.lock.poisoned() || slot.record.state == shell::no_screen_yet) return ok();
    }
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const shell::WindowRecord& window = owners.system->window_record;
    // A surface that is already locked is used as it is and left locked; only a lock taken here is
    // cleared below.
    const bool locked_here = gfx.surface.locked == 0;
    if (locked_here && !gfx::lock_screen(gfx, window)) return ok();
    // The result is kept until the surface is unlocked, so a failed write does not leave it
    // locked.
    const Result<bool> written = gfx::write_screen_pcx(std::nullopt, 0, gfx, window);
    if (locked_here) gfx.surface.locked = 0;
    if (!written) return written.error();
    return ok();
}

}  // namespace zelk::menu
