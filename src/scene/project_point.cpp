/*
 * One scene point goes from its integer place to a finished point record: read through the
 * overlay, rotated by the slot's view matrix, projected to the screen, then stored and flagged in
 * the scratch's bitmap. Everything that can fail comes before the first write, so a record is
 * never left half made.
 */
#include "scene/project_point.hpp"

#include "zelk/base/math/value.hpp"

namespace zelk::scene {

std::array<float, 3> rotate_scene_point(const std::array<std::int32_t, 3>& point, const x87::Matrix4& matrix) {
    double out[3];
    x87::transform_int_point(out, point.data(), matrix);
    return {x87::Value(out[0]).f32(), x87::Value(out[1]).f32(), x87::Value(out[2]).f32()};
}

std::array<float, 2> project_to_screen(const std::array<float, 3>& view, const ViewPlace& place, bool parallel,
                                       std::int32_t divisor_base) {
    using x87::Value;
    // Under the parallel switch w is the same for every point, so distance does not shrink the
    // picture. Otherwise G = 512 and a depth of 4096 give q = 0.125, and x = 100 lands 12.5 right
    // of the centre.
    const Value w = parallel ? Value(1.0) + Value(divisor_base) : Value(view[2]);
    const Value q = Value(place.g) / w;
    return {(Value(place.centre_x_f) + Value(view[0]) * q).f32(), (Value(place.centre_y_f) - Value(view[1]) * q).f32()};
}

Status project_point(ViewScratch& scratch, std::uint32_t n, std::uint32_t i, const ProjectionTables& tables,
                     race::PlainSlot& slot) {
    if (tables.course.scene_points.absent()) return Error::bad_input("no points");
    if (scratch.records == nullptr || !memory::point_table_ready(*scratch.records))
        return Error::bad_input("no point records");
    const auto point = ZELK_TRY(race::scene_points::point_at(tables.course, scratch.overlay, n, "scene::project_point"));

    x87::Matrix4 matrix;
    {
        // The matrix is copied out inside its own braces, so this read of the slot ends before
        // place_of goes to the slot again.
        auto view = slot.read<race::PlainCell::MatrixWords>();
        for (std::size_t k = 0; k < 16; ++k) matrix.m[k] = view->f32(view_matrix_at + 4 * k);
    }
    const std::array<float, 3> rotated = rotate_scene_point(point, matrix);
    std::array<float, 2> screen{0.0f, 0.0f};
    // A point nearer than near_depth keeps screen 0, 0, which avoids dividing by a tiny, zero or
    // negative depth; its view coordinates and depth are still recorded.
    if (rotated[2] >= near_depth) screen = project_to_screen(rotated, place_of(slot), tables.parallel != 0, tables.divisor_base);
    float depth = rotated[2];
    // Only the stored depth is shifted, after the projection has used the true one: 300000 is
    // stored as 37856.
    if (tables.depth_offset_mode == 1) depth = (x87::Value(rotated[2]) - x87::Value(depth_offset)).f32();

    // Records count from 1 and i must lie in 1 to 8192. Record 65 starts at byte 2048 and is bit 0
    // of the bitmap's second word.
    const std::size_t at = std::size_t{i - 1} * point_record_size;
    auto& records = *scratch.records;
    records.set_u32(at + record::point, n);
    records.set_f32(at + record::screen_x, screen[0]);
    records.set_f32(at + record::view_x, rotated[0]);
    records.set_f32(at + record::view_y, rotated[1]);
    records.set_f32(at + record::depth, depth);
    records.set_f32(at + record::screen_y, screen[1]);
    scratch.projected[(i - 1) / 64] |= std::uint64_t{1} << ((i - 1) % 64);
    return ok();
}

}  // namespace zelk::scene
