/*
 * Runs the first particle pass of a view: shared view work first, then the cars, then the closing
 * step. cars_particles builds the car order and checks the cars in it before run_car touches the
 * first. For a car, run_car derives the inverse, motion and side vectors from its matrix and then
 * calls the emitters, which read those results from the car's record and the shared car pass. The
 * car pass is overwritten from car to car, so its per-car values hold only until the next car
 * starts.
 */
#include "effects/particles/car_pass.hpp"

#include <algorithm>

#include "effects/init_marks.hpp"
#include "effects/particles/car_emitters.hpp"
#include "effects/particles/exhaust.hpp"
#include "effects/particles/twins.hpp"
#include "effects/particles/view_close.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using x87::Value;
using V3 = std::array<float, 3>;

Error pass_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// a x b, each component a difference of two products.
V3 cross_of(const V3& a, const V3& b) {
    // The x axis crossed with the y axis gives 1 * 1 - 0 * 0 = 1 in the third component, so the
    // result is the z axis.
    return {race::products_difference(a[1], b[2], a[2], b[1]), race::products_difference(a[2], b[0], a[0], b[2]),
            race::products_difference(a[0], b[1], a[1], b[0])};
}

// with_place adds the matrix's place, as points need; directions pass false and are only rotated.
V3 turned(const x87::Matrix4& m, const V3& p, bool with_place) {
    double out[3];
    x87::transform_vector(out, m, with_place, p[0], p[1], p[2]);
    return {x87::store_f32(out[0]), x87::store_f32(out[1]), x87::store_f32(out[2])};
}

void view_marks_points(marks::MarksBlock& block, const x87::Matrix4& view) {
    auto pass = block.car_pass.write();
    for (std::size_t k = 0; k < 3; ++k) {
        const V3& p = pass->points[k];
        // The stored points run z, y, x, so they are reversed for the transform: a stored (1, 2,
        // 3) goes in as x = 3, y = 2, z = 1. The view points come out in x, y, z order.
        pass->view_points[k] = turned(view, {p[2], p[1], p[0]}, true);
    }
}

void advance_phase(marks::MarksBlock& block, std::uint32_t frame_word) {
    auto pass = block.car_pass.write();
    // The phase cycles through 0..7 and moves only when the frame word changes, so a second view
    // of the same frame keeps it. The flare count is cleared on both paths.
    if (frame_word != pass->frame_word) pass->frame_phase = (pass->frame_phase + 1) & 7;
    pass->frame_word = frame_word;
    pass->flare_count = 0;
}

// Checks the whole order before a car is run, so a bad later car cannot leave earlier ones already
// advanced.
Status check_cars(Session& session, const std::vector<std::uint32_t>& order) {
    auto* settings = ZELK_TRY(present_settings(session.marks));
    const auto record = settings->read();
    if (record->i32(ms::running_switch) == 1 && record->i32(ms::car_count) > 8) return pass_refusal(more_than_8_cars);
    for (const std::uint32_t n : order) {
        const std::size_t part = ms::car_part(bounded(n, zelk::blocks::car_count));
        const std::uint32_t matrix = record->u32(part + ms::matrix_car), vector = record->u32(part + ms::vector_car);
        // Both handles are looked up before either answer is tested, so the vector's word is
        // examined even when the matrix's is 0.
        const bool matrix_named = names_car_block(session, matrix);
        const bool vector_named = names_car_block(session, vector);
        if (!matrix_named || !vector_named) return pass_refusal(null_matrix_or_vector);
        // This bound also protects the looks table: the highest model, 33, reads entry 2 * 33 + 2
        // = 68, the last one allowed.
        if (record->u32(part + ms::car_model) >= 34) return pass_refusal(car_model_past);
    }
    return ok();
}

