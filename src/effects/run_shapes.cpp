/*
 * Runs the marks' shape step once per call: it copies the settings into the frame, morphs the
 * cars' object points, runs the lines, turns the view vectors, places the shapes and bends the
 * splines. The steps share the marks block and the settings section, and later ones use what
 * earlier ones stored, such as the aim vector and the picked step numbers, so their order matters.
 * Borrows are kept to short scopes because the following step often opens the same section again.
 * A step that fails ends the run at once, and what was written before it stays.
 */
#include "effects/run_shapes.hpp"

#include <bit>
#include <chrono>
#include <cmath>

#include "debug/imgui_sdl.hpp"
#include "effects/init_marks.hpp"
#include "effects/lines.hpp"
#include "effects/shapes/turns.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/object_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/core/scene/object_tables.hpp"
#include "zelk/core/effects/splines.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace f = marks::spline_field;
using marks::MarksBlock;
using x87::Value;

Error step_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The zero point of the live timer's readings; their differences carry the meaning, not the
// values.
const auto program_start = std::chrono::steady_clock::now();

InlineSection<CarRecords>* step_settings(MarksBlock& block) {
    const auto handover = block.handover.read();
    // Settings count as present only when the pointer is set and the handed word is exactly 1; any
    // other value is treated like a null pointer.
    if (handover->settings == nullptr || handover->handed != 1) return nullptr;
    return handover->settings;
}


Status stage_tables_handed(MarksBlock& block) {
    if (block.handover.read()->stage_tables == nullptr) return step_refusal(no_stage_tables);
    return ok();
}

std::uint32_t octant_of(const std::array<std::int32_t, 3>& p) {
    // Gives 0 to 7, one bit for each negative coordinate, to choose among the eight weights. Zero
    // counts as positive: (-5, 3, -1) gives 4 + 0 + 1 = 5.
    return 4u * (p[0] < 0) + 2u * (p[1] < 0) + (p[2] < 0);
}

Status write_point_word(SharedTable& points, std::uint32_t address, std::int32_t value) {
    // Point addresses start at 1, so 0 is the null address; without this test address - 1 would
    // wrap to the largest offset.
    if (address == 0) return step_refusal(shape_points::write_outside_points);
    const auto bits = static_cast<std::uint32_t>(value);
    // The bytes are laid out lowest first whatever the host's order: 0x01020304 is stored as 04 03
    // 02 01.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                   static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
    const bool written = ZELK_TRY(shared_table::write_bytes(points, address - 1, bytes));
    if (!written) return step_refusal(shape_points::write_outside_points);
    return ok();
}

// What the checking pass records for one car whose weights changed: the byte offset of the car's
// settings, its base list counted from 1, the two object numbers and the number of points.
struct Morph {
    std::size_t part = 0;
    std::uint32_t list = 0, target = 0, source = 0, count = 0;
};

std::uint32_t slot_word(std::span<const std::uint32_t> row, std::uint32_t object) {
    // A slot outside the row panics instead of refusing the step. The morph code therefore limits
    // its object numbers to 0xFF before coming here.
    if (object >= row.size()) panic("an object slot past the tables");
    return row[object];
}

bool weights_kept(ImageCRef<ms::size> record, std::size_t part) {
    for (std::size_t k = 0; k < 8; ++k)
        if (record.u32(part + ms::weights + 4 * k) != record.u32(part + ms::kept_weights + 4 * k)) return false;
    return true;
}

