/*
 * Turns the objects that the marks settings list into shape sets, then follows the farthest point
 * pairs through the swing to fill the corner tables from which masks and pixels are made. The
 * stages pass their results on through the shared marks block, so their order is fixed: work
 * block, sets, angle check, corner tables, spans, rings, pixels. Entry 0 of the shape entries is
 * the working set; finished sets are copied to the entries after it. The swing stages read entry 0
 * and so follow the last set built. A refusal at one stage ends the build there.
 */
#include "effects/shapes/build_shapes.hpp"

#include <vector>

#include "effects/init_marks.hpp"
#include "effects/shapes/pixels.hpp"
#include "effects/shapes/spans.hpp"
#include "effects/shapes/turns.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using marks::MarksBlock;
using marks::ShapeBlock;
using marks::ShapeEntry;
using x87::Value;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Puts a zero-filled block of work_block_size bytes, held as 32-bit words, in place for the span
// and pixel stages. A thread already inside a step on the block is turned away first, because the
// step below would enter it a second time.
Status take_work_block(MarksBlock& block) {
    if (block.work_block.held_by_this_thread()) return refused(plain_run::reached_again);
    {
        marks::WorkBlock::Step step(block.work_block);
        step.value() = std::vector<std::uint32_t>(marks::work_block_size / 4);
    }
    auto held = block.work_held.write();
    memory::count_in(marks::work_block_size, &*held);
    return ok();
}

// Counts out the amount in the held word before zeroing that word; the other order would count out
// nothing. The words are freed last.
Status give_work_block_back(MarksBlock& block) {
    if (block.work_block.held_by_this_thread()) return refused(memory::holding_a_block);
    auto held = block.work_held.write();
    memory::count_out(*held);
    *held = 0;
    marks::WorkBlock::Step step(block.work_block);
    step.value().reset();
    return ok();
}

// The kind and the listed objects, from the handed-over settings.
Result<std::vector<std::uint32_t>> listed_objects(MarksBlock& block) {
    // The kind is checked here because it later indexes the per-kind values and textures. A count
    // of 19 passes and 20 is refused; zero or less gives an empty list. Object numbers lie four
    // bytes apart, so number 3 is read 12 bytes past the first.
    const auto handover = block.handover.read();
    if (handover->marks_kind >= marks::kind_count) return refused(shape_kind_past);
    if (handover->settings == nullptr || handover->handed != 1) return refused(no_marks_settings);
    const auto settings = handover->settings->read();
    const std::int32_t n = settings->i32(ms::shape_object_count);
    if (n >= 20) return refused(too_many_shape_objects);
    std::vector<std::uint32_t> objects;
    for (std::int32_t i = 0; i < n; ++i) objects.push_back(settings->u32(ms::shape_objects + 4 * static_cast<std::size_t>(i)));
    return objects;
}

// Tries every object before any set is built, so that an unfit one is refused while the entries
// still hold their old sets. The angles and the set count are only borrowed for the trial, which
// is why the loop breaks instead of returning: the old values go back either way.
Status pre_check(ShapeBlock& shapes, const std::vector<std::uint32_t>& objects, const ShapeTables& tables,
                 float turn_angle) {
    const float r0 = shapes.r0, r1 = shapes.r1;
    const std::uint32_t count = shapes.set_count;
    shapes.r0 = shapes.r1 = turn_angle;
    shapes.set_count = 0;
    Status status = ok();
    for (std::uint32_t object : objects) {
        status = shape_points::check_shape_object(shapes, object, tables.objects);
        if (!status) break;
    }
    shapes.r0 = r0, shapes.r1 = r1;
    shapes.set_count = count;
    return status;
}

