/*
 * Ages, draws and moves the live entries of the particle ring, once a frame. walk copies an entry
 * out, step_entry picks the step by the kind word, and the copy goes back to the ring before an
 * ended entry is freed. The steps are built from small helpers that change the copy and leave
 * intermediate results in the ring's shared variables, where later helpers overwrite them. For
 * kinds 5, 11, 13, 16 and 17 the entry's position is an offset from its car, while the other
 * drifting kinds hold a world position, so a helper that suits one group gives wrong places for
 * the other.
 */
#include "effects/particles/ring_steps.hpp"

#include <bit>
#include <cmath>

#include "effects/particles/ring_sprites.hpp"
#include "effects/ring_entries.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::effects_settings_store {

// The low three bits are the car number: 0xCC000003 gives 3.
std::uint32_t car(std::uint32_t handle) {
    if (handle < 0xCC000000u || handle > 0xCC000007u)
        host_hooks::report_refused("race::effects_settings_store::car", "a car record's handle that names none");
    return handle & 7;
}

}  // namespace zelk::race::effects_settings_store

namespace zelk::effects::run_ring {
namespace {

namespace w = marks::ring_word;
inline constexpr std::size_t box_x_word = 0, box_z_word = 1;
namespace ms = marks_settings;
using x87::Value;
using Vec = std::array<float, 3>;

// An entry is a row of 32-bit words, some holding an f32's bits and some an integer. f and put
// carry the bits over unchanged, i and put_i read and write the word as a signed integer; using
// the wrong pair on a word gives a meaningless number.
float f(const marks::RingEntry& e, std::size_t word) {
    return std::bit_cast<float>(e[word]);
}
void put(marks::RingEntry& e, std::size_t word, float v) {
    e[word] = std::bit_cast<std::uint32_t>(v);
}
std::int32_t i(const marks::RingEntry& e, std::size_t word) {
    return static_cast<std::int32_t>(e[word]);
}
void put_i(marks::RingEntry& e, std::size_t word, std::int32_t v) {
    e[word] = static_cast<std::uint32_t>(v);
}
Vec position(const marks::RingEntry& e) {
    return {f(e, w::pos_x), f(e, w::pos_y), f(e, w::pos_z)};
}
Error bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The life and floor test: the life lowered by ms; true when the entry ends.
bool life_ends(marks::RingEntry& e, std::int32_t ms) {
    // The comparison uses the life from before the subtraction, because the unsigned result wraps:
    // life 10 less 16 ms stores 4294967290, yet 10 < 16 still ends the entry. A life of exactly 16
    // goes to 0 and the entry lives on for this frame. The floor is tested against the position as
    // the last frame left it.
    const std::uint32_t life = e[w::life], t = static_cast<std::uint32_t>(ms);
    e[w::life] = life - t;
    return life < t || f(e, w::pos_y) < f(e, w::floor_y);
}

// The car checks; gives the car's smoke input word.
Result<std::uint32_t> car_smoke(Session& session, const marks::RingEntry& e) {
    auto* settings = ZELK_TRY(present_settings(session.marks));
    // The tag is a byte offset into the settings, so it must fall on a car part's start and lie
    // below the end of the last car's part before it is used to read.
    const std::uint32_t tag = e[w::car_tag];
    if (tag % ms::car_part_size != 0) return bad(tag_no_car);
    if (tag >= ms::car_part(zelk::blocks::car_count)) return bad(tag_past_cars);
    return settings->read()->u32(tag + ms::smoke_input);
}

// The car record the entry's car handle names ("a ring entry without its car" for none).
Result<Image<ms::car_part_size>> entry_car_record(Session& session, const marks::RingEntry& e) {
    // Handle 0 is tested first because car() treats it as a refused handle, whereas here it is an
    // ordinary error for the caller.
    if (e[w::car] == 0) return bad(entry_without_car);
    const std::uint32_t n = race::effects_settings_store::car(e[w::car]);
    auto* settings = ZELK_TRY(present_settings(session.marks));
    // The record is copied out, so the settings are no longer borrowed while the step goes on to
    // use it.
    Image<ms::car_part_size> record;
    record.put_bytes(0, settings->read()->bytes(ms::car_part(n), ms::car_part_size));
    return record;
}

// The car's matrix position (row 3 of its matrix); `none` when the record has no block.
Result<Vec> car_position(Session& session, CarMarksC car, std::string_view none) {
    const std::uint32_t block = car.u32(ms::matrix_car);
    if (block == 0) return bad(none);
    const x87::Matrix4 m = ZELK_TRY(car_matrix(session, block));
    return Vec{m.at(3, 0), m.at(3, 1), m.at(3, 2)};
}

}  // namespace

std::array<std::int32_t, 2> axes_extent(CarMarksC car, const Vec& d) {
    const auto along = [&](std::size_t column) {
        // A row takes 16 bytes, so one column's three values lie 16 bytes apart. With identity
        // rows, d = (3, 9, -4) gives (3, 4): the second axis is left out and the signs are
        // dropped.
        const std::size_t at = ms::inverse_rows + 4 * column;
        const Value dot = Value(d[0]) * Value(car.f32(at)) +
                          (Value(d[1]) * Value(car.f32(at + 16)) + Value(d[2]) * Value(car.f32(at + 32)));
        return x87::f64_to_i32(std::fabs(dot.f64()));
    };
    return {along(0), along(2)};
}

}  // namespace zelk::effects::run_ring