// Both passes over the cars' morphs: every check first, then the writes.
Status morph_object_points(const ShapeScene& scene, MarksBlock& block, InlineSection<CarRecords>& settings) {
    // No point is written until every changed car has passed the checks, so a bad car found in the
    // first pass cannot leave another car's points half morphed.
    const ShapeTables& t = scene.tables;
    std::vector<Morph> morphs;
    {
        const auto record = settings.read();
        const std::int32_t cars = record->i32(ms::car_count);
        if (cars >= 9) return step_refusal(more_than_8_cars);
        for (std::int32_t c = cars - 1; c >= 0; --c) {
            const std::size_t part = ms::car_part(static_cast<std::size_t>(c));
            // A car with unchanged weights needs no new points, and its objects and lists are not
            // checked either.
            if (weights_kept(*record, part)) continue;
            Morph m{part, record->u32(part + ms::base_list), record->u32(part + ms::target_object),
                    record->u32(part + ms::source_object), 0};
            if (m.target > 0xFF || m.source > 0xFF) return step_refusal(shape_points::object_past);
            if (m.list == 0) return step_refusal(null_base_list);
            // A point takes 12 bytes, three i32 coordinates. With base 1, first point 10 starts at
            // address 121.
            const std::uint32_t ta = t.points_base + 12 * slot_word(t.object_points.first_point, m.target);
            const std::uint32_t sa = t.points_base + 12 * slot_word(t.object_points.first_point, m.source);
            const auto n = static_cast<std::int32_t>(slot_word(t.object_points.point_count, m.target));
            if (n < 0) return step_refusal(negative_point_count);
            m.count = static_cast<std::uint32_t>(n);
            // Asking for the last point alone proves the list long enough. With no points there is
            // no last index, and count - 1 would wrap.
            if (n > 0 && !settings_base_point(block, m.list, m.count - 1)) return step_refusal(base_list_short);
            // One past the last usable address, in 64 bits so that the sums cannot wrap. A table
            // of 240 bytes with base 1 ends at 241, so two points from address 217 just fit.
            const std::uint64_t room_end = std::uint64_t{t.points_base} + t.points.byte_length();
            // An address below the base means that the 32-bit sum wrapped.
            if (ta < t.points_base || sa < t.points_base || ta + 12ull * m.count > room_end ||
                sa + 12ull * m.count > room_end)
                return step_refusal(points_past_room);
            morphs.push_back(m);
        }
    }
    for (std::int32_t c = static_cast<std::int32_t>(std::min(settings.read()->i32(ms::car_count), 8)) - 1; c >= 0; --c) {
        const std::size_t part = ms::car_part(static_cast<std::size_t>(c));
        auto record = settings.write();
        // The morph word takes the kept word when the weights are unchanged, and -1 when the car
        // is morphed in this call.
        record->set_u32(part + ms::morph_word, record->u32(part + ms::kept_word));
        if (weights_kept(*record, part)) continue;
        record->set_i32(part + ms::morph_word, -1);
        // Storing the weights as kept is what lets the next call skip this car.
        for (std::size_t k = 0; k < 8; ++k)
            record->set_u32(part + ms::kept_weights + 4 * k, record->u32(part + ms::weights + 4 * k));
        const auto found = std::find_if(morphs.begin(), morphs.end(), [&](const Morph& m) { return m.part == part; });
        // A car that the first pass did not record has no checked addresses, so its points are
        // left alone.
        if (found == morphs.end()) continue;
        const Morph m = *found;
        std::array<float, 8> weights{};
        for (std::size_t k = 0; k < 8; ++k) weights[k] = record->f32(part + ms::weights + 4 * k);
        const std::uint32_t ta = t.points_base + 12 * slot_word(t.object_points.first_point, m.target);
        const std::uint32_t sa = t.points_base + 12 * slot_word(t.object_points.first_point, m.source);
        ZELK_TRY(m.count == 0 ? ok() : stage_tables_handed(block));
        // The list is copied out, so its lock is not held while the points are written.
        const auto base_points = block.base_lists.lists[m.list - 1].with(
            [&](std::vector<marks::BasePoint>& list) -> Result<std::vector<marks::BasePoint>> { return list; });
        if (m.count > 0 && !base_points) return base_points.error();
        for (std::uint32_t i = 0; i < m.count; ++i) {
            if (i >= base_points->size()) return step_refusal(base_point_past);
            const marks::BasePoint& b = (*base_points)[i];
            const auto p = ZELK_TRY(shared_table::object_point(t.points, sa + 12 * i));
            // Where source and base agree the blend gives the base for any finite weight, so the
            // target point is left as it stands.
            if (p == b) continue;
            const float w = weights[octant_of(p)];
            for (std::uint32_t q = 0; q < 3; ++q) {
                // The target lies between base and source by the weight of the source point's
                // octant. Base 60, source 100 and weight 0.25 give 40 x 0.25 + 60 = 70.
                const std::int32_t v = (((Value(p[q]) - Value(b[q])) * Value(w)) + Value(b[q])).i32();
                ZELK_TRY(write_point_word(t.points, ta + 12 * i + 4 * q, v));
            }
        }
    }
    return ok();
}