// The car's orientation's adjugate and its negated place.
void keep_inverse(CarMarks car, const x87::Matrix4& m) {
    auto r = [&](int i, int j) { return m.at(i, j); };
    using race::products_difference;
    // These are the transposed cofactors with no division by the determinant, so they equal the
    // inverse only when the determinant is 1, as for a pure rotation. A matrix with 2 on its
    // diagonal gives 4 here, where the inverse has 0.5.
    const std::array<V3, 3> rows{{
        {products_difference(r(1, 1), r(2, 2), r(2, 1), r(1, 2)), products_difference(r(2, 1), r(0, 2), r(0, 1), r(2, 2)),
         products_difference(r(0, 1), r(1, 2), r(1, 1), r(0, 2))},
        {products_difference(r(2, 0), r(1, 2), r(1, 0), r(2, 2)), products_difference(r(0, 0), r(2, 2), r(2, 0), r(0, 2)),
         products_difference(r(1, 0), r(0, 2), r(0, 0), r(1, 2))},
        {products_difference(r(1, 0), r(2, 1), r(2, 0), r(1, 1)), products_difference(r(2, 0), r(0, 1), r(0, 0), r(2, 1)),
         products_difference(r(0, 0), r(1, 1), r(1, 0), r(0, 1))},
    }};
    // Rows lie 16 bytes apart but take 12, so the fourth word of a row is left untouched.
    for (std::size_t k = 0; k < 3; ++k) put_triple(car, ms::inverse_rows + 16 * k, rows[k]);
    // The place is negated but not rotated; whoever applies the inverse must subtract it before
    // using the rows.
    put_triple(car, ms::inverse_place, {-m.at(3, 0), -m.at(3, 1), -m.at(3, 2)});
}

// The last four frames' displacements, their mean as the motion, and the speed figures.
void follow_motion(marks::MarksBlock& block, CarMarks car, const V3& place) {
    std::array<V3, 4> history;
    for (std::size_t k = 0; k < 4; ++k) history[k] = triple(car, ms::motion_history + 12 * k);
    // Shifts from the oldest end, so an entry is copied before it is overwritten; the oldest
    // displacement drops out.
    for (std::size_t k = 3; k > 0; --k) history[k] = history[k - 1];
    const V3 last = triple(car, ms::last_place);
    for (std::size_t c = 0; c < 3; ++c) history[0][c] = (Value(place[c]) - Value(last[c])).f32();
    for (std::size_t k = 0; k < 4; ++k) put_triple(car, ms::motion_history + 12 * k, history[k]);
    const marks::CarPass pass = *block.car_pass.read();
    V3 motion;
    for (std::size_t c = 0; c < 3; ++c)
        motion[c] = sum4_scaled(history[0][c], history[1][c], history[2][c], history[3][c], pass.motion_scale);
    // The place and the history are kept up to date during a pause too, so the first frame after
    // it does not show one large jump.
    put_triple(car, ms::last_place, place);
    const auto [speed, figure] = speed_figures(motion, pass.speed_scale, pass.speed_bias, pass.speed_gain, pass.range);
    car.set_i32(ms::speed_figure, figure);
    // A pause zeroes the motion and the speed, while the speed figure stored above keeps its
    // computed value.
    if (car.u32(ms::pause) != 0) {
        put_triple(car, ms::motion, {0.0f, 0.0f, 0.0f});
        car.set_i32(ms::speed, 0);
    } else {
        put_triple(car, ms::motion, motion);
        car.set_i32(ms::speed, speed);
    }
}

// The car's side vectors for its emitters.
Status turn_side_vectors(Session& session, CarMarksC car, const x87::Matrix4& m) {
    const V3 q = ZELK_TRY(car_vector(session, car.u32(ms::vector_car)));
    auto pass = session.marks.car_pass.write();
    const V3& axis = pass->cross_axis;
    // s is cross_axis x q, at right angles to both.
    const V3 s{cross_term(axis[1], axis[2], q[2], q[1]), cross_term(axis[2], axis[0], q[0], q[2]),
               cross_term(axis[0], axis[1], q[1], q[0])};
    pass->side_vector = scale_to_length(s, pass->range);
    // The three vectors build on one another, so their order is fixed: side_vector first, then
    // turned_side from it and q, then side_cross from those two.
    pass->turned_side = turned(m, cross_of(pass->side_vector, q), false);
    pass->side_cross = cross_of(pass->turned_side, pass->side_vector);
    const auto looks = session.marks.splines.blend.read()->looks;
    const std::size_t model = car.u32(ms::car_model);
    // Model 5 reads words 10 and 12. emit_car_particles replaces both figures for a car that is
    // not paused, so these last only through a pause.
    pass->box_x = static_cast<std::int32_t>(looks_entry(looks, 2 * model));
    pass->box_z = static_cast<std::int32_t>(looks_entry(looks, 2 * model + 2));
    return ok();
}

