/*
 * Takes the mark slots through one frame. draw_mark_slots checks the whole table, lets
 * add_mark_slot fill a free slot, settles the effects texture and then hands each live slot to
 * draw_slot. There the slot is aged, its model's mark point is carried into view space by
 * view_point, projected to the screen and drawn through draw_square. The slot table and the two
 * random states, one for sizes and one for cells, stay in the marks block between frames. The
 * marks settings must have been handed over first.
 */
#include "effects/flares/mark_slots.hpp"

#include <bit>

#include "effects/init_marks.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace slot_at = marks::mark_slot;
using x87::Value;

constexpr std::int32_t slot_life = 60;
constexpr std::uint32_t first_slot_cell = 80;

std::size_t slot_place(std::size_t slot, std::size_t field) {
    return marks::mark_slot_size * slot + field;
}

// Life is signed and ageing can take it below zero, so 0 and negative values both mean a free
// slot.
bool slot_live(const marks::MarkSlots& slots, std::size_t slot) {
    return slots.i32(slot_place(slot, slot_at::life)) > 0;
}

// This pass over the table runs before anything is changed, so a refused frame leaves the slots
// neither aged nor added to.
Status check_slot_matrices(marks::MarksBlock& block) {
    const auto slots = block.mark_slots.read();
    for (std::size_t slot = 0; slot < marks::mark_slot_count; ++slot)
        if (slot_live(*slots, slot) && slots->u8(slot_place(slot, slot_at::has_matrix)) != 1)
            return Error::bad_input(std::string(mark_slot_null_matrix));
    return ok();
}

// The mark point of a car model in view space: the model's point scaled into the car's frame,
// through the scene owner's matrix and then the view's.
std::array<float, 3> view_point(const EffectsPassView& pass, const marks::MarkSlotValues& values,
                                const std::array<float, 3>& p) {
    // The axes are swapped as well as scaled: with the three scale factors 1 and factor_b 0, the
    // model point (1, 2, 3) becomes (3, 2, -1).
    const float qx = (Value(p[2]) * Value(values.factor_a)).f32();
    const float qy = ((Value(p[1]) - Value(values.factor_b)) * Value(values.factor_c)).f32();
    const float qz = (Value(-p[0]) * Value(values.factor_d)).f32();
    // The scene's point rotation, sum for sum (the place row added to the turned point), with the
    // turned point kept unrounded between the two matrices.
    double placed[3], turned[3];
    x87::transform_vector(placed, pass.camera, true, qx, qy, qz);
    x87::transform_vector(turned, pass.draw.view_matrix, true, placed[0], placed[1], placed[2]);
    return {x87::store_f32(turned[0]), x87::store_f32(turned[1]), x87::store_f32(turned[2])};
}