// Applies one turn to the same two components of three records. Which index comes first decides
// the sense of the turn, so (3, 1) is not the same as (1, 3).
void turn_records(std::array<marks::VectorRecord*, 3> records, std::size_t first, std::size_t second, float s, float c) {
    for (marks::VectorRecord* r : records) {
        const auto [a, b] = turn_pair((*r)[first], (*r)[second], s, c);
        (*r)[first] = a;
        (*r)[second] = b;
    }
}

void view_step(MarksBlock& block) {
    auto v = block.view_vectors.write();
    {
        const auto sources = block.view_sources.read();
        // Only the factor and the three unscaled components are copied. Elements 4 to 6 are worked
        // out again after the turns, since scaled values copied now would belong to the unturned
        // vectors.
        std::copy_n(v->v0.begin(), 4, v->r1.begin());
        std::copy_n(sources->s1.begin(), 4, v->r2.begin());
        std::copy_n(sources->s2.begin(), 4, v->r3.begin());
    }
    v->sin_a = Value(x87::sin(v->angle_a)).f32();
    v->cos_a = Value(x87::cos(v->angle_a)).f32();
    v->sin_b = Value(x87::sin(v->angle_b)).f32();
    v->cos_b = Value(x87::cos(v->angle_b)).f32();
    // (z, x) turned by B, then (y, z) by A; R1, R3, R2 in that order.
    turn_records({&v->r1, &v->r3, &v->r2}, 3, 1, v->sin_b, v->cos_b);
    turn_records({&v->r1, &v->r3, &v->r2}, 2, 3, v->sin_a, v->cos_a);
    for (marks::VectorRecord* r : {&v->r1, &v->r3, &v->r2}) scale_vectors_by(*r);
    for (std::size_t q = 0; q < 3; ++q) {
        // The drift is the last call's scaled R1 less the present one, so kept may be replaced
        // only afterwards. Kept 10 and now 12 give a drift of -2.
        v->drift[q] = -(Value(v->r1[4 + q]) - Value(v->kept[q])).f32();
        v->kept[q] = v->r1[4 + q];
    }
    for (std::size_t q = 0; q < 3; ++q)
        v->aim[q] = (((-Value(v->r1[4 + q]) - Value(v->r2[4 + q])) + Value(v->r3[4 + q])) + Value(v->drift[q])).f32();
    float unit[4];
    x87::unit_vector_and_length(unit, v->aim.data());
    std::copy_n(unit, 3, v->aim_unit.begin());
    v->aim_length = unit[3];
}

// Takes the aim just made by view_step and turns its y and z by the third angle. Unit vector and
// length are then taken from the turned vector, so they belong to what is stored in p and not to
// the original aim.
void copy_first_point(MarksBlock& block) {
    const auto v = block.view_vectors.read();
    const float c_angle = *block.angle_c.read();
    auto p = block.first_point.write();
    p->vector = v->aim;
    p->length = v->aim_length;
    p->sin_c = Value(x87::sin(c_angle)).f32();
    p->cos_c = Value(x87::cos(c_angle)).f32();
    const auto [y, z] = turn_pair(p->vector[1], p->vector[2], p->sin_c, p->cos_c);
    p->vector[1] = y;
    p->vector[2] = z;
    float unit[4];
    x87::unit_vector_and_length(unit, p->vector.data());
    std::copy_n(unit, 3, p->unit.begin());
    p->length = unit[3];
}