namespace zelk::effects {

namespace {
namespace w = marks::ring_word;
inline constexpr std::size_t box_x_word = 0, box_z_word = 1;
using x87::Value;
}  // namespace

Result<std::array<double, 3>> owner::entry_world_position(Session& session, const marks::RingEntry& e) {
    if (e[w::car] == 0) return Error::bad_input(std::string(entry_without_car));
    const std::uint32_t n = race::effects_settings_store::car(e[w::car]);
    auto* settings = ZELK_TRY(present_settings(session.marks));
    const std::uint32_t block = settings->read()->u32(marks_settings::car_part(n) + marks_settings::matrix_car);
    if (block == 0) return Error::bad_input(std::string(car_record_without_block));
    const x87::Matrix4 m = ZELK_TRY(car_matrix(session, block));
    std::array<double, 3> out{};
    // The entry's offset is added along the world axes; the car's rotation is not applied to it.
    // The loop relies on the three position words being neighbours.
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = (Value(m.at(3, c)) + Value(std::bit_cast<float>(e[w::pos_x + c]))).f64();
    return out;
}

}  // namespace zelk::effects

namespace zelk::effects::run_ring {
namespace {

void move(const StepFrame& frame, marks::RingEntry& e, bool spin) {
    if (spin) {
        // The turn is added unsigned and masked to 12 bits, so the angle wraps both ways and stays
        // in the 0..4095 the sprite drawing accepts: 4090 + 10 gives 4, and 5 - 10 gives 4091.
        const std::int32_t turn = (Value(i(e, w::spin)) * Value(frame.spin_factor)).i32();
        put_i(e, w::angle, static_cast<std::int32_t>((static_cast<std::uint32_t>(i(e, w::angle)) +
                                                      static_cast<std::uint32_t>(turn)) & 0xFFFu));
    }
    // Uses the velocity from before this frame's fall and drag, since the steps call those
    // afterwards.
    for (std::size_t c = 0; c < 3; ++c)
        put(e, w::pos_x + c, (Value(f(e, w::pos_x + c)) + Value(f(e, w::vel_x + c)) * Value(frame.ms)).f32());
}

void fall(const StepFrame& frame, marks::RingEntry& e, float by) {
    put(e, w::vel_y, (Value(f(e, w::vel_y)) + Value(by) * Value(frame.ms)).f32());
}

void drag(const StepFrame& frame, marks::RingEntry& e, const std::array<float, 3>& drags) {
    for (std::size_t c = 0; c < 3; ++c) {
        const float v = f(e, w::vel_x + c);
        const float dragged = (Value(v) - Value(v) * Value(drags[c]) * Value(frame.ms)).f32();
        // A long frame can take off more than the whole velocity. With v = 2, a drag of 0.1 and 16
        // ms the result is 2 - 3.2 = -1.2, and the component stops at 0 instead of turning back.
        put(e, w::vel_x + c, std::signbit(dragged) != std::signbit(v) ? 0.0f : dragged);
    }
}

void fade(const StepFrame& frame, marks::RingEntry& e) {
    put(e, w::alpha, (Value(f(e, w::alpha)) - Value(f(e, w::fade)) * Value(frame.ms)).f32());
}

Status pull_size(const StepFrame& frame, marks::RingEntry& e, const marks::DriftParameters& p) {
    if (!p.has_rate) return Error::bad_input(std::string(pull_without_rate));
    const Value size = f(e, w::size);
    const std::int32_t goal = i(e, w::size_goal);
    const Value s = size + (Value(goal) - size) * Value(p.rate) * Value(frame.ms);
    const std::int32_t whole = s.i32();
    frame.session.marks.ring.variables.write()->ring_scratch = whole;
    put(e, w::size, goal < whole ? static_cast<float>(goal) : s.f32());
    return ok();
}

// Grows the size in a straight line, with no goal and no upper limit here.
Status gain_size(const StepFrame& frame, marks::RingEntry& e, const marks::DriftParameters& p) {
    if (!p.has_gain) return Error::bad_input(std::string(gain_without_gain));
    put(e, w::size, (Value(f(e, w::size)) + Value(p.gain) * Value(frame.ms)).f32());
    return ok();
}

// The offset d of the entry from its car's matrix position, with the car record.
struct Offset {
    Image<marks_settings::car_part_size> car;
    Vec d{};
};
// Meant for entries whose position is in world space, as the car's position is subtracted from it.
// The step_offset written here is the raw difference; pull_test and swell_behind_car replace it
// with the unit vector once they get past their early returns.
Result<Offset> offset_from_car(const StepFrame& frame, const marks::RingEntry& e) {
    Offset o;
    o.car = ZELK_TRY(entry_car_record(frame.session, e));
    const Vec at = ZELK_TRY(car_position(frame.session, o.car, entry_without_object));
    const Vec p = position(e);
    for (std::size_t c = 0; c < 3; ++c) o.d[c] = (Value(p[c]) - Value(at[c])).f32();
    frame.session.marks.ring.variables.write()->step_offset = o.d;
    return o;
}

// The length is not tested, so a caller has to rule out 0 where the result matters; the division
// would otherwise give infinities.
Vec unit_of(const Vec& d, Value length) {
    const Value inverse = Value(1.0) / length;
    return {(Value(d[0]) * inverse).f32(), (Value(d[1]) * inverse).f32(), (Value(d[2]) * inverse).f32()};
}
Value dot(const Vec& a, const Vec& b) {
    return Value(a[0]) * Value(b[0]) + (Value(a[1]) * Value(b[1]) + Value(a[2]) * Value(b[2]));
}
Value length_of(const Vec& d) {
    const double v[3] = {d[0], d[1], d[2]};
    return x87::length3(v);
}

// True when the entry is outside the car's box and not ahead of the car along its motion. An
// offset of (0, 0, -5) with a motion of (0, 0, 20) has the unit vector (0, 0, -1) and the dot
// product -20, so true. The motion is not scaled to length 1, as the sign alone decides.
Result<bool> pull_test(const StepFrame& frame, const marks::RingEntry& e) {
    const Offset o = ZELK_TRY(offset_from_car(frame, e));
    const auto [u, v] = axes_extent(o.car, o.d);
    auto vars = frame.session.marks.ring.variables.write();
    vars->car_extents = {u, v};
    if (u <= i(e, box_x_word) && v <= i(e, box_z_word)) return false;
    const Vec unit = unit_of(o.d, length_of(o.d));
    vars->step_offset = unit;
    const float d = dot(unit, triple(o.car, marks_settings::motion)).f32();
    vars->step_dot = d;
    return d <= 0.0f;
}

// Raises size_add for an entry at least swell_distance from its car and behind its motion. How far
// behind does not change the amount; the offset's direction just opens or closes the gate.
Status swell_behind_car(const StepFrame& frame, marks::RingEntry& e, const marks::KindParameters& k) {
    const Offset o = ZELK_TRY(offset_from_car(frame, e));
    const Value length = length_of(o.d);
    const float margin = (length - Value(k.swell_distance)).f32();
    auto vars = frame.session.marks.ring.variables.write();
    vars->swell_margin = margin;
    if (std::signbit(margin)) return ok();
    const Vec unit = unit_of(o.d, length);
    vars->step_offset = unit;
    const std::int32_t speed = o.car.i32(marks_settings::speed);
    const Vec m = unit_of(triple(o.car, marks_settings::motion), Value(speed));
    vars->step_motion = m;
    const float behind = (-dot(unit, m)).f32();
    vars->step_dot = behind;
    if (behind <= 0.0f) return ok();
    // The share climbs from 0 at a standstill towards 1 with speed: speed 100 and swell_speed 0.01
    // give 1 - 1/2 = 0.5. With size_add 0, swell_rate 0.001 and 16 ms, about 65536 * 0.0005 * 16 =
    // 524 is then added. The gap to 65536 shrinks as size_add grows, and the cap below catches a
    // long frame's overshoot.
    const Value share = Value(1.0) - Value(1.0) / (Value(speed) * Value(k.swell_speed) + Value(1.0));
    const Value add = f(e, w::size_add);
    const Value t = add + (Value(65536.0) - add) * (share * Value(k.swell_rate)) * Value(frame.ms);
    vars->ring_scratch = t.i32();
    put(e, w::size_add, vars->ring_scratch > 65536 ? 65536.0f : t.f32());
    return ok();
}

Result<std::array<double, 3>> sprite_place(const StepFrame& frame, const marks::RingEntry& e, bool on_car) {
    if (on_car) return owner::entry_world_position(frame.session, e);
    return std::array<double, 3>{f(e, w::pos_x), f(e, w::pos_y), f(e, w::pos_z)};
}

}  // namespace

// Draws before moving, so the sprite shows the place the last frame left. An entry whose car has
// its smoke input at 0 is not drawn but still moves and ages.
Result<Outcome> step_packed(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e, std::int32_t mode,
                            const marks::PackedParameters& p) {
    if (life_ends(e, frame.ms)) return Outcome::end;
    if (ZELK_TRY(car_smoke(frame.session, e)) != 0) {
        const std::array<double, 3> at = ZELK_TRY(owner::entry_world_position(frame.session, e));
        // Size and alpha are integers in this step, so both words go over as they are. The drawing
        // uses the top byte of alpha alone; the lower 24 bits stay in the entry and let small fade
        // steps add up over frames.
        const SpriteBlock sprite{e[w::cell], i(e, w::angle), e[w::alpha], e[w::size]};
        ZELK_TRY(draw_subcell_sprite(frame.session, frame.draw, mode, sprite, index, at));
    }
    move(frame, e, true);
    fall(frame, e, p.fall);
    put_i(e, w::size, (Value(i(e, w::size)) + Value(p.grow) * Value(frame.ms)).i32());
    put_i(e, w::alpha, x87::int_mul_add(p.fade_step, frame.ms, i(e, w::alpha)));
    return Outcome::keep;
}

// Here alpha and size are floats, unlike in the packed step. The caller passes one of the kinds 1,
// 6, 13, 19, 21 and 22, and any kind without its own case below is treated like 19 and 22.
Result<Outcome> step_drifting(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e, std::uint32_t kind,
                              const marks::DriftParameters& p) {
    if (life_ends(e, frame.ms)) return Outcome::end;
    // Reads the float's sign bit through the integer view. fade can leave alpha at -4, which would
    // become 0xFC000000 in the colour below, almost opaque, so it is set to 0 before the draw.
    if (i(e, w::alpha) < 0) e[w::alpha] = 0;
    const marks::KindParameters& k = frame.session.marks.ring.variables.read()->kinds;
    if (ZELK_TRY(car_smoke(frame.session, e)) != 0) {
        const std::array<double, 3> at = ZELK_TRY(sprite_place(frame, e, kind == 13));
        // Kind 1 adds the swell at drawing time, leaving the stored size to pull_size alone.
        const Value size = kind == 1 ? Value(f(e, w::size)) + Value(f(e, w::size_add)) * Value(k.add_scale)
                                     : Value(f(e, w::size));
        const std::uint32_t colour = static_cast<std::uint32_t>(Value(f(e, w::alpha)).i32()) << 24;
        const SpriteBlock sprite{e[w::cell], i(e, w::angle), colour, static_cast<std::uint32_t>(size.i32())};
        ZELK_TRY(draw_subcell_sprite(frame.session, frame.draw, 1, sprite, index, at));
    }
    move(frame, e, true);
    // For kind 13 the gain is a change of vertical velocity, not of size.
    if (kind == 13) fall(frame, e, p.gain);
    drag(frame, e, p.drag);
    switch (kind) {
        case 1:
            ZELK_TRY(pull_size(frame, e, p));
            fade(frame, e);
            ZELK_TRY(swell_behind_car(frame, e, k));
            break;
        case 6:
        case 21:
            // Kinds 6 and 21 keep their size while pull_test is false, but fade in either case.
            if (ZELK_TRY(pull_test(frame, e))) ZELK_TRY(pull_size(frame, e, p));
            fade(frame, e);
            break;
        case 13:
            ZELK_TRY(pull_size(frame, e, p));
            fade(frame, e);
            break;
        default:
            fade(frame, e);
            ZELK_TRY(gain_size(frame, e, p));
            break;
    }
    return Outcome::keep;
}

// Moves before it draws, the reverse of the other steps, so an entry that ends in this frame is
// still drawn at its last place. Spin is off and the sprite's angle is 0.
Result<Outcome> step_car_box(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e, float by, bool both_axes) {
    if (life_ends(e, frame.ms)) return Outcome::end;
    move(frame, e, false);
    fall(frame, e, by);
    if (ZELK_TRY(car_smoke(frame.session, e)) != 0) {
        const std::array<double, 3> at = ZELK_TRY(owner::entry_world_position(frame.session, e));
        // Steps through four neighbouring cells as the life runs down: life 200 with word 27 at
        // 1.0 gives 10, and 10 & 3 picks the third cell. The cell word plus 3 must stay within the
        // 1023 the drawing allows.
        const std::int32_t step =
            (Value(static_cast<double>(e[w::life])) * Value(0.05) * Value(f(e, 27))).i32();
        // Mode 3 reads the size word as an f32's bits and makes the sprite opaque, so the colour
        // can be 0.
        const SpriteBlock sprite{e[w::cell] + static_cast<std::uint32_t>(step & 3), 0, 0, e[w::size]};
        ZELK_TRY(draw_subcell_sprite(frame.session, frame.draw, 3, sprite, index, at));
    }
    const auto car = ZELK_TRY(entry_car_record(frame.session, e));
    // The position is already an offset from the car, so nothing is subtracted as in
    // offset_from_car.
    const auto [u, v] = axes_extent(car, position(e));
    // The braces end the write borrow of the ring's variables as soon as box_top is read.
    const float box_top = [&] {
        auto vars = frame.session.marks.ring.variables.write();
        vars->car_extents = {u, v};
        return vars->box_top;
    }();
    // The height part holds for an entry at or above box_top. Without both_axes, as for kind 17,
    // the second extent is ignored.
    const bool inside = u <= i(e, box_x_word) && (!both_axes || v <= i(e, box_z_word)) && box_top <= f(e, w::pos_y);
    if (inside || f(e, w::pos_y) < f(e, w::floor_y)) return Outcome::end;
    return Outcome::keep;
}

Result<Outcome> step_entry(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e) {
    // Copies the parameters, so the read borrow has ended before a step writes to the same
    // variables.
    const marks::KindParameters k = frame.session.marks.ring.variables.read()->kinds;
    switch (e[w::kind]) {
        case 5: return step_packed(frame, index, e, 1, k.kind5);
        case 11: return step_packed(frame, index, e, 2, k.kind11);
        case 1: return step_drifting(frame, index, e, 1, k.kind1);
        case 6: return step_drifting(frame, index, e, 6, k.kind6);
        case 13: return step_drifting(frame, index, e, 13, k.kind13);
        case 19: return step_drifting(frame, index, e, 19, k.kind19);
        case 21: return step_drifting(frame, index, e, 21, k.kind21);
        case 22: return step_drifting(frame, index, e, 22, k.kind22);
        case 16: return step_car_box(frame, index, e, k.fall16, true);
        case 17: return step_car_box(frame, index, e, k.fall17, false);
        default: return Outcome::keep;
    }
}

Status walk(const StepFrame& frame) {
    marks::ParticleRing& ring = frame.session.marks.ring;
    // Count and head are taken once, because freeing entries during the walk may change them. A
    // count of 0 or less walks nothing.
    const auto [n, head] = [&] {
        const auto vars = ring.variables.read();
        return std::pair{vars->live, vars->head};
    }();
    std::uint32_t at = head;
    for (std::int32_t k = 0; k < n; ++k) {
        marks::RingEntry e = ZELK_TRY(ring_entries::entry(ring, at));
        // The link is saved before the step and the freeing, so the walk does not depend on what
        // free_entry does to the entry.
        const std::uint32_t next = e[w::next];
        const Outcome outcome = ZELK_TRY(step_entry(frame, at, e));
        // Reached after a successful step alone: on a failure the changes to this copy are
        // dropped, while entries already walked keep theirs.
        ZELK_TRY(ring_entries::put_entry(ring, at, e));
        if (outcome == Outcome::end) ZELK_TRY(ring_entries::free_entry(ring, at));
        at = next;
    }
    return ok();
}

}  // namespace zelk::effects::run_ring
