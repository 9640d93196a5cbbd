// Front-end frames without a scene: the menu's reset of the live plain slot's view, one frame
// of a picture over it (the results screens' car pictures), and the pieces of the car set-up
// saving loop that keep the view reset while the menu runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "zelk/base/error.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {

inline constexpr std::int32_t nothing = -1;

// What a menu step gives: nothing (the loop goes on), another result, or an error.
struct MenuResult {
    std::int32_t value = nothing;
    std::optional<Error> error;
    bool is_nothing() const { return value == nothing && !error; }
};

// What a menu frame reaches: the live slot, the scene's menu view reset, the car-picture step, the
// wash of the picture buffer onto the window (an error or none) and the frame shown.
struct MenuFrameContext {
    race::PlainSlot& slot;
    std::function<void(race::PlainSlot&)> reset_menu_view;
    std::function<MenuResult()> car_picture;
    std::function<std::optional<Error>()> wash;
    std::function<void()> show_frame;
};

// The view reset alone: the view at the corner with the full lens, the scene's reset, then the
// extents from left 0 to right 800. Always nothing.
MenuResult menu_view_step(MenuFrameContext& context);

// The view reset, the car picture, the wash and the frame; a car-picture result other than
// nothing comes back at once, a failed wash as an error, without a frame shown.
MenuResult show_menu_frame(MenuFrameContext& context);

// The car set-up saving loop's item pairs: a menu variable's byte in the menu state and the
// constant its provider returns.
struct ItemPair {
    std::size_t menu_byte;
    std::uint32_t constant;
};
inline constexpr std::array<ItemPair, 3> save_setup_items = {{{58648, 0x00650000u}, {58636, 0x00060000u},
                                                               {58640, 0x00C10000u}}};

}  // namespace zelk::scene