// Works out the two swings, both from shape entry 0. The first pairs with turn parameter 0 and the
// second with parameter 2; parameter 1 plays no part.
std::pair<float, float> swing_angles(const marks::ShapeValues& values, const marks::ShapeBlock& shapes,
                                     const marks::MaskStore& store) {
    const float w0 = shapes.entries[0].swing[0], w1 = shapes.entries[0].swing[1];
    const float t0 = values.turn_parameters[0], t2 = values.turn_parameters[2];
    const auto angle = [&](std::int32_t k, float w, float t, bool direction) {
        // The swing's distance from its turn parameter, scaled by the factor: swing 30, parameter
        // 10 and factor 0.5 give 10.
        const float a = ((Value(w) - Value(t)) * Value(values.turn_factor)).f32();
        // The direction chooses the count, and the backward case also moves the step on by one, so
        // step 4 is passed as 4 forward and as 5 backward.
        return direction ? turns::raised_cosine(values.turn_count_1, k, a, t)
                         : turns::raised_cosine(values.turn_count_0, k + 1, a, t);
    };
    return {angle(store.step_1, w0, t0, shapes.direction_1 != 0), angle(store.step_2, w1, t2, shapes.direction_2 != 0)};
}

Status place_shapes(const ShapeScene& scene, MarksBlock& block, std::int32_t objects) {
    // With no objects the angles are not checked, so bad angles cannot fail a step that places
    // nothing.
    if (objects <= 0) return ok();
    const float c_angle = *block.angle_c.read();
    {
        const auto values = block.shape_values.read();
        const auto shapes = block.shapes.read();
        const auto store = block.mask_store.read();
        const auto g1 = turns::turn_angles(*values, store->step_1, shapes->entries[0].swing[0], values->turn_parameters[0]);
        const auto g2 = turns::turn_angles(*values, store->step_2, shapes->entries[0].swing[1], values->turn_parameters[2]);
        // The angles are checked once, before the first round, so a refusal here comes before any
        // shape point is moved.
        ZELK_TRY(shape_points::check_shape_angles(*shapes, c_angle, shapes->direction_1 ? g1.second : g1.first,
                                                  shapes->direction_2 ? g2.second : g2.first));
    }
    for (std::int32_t round = 0; round < objects; ++round) {
        // The angles are worked out in a scope of their own, so the reading borrow of the shapes
        // has ended when they are opened for writing below.
        std::pair<float, float> angles;
        {
            const auto values = block.shape_values.read();
            angles = swing_angles(*values, *block.shapes.read(), *block.mask_store.read());
        }
        ZELK_TRY(stage_tables_handed(block));
        ZELK_TRY(shape_points::place_shape_points(scene.tables.points, *block.shapes.write(), c_angle, angles.first,
                                                  angles.second));
    }
    return ok();
}

Status animate_shapes(const ShapeScene& scene, MarksBlock& block, ImageCRef<ms::size> settings, std::uint32_t elapsed) {
    const std::int32_t now = scene.race_clock;
    bool advance = true;
    {
        auto shapes = block.shapes.write();
        // Until the switch time is reached, the answer drawn at the last switch keeps deciding
        // whether the animation moves.
        if (now < shapes->next_switch) {
            advance = shapes->switch_flag != 0;
        } else {
            auto values = block.shape_values.write();
            // A wrapping multiply-and-add generator whose low byte delays the next switch by 0 to
            // 255. From 1 it goes to 290, low byte 34, so at clock 1000 the next switch is at
            // 1034.
            values->random[0] = values->random[0] * 197u + 93u;
            shapes->next_switch =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + (values->random[0] & 0xFF));
            const std::uint32_t mask = settings.u32(ms::mask_number);
            if (mask > 8) return step_refusal(mask_number_past);
            values->random[1] = values->random[1] * 197u + 93u;
            // The rotation swaps the halves of the random word before the clock is added. The
            // animation moves if the sum shares a bit with the chosen mask word, so a mask word of
            // 0 stops it at every switch.
            const std::uint32_t v = std::rotl(values->random[1], 16) + static_cast<std::uint32_t>(now);
            shapes->switch_flag = 1;
            if ((shapes->mask_words[mask] & v) == 0) {
                shapes->switch_flag = 0;
                advance = false;
            }
        }
    }
    if (!advance) return ok();
    {
        const bool held = settings.u32(ms::animation_mode) == 1;
        auto shapes = block.shapes.write();
        // In the held mode, steps 0 to 7 are resting places: the position moves at the first speed
        // only while the step is 8 or more. Outside that mode it moves at the second speed.
        if (!held || shapes->step_index >= 8) {
            const auto values = block.shape_values.read();
            auto store = block.mask_store.write();
            // The position carries 16 fraction bits and the step is the byte above them, so it
            // returns to 0 after 255. From 0x70000, 16 elapsed at speed 4096 adds 65536 and gives
            // step 8.
            store->position = scaled_int(static_cast<std::int32_t>(elapsed), store->position,
                                         held ? values->first_speed : values->second_speed);
            shapes->step_index = static_cast<std::uint32_t>(store->position >> 16) & 0xFF;
        }
    }
    // The shapes of this frame are already placed, so the step picked here serves later work.
    return pick_shapes(*block.shapes.write(), *block.mask_store.write());
}

