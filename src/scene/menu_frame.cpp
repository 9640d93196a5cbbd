/*
 * Resets the live slot's view and then runs the optional callbacks of a menu frame in a fixed
 * order, stopping at the first that gives a result or an error.
 */
#include "scene/menu_frame.hpp"

#include "scene/view_layout.hpp"

namespace zelk::scene {

namespace {

namespace cell = race::view_layout::cell;
constexpr std::int32_t menu_right = 800;

}  // namespace

MenuResult menu_view_step(MenuFrameContext& context) {
    {
        // The block ends this write to the view cell before the reset callback is handed the slot;
        // the cell is taken afresh for the extents.
        auto view = context.slot.write<race::PlainCell::ViewCell>();
        view->set_u32(cell::view_x, 0);
        view->set_u32(cell::view_y, 0);
        view->set_i32(cell::lens_scale, race::view_layout::full_lens);
    }
    if (context.reset_menu_view) context.reset_menu_view(context.slot);
    auto view = context.slot.write<race::PlainCell::ViewCell>();
    view->set_i32(cell::extents + 8, 0);
    view->set_i32(cell::extents + 12, menu_right);
    view->set_f32(cell::extents_float + 8, 0.0f);
    view->set_f32(cell::extents_float + 12, static_cast<float>(menu_right));
    return {};
}

MenuResult show_menu_frame(MenuFrameContext& context) {
    menu_view_step(context);
    if (context.car_picture) {
        MenuResult picture = context.car_picture();
        if (!picture.is_nothing()) return picture;
    }
    if (context.wash) {
        // The value stays at nothing, but the error makes is_nothing false, so the loop can still
        // tell.
        if (auto failed = context.wash()) return {nothing, std::move(failed)};
    }
    if (context.show_frame) context.show_frame();
    return {};
}

}  // namespace zelk::scene