// Turns list's points back by the rest angle about the first axis, in place over all 64 slots.
Status turn_back(ShapeBlock& shapes, marks::PointList& points, float rest) {
    x87::X87Extended angle = x87::f64_to_f80(rest);
    // Byte 9 holds the sign bit of the 80-bit number, so flipping it negates the angle exactly:
    // 1.0 ends in the bytes FF 3F, and -1.0 in FF BF.
    angle.bytes[9] ^= 0x80;
    ZELK_TRY(x87::axis_rotation_matrix(0, shapes.build_matrix.m.data(), angle));
    return matrix3::transform_run(marks::point_bytes(points), marks::point_bytes(points), static_cast<std::int32_t>(marks::shape_points),
                                  shapes.build_matrix);
}

// Builds one object's set in entry 0 and copies it out as the last step. The values and angles go
// into the shared shape block first, as the object check is handed that block and not the numbers
// themselves.
Status build_set(ShapeBlock& shapes, std::uint32_t object, const ShapeTables& tables, std::uint32_t kind,
                 float turn_angle) {
    shapes.v0 = shapes.first_values[kind];
    shapes.v1 = shapes.s0;
    shapes.v2 = shapes.second_values[kind];
    shapes.v3 = shapes.s1;
    shapes.r0 = shapes.r1 = turn_angle;
    ZELK_TRY(shape_points::check_shape_object(shapes, object, tables.objects));
    // At this count the object is passed over without an error, and entry 0 keeps the set built
    // before it.
    if (shapes.set_count == marks::shape_entries) return ok();
    if (shapes.set_count > 32) return refused(shape_set_past);
    ShapeEntry& e = shapes.entries[0];
    // The second and third values change places here: swing 0 and 1 come from the kind's own two
    // values, swing 2 and 3 from s0 and s1. The later stages take swing 0 for part a and swing 1
    // for part b.
    e.swing = {(Value(shapes.v0) * Value(shapes.factors[0])).f32(), (Value(shapes.v2) * Value(shapes.factors[1])).f32(),
               (Value(shapes.v1) * Value(shapes.factors[2])).f32(), (Value(shapes.v3) * Value(shapes.factors[3])).f32()};
    e.reserved = {};
    e.rest = {shapes.r0, shapes.r1};
    // Entry 0 still carries the previous object's set, so its counts must return to zero before
    // points are gathered.
    e.count_a = e.count_b = 0;
    const std::uint32_t first = tables.objects.first_face[object], faces = tables.objects.face_count[object];
    for (std::uint32_t f = first; f < first + faces; ++f) {
        const std::uint32_t address = tables.face_address(f);
        // Byte 7 of a face is matched against the low byte of each texture number, so a texture of
        // 0x112 matches a face byte of 0x12. When both textures share that byte, the faces all go
        // to list a.
        const std::uint8_t texture = ZELK_TRY(shared_table::object_face_byte(tables.faces, address + 7));
        if (texture == static_cast<std::uint8_t>(shapes.texture_a))
            ZELK_TRY(shape_points::add_face_points(shapes, 0, tables.faces, address));
        else if (texture == static_cast<std::uint8_t>(shapes.texture_b))
            ZELK_TRY(shape_points::add_face_points(shapes, 1, tables.faces, address));
    }
    // The counts bound the loops over fixed lists below; a list of exactly 64 points still fits.
    if (e.count_a > marks::shape_points || e.count_b > marks::shape_points) return refused(shape_points::points_list_past);
    for (int list = 0; list < 2; ++list) {
        const std::uint32_t count = list == 0 ? e.count_a : e.count_b;
        auto& addresses = list == 0 ? e.addresses_a : e.addresses_b;
        marks::PointList& points = list == 0 ? e.points_a : e.points_b;
        marks::Point3& pivot = list == 0 ? e.pivot_a : e.pivot_b;
        // Point numbers become addresses in the points table, 12 bytes for three coordinates: with
        // a base of 1, point 5 lies at 61.
        for (std::uint32_t i = 0; i < count; ++i) addresses[i] = addresses[i] * 12 + tables.points_base;
        for (std::int32_t i = static_cast<std::int32_t>(count) - 1; i >= 0; --i) {
            const auto p = ZELK_TRY(shared_table::object_point(tables.points, addresses[static_cast<std::size_t>(i)]));
            for (std::size_t k = 0; k < 3; ++k) points[3 * static_cast<std::size_t>(i) + k] = p[k];
        }
        // The pivot is the point with the smallest second coordinate. The walk runs from the end
        // and needs a strictly smaller value, so the highest index wins a tie: with 4, 2, 2 the
        // pivot is point 2.
        std::int32_t best = INT32_MAX;
        for (std::int32_t i = static_cast<std::int32_t>(count) - 1; i >= 0; --i) {
            const std::int32_t* p = &points[3 * static_cast<std::size_t>(i)];
            if (p[1] < best) {
                best = p[1];
                pivot = {p[0], p[1], p[2]};
            }
        }
        // Makes the points relative to the pivot, which itself becomes 0, 0, 0. Unsigned
        // subtraction lets far-apart coordinates wrap where signed overflow would be undefined.
        for (std::uint32_t i = 0; i < count; ++i)
            for (std::size_t k = 0; k < 3; ++k)
                points[3 * i + k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(points[3 * i + k]) -
                                                             static_cast<std::uint32_t>(pivot[k]));
    }
    // The rotation turns about the origin, so the pivot must already have been subtracted. The
    // farthest pairs are then sought on the turned points.
    ZELK_TRY(turn_back(shapes, e.points_a, shapes.r0));
    ZELK_TRY(turn_back(shapes, e.points_b, shapes.r1));
    ZELK_TRY(shape_points::find_farthest_pairs(shapes));
    // Copied only now, so that the stored set includes its pairs. The first set lands in entry 1,
    // which leaves entry 0 free for the next object.
    shapes.entries[shapes.set_count + 1] = e;
    ++shapes.set_count;
    return ok();
}

