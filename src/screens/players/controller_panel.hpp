// The controller page's panel: the chosen device's name, kind, strength, own text and yes/no
// setting at x 444 in typeface 41, with the page's device items enabled, or, without a device,
// those items dimmed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::uint32_t no_device_text = 1389, yes_text = 0x202A, no_text = 0x202B;
inline constexpr std::int32_t controller_panel_x = 444;

// The description of the current device.
struct ControllerDetails {
    std::string name;
    std::uint32_t kind = 0;
    std::uint32_t strength = 0;
    std::uint32_t text = 0;
    std::uint8_t strength_shown = 0;
    std::uint8_t yes_no = 0;
};

// The current menu needs 7 items with a device, 8 without ("an item past its menu's end").
Status draw_controller_details(DrawContext& context, menu::MenuOwner& menus,
                               const std::optional<ControllerDetails>& device);

}  // namespace zelk::screens
