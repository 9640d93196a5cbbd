#include "scene/shadows/draw_car_shadow.hpp"

#include "zelk/base/memory/shared_table.hpp"

namespace zelk::car_shadow {

Status draw_car_shadow(ShadowDraw& draw, const ShadowCar& car, const ShadowLight& light) {
    ShadowLay& lay = draw.lay;
    ShadowHull hull;
    ZELK_TRY(build_shadow_hull(car, light, lay.ground_height, hull));
    if (hull.points.size() < 3) return ok();
    ZELK_TRY(write_hull_points(hull, lay.base, draw.darkness, lay.write_point, lay.path.draw.points));
    lay.hull_count = static_cast<std::uint32_t>(hull.points.size());
    lay.car_x = car.x;
    lay.car_z = car.z;
    return shared_table::course_records_try_each(lay.course.records, draw.record_count, car.x, car.z,
                                                 [&](std::uint32_t record) { return lay_on_record(lay, record); });
}

}  // namespace zelk::car_shadow