// Row 0 or 3 of a spline: its points turned and placed.
Status turn_row(SharedTable& points, marks::SplineBlock& splines, std::uint32_t base) {
    const std::int32_t n = ZELK_TRY(splines::word(*splines.tables.read(), base, f::point_count));
    // At most 128 points are accepted; a negative count is treated as none.
    if (n >= 0x81) return step_refusal(splines::too_many_points);
    const auto count = static_cast<std::uint32_t>(std::max(n, 0));
    {
        const auto tables = splines.tables.read();
        // Angles and addresses are all checked before the shared work area is opened for writing,
        // so a row refused here leaves it unchanged.
        ZELK_TRY(splines::check_angles(*tables, base, splines::grade_0_angles));
        for (std::uint32_t i = 0; i < count; ++i)
            if (ZELK_TRY(splines::word(*tables, base, f::addresses + 4 * i)) == 0) return step_refusal(splines::null_point);
        auto work = splines.work.write();
        ZELK_TRY(splines::grade_matrix(*tables, *work, base, splines::grade_0_angles));
        ZELK_TRY(splines::turn_points(*tables, *work, base, 0, count));
    }
    const auto tables = splines.tables.read();
    const auto work = splines.work.read();
    for (std::uint32_t i = count; i-- > 0;) ZELK_TRY(splines::place_point(points, *tables, *work, base, i, i));
    return ok();
}

std::uint32_t compared(float v, float limit) {
    // The values follow the x87 condition bits: 0x500 is C0 and C2 for an unordered compare, 0x100
    // is C0 for less. Equal and greater both give 0.
    if (std::isnan(v) || std::isnan(limit)) return 0x500;
    return v < limit ? 0x100 : 0;
}

// Row 1 or 2: turn Y1 from turn Y0 and the row's limit and factors, then the bend.
Status bend_row(SharedTable& points, MarksBlock& block, std::uint32_t base, std::uint32_t row) {
    marks::SplineBlock& splines = block.splines;
    namespace sp = marks::spline_parameter;
    const auto parameters = splines.blend.read()->parameters;
    const float v = std::bit_cast<float>(ZELK_TRY(splines::word(*splines.tables.read(), base, f::turn_y0)));
    const std::uint32_t flag = compared(v, parameters[row == 1 ? sp::limit_1 : sp::limit_2]);
    block.shape_values.write()->status = flag;
    // The rows treat a NaN differently. Row 1 takes f1b only for a true "less", so a NaN gets f1a;
    // row 2 takes f2a for any nonzero flag, so a NaN is handled like "less".
    const float factor = row == 1 ? (flag == 0x100 ? parameters[sp::f1b] : parameters[sp::f1a])
                                  : (flag != 0 ? parameters[sp::f2a] : parameters[sp::f2b]);
    ZELK_TRY(splines::set_word(*splines.tables.write(), base, f::turn_y1, std::bit_cast<std::int32_t>(product_f32(v, factor))));
    // Set before the bend, which works on the same spline block, so the word always matches the
    // row being bent.
    splines.blend.write()->row_word = row == 1 ? 0 : 1;
    return bend_points(points, splines, base);
}