Status run_car(Session& session, std::uint32_t i) {
    marks::MarksBlock& block = session.marks;
    {
        // Set before the emitters run, since they stamp the tag and the car handle on their ring
        // entries.
        auto pass = block.car_pass.write();
        pass->car_tag = (Value(static_cast<std::int32_t>(i)) * Value(pass->tag_step)).i32();
        pass->car = marks::car_handle_base + i;
    }
    auto* settings = ZELK_TRY(present_settings(block));
    auto record = settings->write();
    // car points straight into the settings record, so writes through it take effect at once;
    // record must outlive it.
    CarMarks car(record->data() + ms::car_part(i));
    const x87::Matrix4 m = ZELK_TRY(car_block_matrix(session, car.u32(ms::matrix_car)));
    keep_inverse(car, m);
    follow_motion(block, car, {m.at(3, 0), m.at(3, 1), m.at(3, 2)});
    ZELK_TRY(turn_side_vectors(session, car, m));
    // A pause of 2 skips the wheel emitters for two passes. follow_motion has already read the
    // count, so the pass that lowers it from 1 to 0 still has zero motion. Exhaust and twins run
    // either way.
    if (const std::uint32_t pause = car.u32(ms::pause); pause != 0)
        car.set_u32(ms::pause, pause - 1);
    else
        ZELK_TRY(emit_car_particles(session, car));
    ZELK_TRY(emit_exhaust_smoke(session, car));
    for (const TwinDescriptor& twin : twin_descriptors) ZELK_TRY(emit_twin_particle_first(session, twin, car));
    return ok();
}

}  // namespace

Result<std::vector<std::uint32_t>> cars_particles_steps::car_order(Session& session) {
    auto* settings = ZELK_TRY(present_settings(session.marks));
    const auto record = settings->read();
    std::vector<std::uint32_t> order;
    if (record->i32(ms::running_switch) != 1) return order;
    // A count of 3 gives 2, 1, 0, and a negative count gives no cars.
    const std::int32_t n = std::clamp(record->i32(ms::car_count), 0, 9);
    for (std::int32_t k = n - 1; k >= 0; --k) order.push_back(static_cast<std::uint32_t>(k));
    return order;
}

std::pair<std::int32_t, std::int32_t> speed_figures(const V3& v, float p1, float p2, float p3, float a) {
    const Value x = v[0], y = v[1], z = v[2];
    const Value s = x87::sqrt(x * x + (y * y + z * z));
    // Rises with speed towards a * p3. For v = (3, 4, 0), s is 5; with a = 100, p1 = 1, p2 = 5 and
    // p3 = 0.5 it is (100 - 100 / 10) * 0.5 = 45.
    const Value second = (Value(a) - Value(a) / (s * Value(p1) + Value(p2))) * Value(p3);
    return {s.i32(), second.i32()};
}

float cross_term(float a, float b, float c, float d) {
    // b and c change places because products_difference multiplies its arguments in neighbouring
    // pairs.
    return race::products_difference(a, c, b, d);
}

V3 scale_to_length(const V3& v, float len) {
    const Value x = v[0], y = v[1], z = v[2];
    // For v = (3, 4, 0) and len 10 the factor is 10 / 5 = 2, giving (6, 8, 0).
    const Value factor = Value(len) / x87::sqrt(x * x + (y * y + z * z));
    return {(x * factor).f32(), (y * factor).f32(), (z * factor).f32()};
}

std::uint32_t looks_entry(const std::array<std::uint32_t, marks::looks_words>& table, std::size_t i) {
    if (i >= table.size()) panic("the looks table is read at most up to `wave`");
    return table[i];
}

Status cars_particles(Session& session, CarPassFrame& frame) {
    marks::MarksBlock& block = session.marks;
    // Refused before anything is written; the later refusals come after the view points have
    // already changed.
    if (frame.course_info.absent()) return pass_refusal(frame.course_info.absent_text());
    view_marks_points(block, frame.view_matrix);
    ZELK_TRY(read_corners(block, frame.course_info));
    advance_phase(block, frame.frame_word);

    const std::vector<std::uint32_t> order = ZELK_TRY(cars_particles_steps::car_order(session));
    ZELK_TRY(check_cars(session, order));
    // check_cars has already refused a count of 9, the one case where the order could hold nine
    // cars.
    if (order.size() >= 9) panic("assertion failed: n < CARS");
    for (const std::uint32_t i : order) ZELK_TRY(run_car(session, i));
    // Reached only when all the cars succeeded, and also when there were none to run.
    close_car_pass(block, frame);
    return ok();
}

}  // namespace zelk::effects
