/*
 * Takes a car's shadow from its raw block to the course. shadow_car_of copies the needed fields
 * out of the block; draw_car_shadow builds the outline, writes its points and entries, and then
 * lays it on the course records found for the car's position. ShadowLay carries the shared state
 * between these steps.
 */
#include "scene/shadows/draw_car_shadow.hpp"

#include <cstring>

#include "zelk/base/memory/shared_table.hpp"

namespace zelk::car_shadow {

ShadowCar shadow_car_of(std::span<const std::uint8_t, blocks::car_size> block, std::uint32_t corner_count,
                        const x87::Matrix4& matrix) {
    ShadowCar car;
    std::memcpy(&car.x, block.data() + 216, 4);
    std::memcpy(&car.z, block.data() + 224, 4);
    car.corner_count = corner_count;
    // Each array is copied whole, 64 floats in 256 bytes, whatever the corner count.
    std::memcpy(car.corner_x.data(), block.data() + 2100, 256);
    std::memcpy(car.corner_y.data(), block.data() + 2356, 256);
    std::memcpy(car.corner_z.data(), block.data() + 2612, 256);
    car.matrix = matrix;
    return car;
}

Status draw_car_shadow(ShadowDraw& draw, const ShadowCar& car, const ShadowLight& light) {
    ShadowLay& lay = draw.lay;
    ShadowHull hull;
    ZELK_TRY(build_shadow_hull(car, light, lay.ground_height, hull));
    // Too small an outline means no shadow and is no error.
    if (hull.points.size() < 3) return ok();
    // The hull's cells are the shadow list's 64.
    if (hull.points.size() > 64) return Error::bad_input(std::string(hull_past_list));
    ZELK_TRY(write_hull_points(hull, lay.base, draw.darkness, lay.write_point, lay.path.draw.points));
    // The count and car position must be in lay before the walk below, since lay_on_record is
    // handed only lay and a record number.
    lay.hull_count = static_cast<std::uint32_t>(hull.points.size());
    lay.car_x = car.x;
    lay.car_z = car.z;
    return shared_table::course_records_try_each(lay.course.records, draw.record_count, car.x, car.z,
                                                 [&](std::uint32_t record) { return lay_on_record(lay, record); });
}

}  // namespace zelk::car_shadow