Status run_splines(const ShapeScene& scene, MarksBlock& block, InlineSection<CarRecords>& settings, std::uint32_t elapsed) {
    marks::SplineBlock& splines = block.splines;
    const std::int32_t count = splines.work.read()->count;
    // Only the upper bound is refused. With a count of 0 or below, the phase and wobble still move
    // on and no spline is touched.
    if (count > 8) return step_refusal(more_than_8_splines);
    auto record = settings.write();
    {
        auto blend = splines.blend.write();
        // The phase moves by half the elapsed time: 16 elapsed makes a step of 8.
        const PhaseStep phase = step_phase(blend->phase, elapsed >> 1, record->u32(ms::phase_hold) != 0,
                                           record->u32(ms::phase_run));
        blend->phase = phase.phase;
        record->set_u32(ms::phase_run, phase.run);
        blend->random = blend->random * 157u + 71u;
        // The low byte shifted to the range -128 to 127. From random 1 the next value is 228, so r
        // is 100; with divisor 200 and step 0.1 the angle grows by 0.05.
        const std::int32_t r = static_cast<std::int32_t>(blend->random & 0xFF) - 128;
        const Value sum = (Value(r) / Value(blend->wobble_divisor)) * Value(blend->wobble_step) + Value(blend->wobble_angle);
        blend->wobble_angle = sum.f32();
        // The sine uses the sum before its rounding to f32, not the angle just stored.
        blend->wobble_value = (Value(x87::sin(sum.f64())) * Value(blend->wobble_size)).f32();
    }
    const float spline_factor = record->f32(ms::spline_factor);
    namespace sp = marks::spline_parameter;
    for (std::int32_t s = count - 1; s >= 0; --s) {
        const auto place = static_cast<std::size_t>(s);
        {
            const auto parameters = splines.blend.read()->parameters;
            const Value pf = Value(parameters[sp::p]) * Value(spline_factor);
            // The second product starts from pf, not from the rounded p. With parameter 2, factor
            // 1.5 and second parameter 0.5, rows 0 to 2 get 3 and row 3 gets 1.5.
            const float p = pf.f32(), p2 = (pf * Value(parameters[sp::p2])).f32();
            auto tables = splines.tables.write();
            for (std::size_t row = 0; row < 4; ++row)
                ZELK_TRY(splines::set_word(*tables, static_cast<std::uint32_t>(marks::spline_record(row, place)),
                                           f::turn_y0, std::bit_cast<std::int32_t>(row == 3 ? p2 : p)));
        }
        for (const std::size_t row : {std::size_t{0}, std::size_t{3}}) {
            ZELK_TRY(stage_tables_handed(block));
            ZELK_TRY(turn_row(scene.tables.points, splines, static_cast<std::uint32_t>(marks::spline_record(row, place))));
        }
        for (const std::uint32_t row : {1u, 2u})
            ZELK_TRY(bend_row(scene.tables.points, block, static_cast<std::uint32_t>(marks::spline_record(row, place)), row));
    }
    return ok();
}

}  // namespace

ShapeTimer live_shape_timer() {
    return {[] { return debug::developer_window_shown(); },
            [] {
                const auto since = std::chrono::steady_clock::now() - program_start;
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
                // Only the low 32 bits of the nanoseconds are kept, so the reading wraps about
                // every 4.29 seconds. Callers subtract as unsigned, which stays right across a
                // wrap for spans below about 2.1 seconds.
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(ns < 0 ? 0 : ns));
            }};
}

// Element 0 is the factor, 1 to 3 the vector and 4 to 6 the result. As the inputs are left alone,
// calling it twice gives the same answer: (2, 1, -3, 0.5) gives (2, -6, 1).
void scale_vectors_by(marks::VectorRecord& r) {
    r[4] = (Value(r[1]) * Value(r[0])).f32();
    r[5] = (Value(r[2]) * Value(r[0])).f32();
    r[6] = (Value(r[0]) * Value(r[3])).f32();
}