// The swing angles of every step against the rotation's reach, for both parts.
Status check_swing(MarksBlock& block, float turn_angle) {
    // Works on a copy of the values and tries both angles of each part at every swing step, so an
    // angle out of reach is refused before the corner tables are touched. Part a uses turn
    // parameters 0 and 2, part b 4 and 6, as the corner tables do.
    const marks::ShapeValues values = *block.shape_values.read();
    const auto shapes = block.shapes.read();
    const ShapeEntry& e = shapes->entries[0];
    const std::pair<float, std::pair<std::size_t, std::size_t>> parts[2] = {{e.swing[0], {0, 2}}, {e.swing[1], {4, 6}}};
    for (const auto& [swing, parameters] : parts)
        for (std::int32_t s = 0; s < static_cast<std::int32_t>(marks::swing_steps); ++s) {
            const float a1 = turns::turn_angles(values, s, swing, values.turn_parameters[parameters.first]).second;
            const float a2 = turns::turn_angles(values, s, swing, values.turn_parameters[parameters.second]).second;
            ZELK_TRY(shape_points::check_shape_angles(*shapes, turn_angle, a1, a2));
        }
    return ok();
}

// For each part and swing step, places the shape at that step's angles and records where its
// farthest pair stands. Those two points become the step's corners.
Status corner_tables(MarksBlock& block, const ShapeTables& tables, float turn_angle) {
    for (int r = 0; r < 2; ++r) {
        for (std::int32_t s = 0; s < static_cast<std::int32_t>(marks::swing_steps); ++s) {
            float a1, a2;
            {
                // This inner scope ends the hold on the values, and the read of the shapes ends
                // with its own statement, so neither is still held when the shapes are taken for
                // writing below.
                auto values = block.shape_values.write();
                const float swing = block.shapes.read()->entries[0].swing[static_cast<std::size_t>(r)];
                const std::size_t first = r == 0 ? 0 : 4;
                a1 = turns::ring_turn_angle(s, swing, *values, values->turn_parameters[first]);
                a2 = turns::ring_turn_angle(s, swing, *values, values->turn_parameters[first + 2]);
            }
            if (block.handover.read()->stage_tables == nullptr) return refused(no_stage_tables);
            auto shapes = block.shapes.write();
            ZELK_TRY(shape_points::place_shape_points(tables.points, *shapes, turn_angle, a1, a2));
            const auto pair = shape_points::farthest_pair_of(*shapes, r);
            if (pair[0] >= marks::shape_points || pair[1] >= marks::shape_points) return refused(marks_table_past);
            const marks::PointList& turned = r == 0 ? shapes->entries[0].points_a : shapes->entries[0].points_b;
            auto store = block.mask_store.write();
            marks::CornerPair& corners = (r == 0 ? store->corners_a : store->corners_b)[static_cast<std::size_t>(s)];
            for (std::size_t c = 0; c < 2; ++c) {
                const std::int32_t* p = &turned[3 * pair[c]];
                corners[c] = {p[0], static_cast<std::int32_t>(static_cast<std::uint32_t>(p[1]) + marks::corner_rise), p[2]};
            }
        }
    }
    // Orders each step's two corners by comparing the square sums of their first two coordinates.
    // Only those two are exchanged: (5, 9, 1) and (2, 3, 4) become (2, 3, 1) and (5, 9, 4), the
    // third staying in place.
    auto store = block.mask_store.write();
    for (std::size_t s = 0; s < marks::swing_steps; ++s)
        for (marks::CornerTable* table : {&store->corners_a, &store->corners_b}) {
            auto& [first, second] = (*table)[s];
            if (x87::compare_square_sums(first[0], first[1], second[0], second[1]) != 0) {
                std::swap(first[0], second[0]);
                std::swap(first[1], second[1]);
            }
        }
    return ok();
}

