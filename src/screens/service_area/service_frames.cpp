/*
 * Builds a frame by putting draw callbacks into a ServiceAreaSteps and handing them to
 * draw_loop_service_area with the loop's handles. The service frame sets both the box step and the
 * text step; the fade frame sets only the first, which draws its one quad. Both frames return ok
 * whatever a step returned.
 */
#include "screens/service_area/service_frames.hpp"

#include <algorithm>

#include "owners/loop_handles.hpp"
#include "screens/service_area/loop_service_area.hpp"
#include "screens/service_area/scene_quads.hpp"
#include "screens/service_area/service_texts.hpp"

namespace zelk::screens {

Status draw_service_screen_frame(Owners& owners) {
    shell::LoopHandles handles = owners::loop_handles(owners);
    ServiceAreaSteps steps;
    // The boxes are scene quads, drawn with the frame's 3D part; the texts lie over them in 2D.
    steps.draw_work_store = [&owners] { return service_area_boxes(owners); };
    steps.draw_service_area = [&owners] { return draw_service_area(owners); };
    draw_loop_service_area(handles, std::move(steps));
    return ok();
}

Status draw_fade_frame(Owners& owners) {
    shell::LoopHandles handles = owners::loop_handles(owners);
    ServiceAreaSteps steps;
    steps.draw_work_store = [&owners]() -> Status {
        // The level is read when the step runs, not when the frame is set up.
        const std::uint32_t level = owners.screens->state_store.read()->fade_level;
        service_area::SceneQuads quads;
        return draw_fade_quad(quads.draw(), level);
    };
    draw_loop_service_area(handles, std::move(steps));
    return ok();
}

Status draw_fade_quad(const service_area::QuadDraw& quad, std::uint32_t fade_level) {
    // Clamped before the narrowing cast: 256 would otherwise wrap to alpha 0, a clear quad.
    const auto alpha = static_cast<std::uint8_t>(std::min<std::uint32_t>(fade_level, 255));
    return quad(scene::ScreenRectangle{0, 800, 0, 600, service_area::background_colour, alpha});
}

}  // namespace zelk::screens