// With the sine and cosine of one angle this is a plane rotation: s = 1 and c = 0 turn (1, 0) into
// (0, -1). Both results come from the old pair, so callers can store them over their inputs.
std::pair<float, float> turn_pair(float a, float b, float s, float c) {
    return {(Value(b) * Value(s) + Value(a) * Value(c)).f32(), (Value(b) * Value(c) - Value(a) * Value(s)).f32()};
}

std::int32_t scaled_int(std::int32_t a, std::int32_t b, float x) {
    // b is an offset added unscaled, and the conversion to an integer comes once at the end: a 10,
    // x 0.5 and b 3 give 8.
    return (Value(a) * Value(x) + Value(b)).i32();
}

float ratio_times(std::int32_t a, std::int32_t b, float c) {
    // The division is not an integer one: 5 of 20 times 100 gives 25, where integers would give 0.
    return ((Value(a) / Value(b)) * Value(c)).f32();
}

float product_f32(float a, float b) {
    return (Value(a) * Value(b)).f32();
}

Result<marks::BasePoint> settings_base_point(MarksBlock& block, std::uint32_t b, std::uint32_t i) {
    // List numbers start at 1 while point indexes start at 0, so list 1 is lists[0] and number 0
    // is refused.
    if (b < 1 || b > 8) return step_refusal(lines::settings_points_past);
    return block.base_lists.lists[b - 1].with([i](std::vector<marks::BasePoint>& list) -> Result<marks::BasePoint> {
        if (i >= list.size()) return step_refusal(base_point_past);
        return list[i];
    });
}

PhaseStep step_phase(std::int32_t phase, std::uint32_t h, bool hold, std::uint32_t run) {
    // Widened to 64 bits so that a large step can neither wrap nor overflow before it is limited.
    const std::int64_t p = phase, step = h;
    if (hold) {
        // Holding draws the phase to 128 from either side without passing it: 120 with step 16
        // stops at 128, and 140 with step 20 does too. It also clears the run word.
        if (p < 128) return {static_cast<std::int32_t>(std::min<std::int64_t>(p + step, 128)), 0};
        if (p > 128) return {p - step >= 129 ? static_cast<std::int32_t>(p - step) : 128, 0};
        return {128, 0};
    }
    if (run != 0) {
        // A run goes up through 255 and then ends: 250 with step 10 gives phase 0 and clears the
        // run word.
        if (p + step > 255) return {0, 0};
        return {static_cast<std::int32_t>(p + step), run};
    }
    if (p == 0) return {0, 0};
    // With neither hold nor run, the phase goes back to 0 by the nearer end. 100 with step 8 falls
    // to 92, 200 rises to 208, and 250 passes 255 and becomes 0; 128 itself rises.
    if (p <= 127) return {static_cast<std::int32_t>(std::max<std::int64_t>(p - step, 0)), 0};
    return {p + step >= 256 ? 0 : static_cast<std::int32_t>(p + step), 0};
}

Status pick_shapes(marks::ShapeBlock& shapes, marks::MaskStore& store) {
    if (shapes.step_index >= 256) return step_refusal(shape_index_past);
    const std::int32_t e = shapes.step_table[shapes.step_index];
    // A table entry holds the step as its size and the direction as its sign: -12 gives step 12
    // with direction 0, and 0 counts as forward. Both swings get the same pair.
    store.step_1 = store.step_2 = e < 0 ? -e : e;
    shapes.direction_1 = shapes.direction_2 = e >= 0 ? 1 : 0;
    return ok();
}

