/*
 * Draws the panel from a description of the device and switches the current menu's items to match.
 * The menu is checked first; then item marks and printed lines alternate down the panel, and the
 * first step that fails ends it. Both outcomes use the same text id: as the whole message without
 * a device, and as the base of the kind's text with one.
 */
#include "screens/players/controller_panel.hpp"

#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu_state/menus_store.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

// The text is taken by value, so adding the closing 0 leaves the caller's string alone.
Status print_controller_panel_text(DrawContext& context, std::string text, std::int32_t y) {
    text.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
    ZELK_TRY(gfx::print_text_via(false, 41, gfx::text_bytes(text), controller_panel_x, y, context.sink));
    return ok();
}

// The range includes last; a refused item stops the loop with the earlier ones already marked.
Status set_controller_panel_items(menu::MenuOwner& menus, std::uint32_t first, std::uint32_t last, bool enabled) {
    for (std::uint32_t item = first; item <= last; ++item) ZELK_TRY(mark_menu_item(menus, item, enabled));
    return ok();
}

}  // namespace

Status draw_controller_details(DrawContext& context, menu::MenuOwner& menus,
                               const std::optional<ControllerDetails>& device) {
    // The last item the panel reaches must be there before anything changes.
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    // Menus are numbered from 1 but looked up from 0, so 0 must be turned away before the
    // subtraction below.
    if (current < 1 || current > menu::menu_count) return Error::bad_input(std::string(no_current_menu));
    const auto last = menu::menus_store::menu_item(menus.menus_store, static_cast<std::uint16_t>(current - 1),
                                                   device ? 7 : 8);
    if (!last) return last.error();
    if (!device) {
        ZELK_TRY(set_controller_panel_items(menus, 3, 8, false));
        return print_id_column(context, no_device_text, 213);
    }
    ZELK_TRY(set_controller_panel_items(menus, 3, 7, true));
    ZELK_TRY(print_controller_panel_text(context, device->name, 213));
    // The kind is an offset from 1389: kind 2 prints text 1391, and kind 0 prints the same text as
    // no device.
    ZELK_TRY(print_id_column(context, no_device_text + device->kind, 240));
    // This has to follow the enabling of items 3 to 7, which would otherwise turn item 4 back on.
    ZELK_TRY(mark_menu_item(menus, 4, device->strength_shown != 0));
    // A strength of 0 prints text 1389 in place of a percentage, even though item 4 stays enabled.
    if (device->strength_shown != 0 && device->strength > 0)
        ZELK_TRY(print_controller_panel_text(context, strings::format::percent_text(device->strength), 267));
    else
        ZELK_TRY(print_id_column(context, no_device_text, 267));
    ZELK_TRY(print_id_column(context, device->text, 348));
    ZELK_TRY(mark_menu_item(menus, 8, device->strength_shown != 0));
    return print_id_column(context, device->yes_no == 1 ? yes_text : no_text, 375);
}

}  // namespace zelk::screens
