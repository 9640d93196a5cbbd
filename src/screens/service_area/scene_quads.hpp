// The menu screen's flat quads through the scene: a fresh set of point records and polygon work
// over the whole 800 x 600 screen for each screen drawn, each quad clipped and fanned onto the
// calling thread's draw recorder (none: the quad is clipped and dropped).
#pragma once

#include <memory>

#include "scene/drawing/flat_quad.hpp"
#include "screens/service_area/service_boxes.hpp"

namespace zelk::screens::service_area {

inline constexpr float menu_quad_depth = 4096.0f, menu_view_depth = 65536.0f;

// The whole 800 x 600 menu screen as a view's place: its centre in the middle, `lens` its
// projection scale and `view_depth` the depth the fans' depths are taken over.
scene::ViewPlace menu_screen_place(float lens, float view_depth);

class SceneQuads {
public:
    SceneQuads();
    ~SceneQuads();
    SceneQuads(const SceneQuads&) = delete;
    SceneQuads& operator=(const SceneQuads&) = delete;

    Status draw(const scene::ScreenRectangle& rectangle);
    // The quad operation over these tables (they must outlive it).
    QuadDraw draw() {
        return [this](const scene::ScreenRectangle& r) { return draw(r); };
    }

private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace zelk::screens::service_area