Status run_shapes(const ShapeScene& scene, MarksBlock& block, const ShapeTimer& timer) {
    InlineSection<CarRecords>* settings = ZELK_TRY(present_settings(block));
    const bool shown_at_start = timer.shown && timer.shown();
    if (shown_at_start) {
        const std::int32_t t = timer.now();
        auto frame = block.frame.write();
        // Measured from the start of the previous timed call to this one, so the old frame_start
        // must be used before it is replaced.
        frame->frame_length =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(frame->frame_start));
        frame->frame_start = t;
    }
    std::uint32_t elapsed;
    std::int32_t shape_objects, scale_multiplier;
    {
        // The words needed later are copied out here, so the settings are free again when the
        // morph and spline steps open them for writing.
        const auto record = settings->read();
        auto frame = block.frame.write();
        frame->mode_copy = {record->u32(ms::mode_pair), record->u32(ms::mode_pair + 4)};
        frame->running_copy = record->u32(ms::running_switch);
        frame->lamp_copy = record->u32(ms::lamp_switch);
        frame->event_copy = record->u32(ms::event_word);
        elapsed = frame->elapsed;
        shape_objects = record->i32(ms::shape_object_count);
        scale_multiplier = record->i32(ms::scale_multiplier);
    }
    {
        auto sources = block.view_sources.write();
        scale_vectors_by(sources->s1);
        scale_vectors_by(sources->s2);
    }
    ZELK_TRY(morph_object_points(scene, block, *settings));
    ZELK_TRY(lines::run_lines(scene.tables, block));
    view_step(block);
    copy_first_point(block);
    {
        auto scale = block.scale_setting.write();
        scale->scaled = (Value(scale_multiplier) * Value(scale->factor)).f32();
    }
    // The step numbers and directions must be set before the placing, which takes its swing angles
    // from them.
    ZELK_TRY(pick_shapes(*block.shapes.write(), *block.mask_store.write()));
    ZELK_TRY(place_shapes(scene, block, shape_objects));
    ZELK_TRY(animate_shapes(scene, block, *settings->read(), elapsed));
    ZELK_TRY(run_splines(scene, block, *settings, elapsed));
    // Cleared after the frame has its copy and every step has succeeded; a failed step returns
    // earlier and leaves the event word set.
    settings->write()->set_u32(ms::event_word, 0);
    auto frame = block.frame.write();
    ++frame->frame_count;
    // Needs the start reading made above, so a window opened during the step is not timed until
    // the next call. 2 ms of a 20 ms frame gives a share of 10.
    if (shown_at_start && timer.shown()) {
        const std::int32_t t = timer.now();
        frame->marks_share = ratio_times(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(frame->frame_start)),
            frame->frame_length, 100.0f);
    }
    return ok();
}

ShapeTables course_shape_tables(Session& session, const scene::ObjectTables* objects) {
    // Static because the returned rows may point into it after this function ends. Without object
    // tables every slot reads 0, so every object has no points.
    static const std::array<std::uint32_t, scene::object_slots> none{};
    const auto row = [objects](const scene::ObjectTables::SlotWords scene::ObjectTables::*words) {
        // The rows are views and not copies, so the object tables must outlive the returned value,
        // as must the session that the lambda refers to.
        return objects ? std::span<const std::uint32_t>(objects->*words) : std::span<const std::uint32_t>(none);
    };
    return ShapeTables{
        session.object_faces,
        session.object_points,
        [&session](std::uint32_t n) {
            return session::big_table_word(BlockPlace<zelk::blocks::ObjectWords>::live(session.object_words), n);
        },
        {row(&scene::ObjectTables::first_face), row(&scene::ObjectTables::face_count)},
        1,
        {row(&scene::ObjectTables::first_point), row(&scene::ObjectTables::point_count)},
    };
}

Result<InlineSection<CarRecords>*> present_settings(MarksBlock& block) {
    InlineSection<CarRecords>* settings = step_settings(block);
    if (settings == nullptr) return step_refusal(no_marks_settings);
    return settings;
}

Status run_course_shapes(Session& session, const scene::ObjectTables* objects, std::int32_t race_clock) {
    const ShapeTables tables = course_shape_tables(session, objects);
    return run_shapes(ShapeScene{tables, race_clock}, session.marks);
}

}  // namespace zelk::effects
