// The race cars' shadows in one view, laid on the course between the view's two lists: each car
// the view draws throws its shadow corners straight down onto the faces under it, drawn as
// multiplying polygons of the shadow texture with depth writes off. The ground under a corner is
// searched in the course as the view found it; the shadows' scratch points lie past the course's
// own points, in the view's copy of the scene points.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "race/frame_draw/session_view.hpp"
#include "race/frame_draw/view_cars.hpp"
#include "scene/drawing/placed_objects.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::race::frame_draw {

// What the shadows read of the race, copied under the session's lock as the view starts: the
// eight car blocks, the course's cell tables and counts, the course's own point count (the
// shadows' scratch points follow it), the unit factor and the scene block's shadow darkness.
struct ViewShadowTables {
    std::vector<std::uint8_t> car_blocks;
    course::KindTables kinds{};
    course::CourseCounts counts{};
    std::uint32_t point_base = 0;
    float unit_factor = 65536.0f;
    std::uint32_t darkness = 0;
};
ViewShadowTables view_shadow_tables(Session& session);

// The view the shadows are laid in.
struct ViewShadows {
    CourseDrawing& drawing;
    const CourseTables& course;
    const ViewShadowTables& tables;
    const ViewCarTables& cars;
    std::array<std::uint32_t, 8> draw_words{};  // the cars' drawing words in this view
    std::uint32_t race_cars = 1;
    const scene::PlacedObjectLight& light;  // the scene block's light heading and elevation
};

// Every drawn race car's shadow; the view's polygon work and settings are as they were after.
Status draw_view_car_shadows(const ViewShadows& view);

}  // namespace zelk::race::frame_draw