// One live slot aged and, in front of the near limit, drawn.
Status draw_slot(Session& session, const EffectsPassView& pass, std::size_t slot, std::int32_t elapsed) {
    marks::MarksBlock& block = session.marks;
    std::uint32_t model = 0;
    float size = 0;
    {
        // The inner scope gives up this write handle before put_point below asks for its own.
        auto slots = block.mark_slots.write();
        if (slots->u8(slot_place(slot, slot_at::has_matrix)) == 0) return Error::bad_input(std::string(mark_slot_null_matrix));
        const std::int32_t life = slots->i32(slot_place(slot, slot_at::life));
        // The subtraction is unsigned so that it wraps instead of overflowing. The caller tested
        // life before this step, so a slot is still drawn in the frame that ends it: at 16 a
        // frame, 60 goes to 44, 28, 12 and -4, which makes four drawings.
        slots->set_i32(slot_place(slot, slot_at::life), static_cast<std::int32_t>(static_cast<std::uint32_t>(life) - static_cast<std::uint32_t>(elapsed)));
        model = slots->u32(slot_place(slot, slot_at::model));
        size = slots->f32(slot_place(slot, slot_at::size));
    }
    // add_mark_slot stores the model number as the settings give it, so it is bounded here, before
    // it indexes the model points.
    if (model > 33) return Error::bad_input(std::string(mark_slot_model_past));
    const std::array<float, 3> p = block.splines.blend.read()->model_points[model];
    marks::MarkSlotValues values = *block.mark_slot_values.read();
    auto [x, y, z] = view_point(pass, values, p);
    const auto put_point = [&block](float a, float b, float c) {
        auto slots = block.mark_slots.write();
        slots->set_f32(slot_at::point, a);
        slots->set_f32(slot_at::point + 4, b);
        slots->set_f32(slot_at::point + 8, c);
    };
    put_point(x, y, z);
    // The state advances once per slot drawn or skipped for nearness, and its low three bits
    // choose cells 80 to 87. From state 0 the step gives 93, whose low bits are 5, so cell 85; the
    // next state, 18414, gives cell 86.
    values.draw_random = values.draw_random * 197u + 93u;
    block.mark_slot_values.write()->draw_random = values.draw_random;
    const std::uint32_t cell = first_slot_cell + (values.draw_random & 7);

    const RingDraw& draw = pass.draw;
    const Value scale = block.flare_part.read()->texture_scale;
    std::array<std::uint16_t, 8> texels{};
    {
        const auto cells = block.cells.read();
        for (std::size_t k = 0; k < 8; ++k) texels[k] = cells->corners[marks::corner_row_words * cell + k];
    }
    const auto tex = [&](std::uint16_t a) { return (Value(std::int32_t{a}) * scale).f32(); };
    const auto [u0, v0, u1, v1, u2, v2, u3, v3] = texels;
    // draw_square lays its corners out as (x - s, y - s), (x + s, y - s), (x + s, y + s), (x - s,
    // y + s), and they take the table's corners 3, 2, 0 and 1 in that order. Changing either order
    // alone turns or twists the picture.
    const std::array<std::array<float, 2>, 4> uv{{{tex(u3), tex(v3)}, {tex(u2), tex(v2)}, {tex(u0), tex(v0)}, {tex(u1), tex(v1)}}};
    {
        // Texture places and colour go in here, position and rhw later in draw_square. The hold
        // has to end with this scope because draw_square borrows the same fan again.
        session::borrow_for_writing(draw.recorder.fan_borrow);
        session::WriteHold hold(draw.recorder.fan_borrow);
        for (std::size_t k = 0; k < 4; ++k) {
            draw.recorder.fan[k].u = uv[k][0];
            draw.recorder.fan[k].v = uv[k][1];
            draw.recorder.fan[k].diffuse = 0xFFFFFFFFu;
        }
    }
    // The floats are compared by their bits as signed integers. Positive floats keep their order
    // that way, and a negative z reads as a negative integer. A slot stopped here has already been
    // aged and has used up its random step.
    if (marks::near_limit_bits >= std::bit_cast<std::int32_t>(z)) return ok();

    // Perspective factor for both place and size: with scale 500 and z 1000 it is 0.5, so a size
    // of 40 gives a half-side of 20. The y term is subtracted because screen y grows downwards.
    const Value r = Value(draw.scale) / Value(z);
    const float sx = (Value(x) * r + Value(draw.centre_x)).f32();
    const float sy = (Value(draw.centre_y) - Value(y) * r).f32();
    put_point(sx, sy, z);
    const float s = (Value(size) * r).f32();
    block.mark_slot_values.write()->last_size = s;
    const float depth = (Value(z) * Value(block.view_close.read()->inverse_scale)).f32();
    const float rhw = scaled_reciprocal(z, values.rhw_factor);
    draw_square(draw, sx, sy, s, depth, [rhw](draw_calls::ScreenVertex& v) { v.rhw = rhw; });
    return ok();
}

}  // namespace

Status add_mark_slot(marks::MarksBlock& block) {
    auto* settings = ZELK_TRY(present_settings(block));
    std::uint32_t request = 0, model = 0;
    {
        const auto record = settings->read();
        request = record->u32(ms::car_part(0) + ms::slot_request);
        model = record->u32(ms::car_part(0) + ms::car_model);
    }
    if (request == 0) return ok();
    auto slots = block.mark_slots.write();
    std::size_t slot = marks::mark_slot_count;
    // The index is lowered before the slot is tested, so the loop stops on the free slot itself.
    // With all slots live it wraps below zero to a huge value, which the next test catches.
    while (slot-- > 0 && slot_live(*slots, slot)) {
    }
    if (slot >= marks::mark_slot_count) return ok();
    auto values = block.mark_slot_values.write();
    values->add_random = values->add_random * 197u + 93u;
    slots->set_i32(slot_place(slot, slot_at::life), slot_life);
    slots->set_u32(slot_place(slot, slot_at::model), model);
    // The random part is a whole number from 0 to 65535 added to the base size.
    slots->set_f32(slot_place(slot, slot_at::size), (Value(values->size_base) + Value(std::int32_t(values->add_random & 0xFFFF))).f32());
    slots->set_u8(slot_place(slot, slot_at::has_matrix), 1);
    return ok();
}

Status draw_mark_slots(Session& session, const EffectsPassView& pass) {
    marks::MarksBlock& block = session.marks;
    if (block.handover.read()->handed != 1) return Error::bad_input(std::string(no_marks_settings));
    ZELK_TRY(check_slot_matrices(block));
    // Adding comes before the drawing loop, so a new slot is aged and drawn in the same frame.
    ZELK_TRY(add_mark_slot(block));
    settle_effects_texture(pass);
    const auto elapsed = static_cast<std::int32_t>(block.frame.read()->elapsed);
    for (std::size_t slot = marks::mark_slot_count; slot-- > 0;) {
        if (!slot_live(*block.mark_slots.read(), slot)) continue;
        ZELK_TRY(draw_slot(session, pass, slot, elapsed));
    }
    return ok();
}

}  // namespace zelk::effects