Status build(MarksBlock& block, const ShapeTables& tables) {
    ZELK_TRY(take_work_block(block));
    const std::vector<std::uint32_t> objects = ZELK_TRY(listed_objects(block));
    const float turn_angle = *block.angle_c.read();
    const std::uint32_t kind = block.handover.read()->marks_kind;
    {
        auto shapes = block.shapes.write();
        ZELK_TRY(pre_check(*shapes, objects, tables, turn_angle));
        // The trial put the old count back, so it is cleared here; otherwise the new sets would be
        // added behind those of an earlier build. The textures must also be set before the first
        // set, which sorts faces by them.
        shapes->set_count = 0;
        shapes->texture_a = shapes->textures_a[kind];
        shapes->texture_b = shapes->textures_b[kind];
        for (std::uint32_t object : objects) ZELK_TRY(build_set(*shapes, object, tables, kind, turn_angle));
        if (block.handover.read()->marks_kind >= marks::kind_count) return refused(shape_kind_past);
        // The corner tables use these indices to reach into the 64-point lists. The scope then
        // closes, because the swing check takes the shapes again itself.
        const ShapeEntry& e = shapes->entries[0];
        for (std::uint32_t index : {e.pair_a[0], e.pair_a[1], e.pair_b[0], e.pair_b[1]})
            if (index >= marks::shape_points) return refused(farthest_pair_past);
    }
    ZELK_TRY(check_swing(block, turn_angle));
    ZELK_TRY(corner_tables(block, tables, turn_angle));
    ZELK_TRY(spans::convert_corner_tables(block));
    ZELK_TRY(spans::lay_rings(block));
    return pixels::build_ring_pixels(block);
}

}  // namespace

// The work block is given back only after the whole build, since the pixel stage still reads its
// spans from it.
Status build_shapes(MarksBlock& block, const ShapeTables& tables) {
    const turns::KeptRounding rounding;
    ZELK_TRY(build(block, tables));
    rounding.restore();
    return give_work_block_back(block);
}

}  // namespace zelk::effects
