/*
 * Throws up to two bursts of grit sprites from one wheel contact. For each burst the contact's
 * speeds give a strength, one draw against it decides whether the burst fires, a second draw gives
 * the count, and each sprite then gets its own ring entry. A trial run repeats the same draws on
 * copies first, so a missing car matrix is refused before any seed moves. The chance, count and
 * look seeds are separate words per burst, while the jitter seed is shared by both bursts.
 */
#include "effects/particles/contact/grit_bursts.hpp"

#include <bit>
#include <cmath>

#include "effects/particles/contact/contact_shared.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
namespace fig = marks::contact_figures;
namespace sw = marks::grit_seed_word;
using x87::Value;

// A grit burst's bound on its count and its row of sprite cells, from the grit word.
struct GritWord {
    // A bound of 0 means the surface throws no grit; the emitter must rule it out before taking a
    // remainder by it.
    std::uint32_t bound = 0, cell_row = 0;
};
GritWord grit_word_of(const WheelContact& contact) {
    // The bits from 6 up set the bound in steps of four, the low 6 bits the row of sixteen cells.
    // A word of 0xC5 gives a bound of 4 * 3 = 12 and a row start of 5 * 16 = 80.
    const std::uint32_t g = contact.u32(4 * cw::grit_word);
    return {4u * (g >> 6), (g & 0x3Fu) * 16u};
}

// Takes bits 16 to 23, a value of 0 to 255, so a chance bound of 0 or less never fires and one of
// 256 or more fires on every draw.
constexpr std::uint32_t chance_byte(std::int32_t word) {
    return (static_cast<std::uint32_t>(word) >> 16) & 0xFFu;
}

// How many grit sprites the burst would add this frame, without moving its words.
std::uint32_t foreseen_grit(const marks::GritParams& params, std::size_t burst, grit_bursts::Strength s,
                            std::uint32_t bound) {
    // Must stay in step with the draws in the emitter: same seed words, same chance test, same
    // remainder. The bound must not be 0. Room in the ring is not considered, so a null handle is
    // refused even when no sprite would fit.
    const std::int32_t w = next_draw(params.burst_seeds[burst][sw::chance]);
    const std::int32_t v = next_draw(params.burst_seeds[burst][sw::count]);
    if (static_cast<std::int32_t>(chance_byte(w)) >= s.n) return 0;
    return (static_cast<std::uint32_t>(v) & 0xFFFu) % bound;
}

// One grit sprite of the burst: its velocity jittered by the grit word, its look from the
// burst's look word, its place across the tyre relative to the car.
Status add_grit(Session& session, const GritBurst& d, std::int32_t& look, const WheelContact& contact, CarMarksC car,
                std::uint32_t cell_row, const std::array<float, 3>& g) {
    marks::MarksBlock& block = session.marks;
    const marks::CarPass pass = *block.car_pass.read();
    // The entry is claimed before any seed moves, so a failure here leaves the jitter and look
    // words as they were.
    const std::uint32_t index =
        ZELK_TRY(emitters::start_ring_entry(block.ring, pass.car_tag, car.u32(ms::colour) & 0xFFFFFF, d.ring_kind));
    const ring_field_setter::Handle entry{&block.ring, index};

    std::uint32_t t = 0;
    {
        auto seed = block.grit_seed.write();
        // The raw draw t serves all three axes through different rotations, while the stored seed
        // is t rotated by 8, so the next sprite starts from another bit order.
        t = static_cast<std::uint32_t>(*seed) * 157u + 71u;
        *seed = static_cast<std::int32_t>(std::rotl(t, 8));
    }
    const float s = pass.box_scale;
    // The jitter is proportional to the component itself, so an axis with zero velocity stays at
    // zero.
    const float vx = grit_bursts::jitter_component(static_cast<std::int32_t>(std::rotl(t, 8)), fig::grit_jitter, g[0], s);
    const float vy = grit_bursts::jitter_component(static_cast<std::int32_t>(std::rotl(t, 20)), fig::grit_jitter, g[1], s);
    const float vz = grit_bursts::jitter_component(static_cast<std::int32_t>(t), fig::grit_jitter, g[2], s);
    ZELK_TRY(entry.set_f32(RingField::vel_z, vz));
    ZELK_TRY(entry.set_f32(RingField::vel_y, vy));
    ZELK_TRY(entry.set_f32(RingField::vel_x, vx));

    look = next_draw(look);
    const std::uint32_t q = static_cast<std::uint32_t>(look);
    // A rotation by 24 moves bit 8 down to bit 0. Size, cell, place and spread are all cut from
    // this one look word and share bits, so they are not independent of each other.
    const std::uint32_t h = std::rotl(q, 24);
    // Burst 0 gets sizes from 1024 to 3071, burst 1 from 1536 to 2559. Masked bits of 768 in burst
    // 0 give 1792.
    ZELK_TRY(entry.set_f32(RingField::size, static_cast<float>((h & d.cell_mask) + d.size_base)));
    ZELK_TRY(entry.set_word(RingField::cell, ((q >> 17) & 3u) + cell_row));

    const std::array<float, 3> motion = triple(car, ms::motion);
    ZELK_TRY(entry.set_f32(RingField::word20, (Value(fig::grit_drift) * Value(motion[2])).f32()));
    ZELK_TRY(entry.set_f32(RingField::word19, (Value(fig::grit_drift) * Value(motion[1])).f32()));
    ZELK_TRY(entry.set_f32(RingField::word18, (Value(fig::grit_drift) * Value(motion[0])).f32()));
    for (RingField w : {RingField::word21, RingField::word22, RingField::word23}) ZELK_TRY(entry.set_word(w, 0));

    const x87::Matrix4 m = ZELK_TRY(car_block_matrix(session, car.u32(ms::matrix_car)));
    // Gives -8192 to 8191, the sprite's offset along the burst's second axis.
    const Value r = static_cast<std::int32_t>(h & 0x3FFFu) - 8192;
    std::array<float, 3> p{};
    for (int k = 0; k < 3; ++k)
        p[k] = ((Value(contact.f32(4 * (cw::contact_point + k))) - Value(m.at(3, k))) + r * Value(d.second_axis[k])).f32();
    ZELK_TRY(entry.set_f32(RingField::pos_x, p[0]));
    ZELK_TRY(entry.set_f32(RingField::pos_y, p[1]));
    ZELK_TRY(entry.set_f32(RingField::floor_y, p[1]));
    ZELK_TRY(entry.set_f32(RingField::pos_z, p[2]));

    const std::int32_t spread = static_cast<std::int32_t>(q & 0x7FFFFu);
    // Replaces the chance bound that the emitter left in the scratch word.
    block.ring.variables.write()->ring_scratch = spread;
    ZELK_TRY(entry.set_f32(RingField::cell_rate, (Value(pass.range) + Value(spread) * Value(pass.spread_scale)).f32()));
    ZELK_TRY(entry.set_i32(RingField::life, 2000));
    ZELK_TRY(entry.set_i32(RingField::box_x, pass.box_x));
    ZELK_TRY(entry.set_i32(RingField::box_z, pass.box_z));
    ZELK_TRY(entry.set_word(RingField::car, pass.car));
    return ok();
}

}  // namespace

std::array<GritBurst, 2> grit_bursts::burst_pair(marks::MarksBlock& block) {
    const auto pass = block.car_pass.read();
    // The two bursts swap their axes: the first is thrown along the side cross and scattered along
    // the turned side, the second the other way round.
    return {GritBurst{0, 0x7FF, 1024, 17, pass->side_cross, pass->turned_side, 0},
            GritBurst{1, 0x3FF, 1536, 16, pass->turned_side, pass->side_cross, 1}};
}

grit_bursts::Strength grit_bursts::burst_strength(InlineSection<marks::GritParams>& params, std::size_t burst,
                                                  const WheelContact& contact, float gain) {
    const marks::GritParams p = *params.read();
    const Value roll = contact.f32(4 * cw::roll_speed), ground = contact.f32(4 * cw::ground_speed);
    // The strength keeps its sign, which later sets the direction, while the chance bound uses the
    // magnitude. Roll 30, ground 10, a slip factor of 2 and a ground factor of 1 give 20 * 2 + 10
    // = 50; a gain of 2 would then give n = 100, or 100 chances in 256.
    const Value s = burst == 1 ? (roll - ground) * Value(p.slip_factor) + ground * Value(p.ground_factor)
                               : Value(contact.f32(4 * cw::side_speed)) * Value(p.side_factor);
    return {s.f32(), (Value(std::fabs(s.f64())) * Value(gain)).i32()};
}

float grit_bursts::jitter_component(std::int32_t r, double k, float a, float b) {
    // With a = 2, b = 0.5 and r k = 0.1 the result is 2 + 0.1 * 1 = 2.1.
    return (Value(a) + (Value(r) * Value(k)) * (Value(a) * Value(b))).f32();
}

Status emit_wheel_grit_bursts(Session& session, const GritPair& pair, const WheelContact& contact, CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    InlineSection<marks::GritParams>& params = *pair.params;
    const GritWord g = grit_word_of(contact);
    const float gain = fig::grit_gain;
    if (g.bound > 0) {
        // Both bursts are counted before either runs, so the second cannot be refused after the
        // first has added sprites.
        std::uint32_t foreseen = 0;
        for (std::size_t b = 0; b < 2; ++b)
            foreseen += foreseen_grit(*params.read(), b, grit_bursts::burst_strength(params, b, contact, gain), g.bound);
        if (foreseen != 0 && !names_car_block(session, car.u32(ms::matrix_car)))
            return Error::bad_input(std::string(null_object_car_or_matrix));
    }
    if (g.bound == 0) return ok();

    for (std::size_t b = 0; b < 2; ++b) {
        const GritBurst& d = pair.bursts[b];
        const grit_bursts::Strength s = grit_bursts::burst_strength(params, b, contact, gain);
        {
            auto vars = block.ring.variables.write();
            // Written before the chance test, so the strength of a burst that does not fire is
            // recorded as well.
            vars->grit_strength[bounded(d.slot, 2)] = s.e;
            vars->ring_scratch = s.n;
        }
        std::int32_t chance = 0;
        {
            auto p = params.write();
            // The chance seed moves even when the burst does not fire; the count seed below moves
            // only when it does.
            chance = p->burst_seeds[b][sw::chance] = next_draw(p->burst_seeds[b][sw::chance]);
        }
        if (static_cast<std::int32_t>(chance_byte(chance)) >= s.n) continue;

        // The lift comes from the magnitude, so it acts on y in the same direction whichever way
        // the burst is thrown.
        const Value e = s.e, lift = d.lift_flag == 1 ? Value(std::fabs(s.e)) * Value(block.car_pass.read()->box_scale)
                                                      : Value(std::fabs(s.e));
        const Value k = fig::grit_speed;
        const std::array<float, 3> velocity{((e * Value(d.first_axis[0])) * k).f32(),
                                            ((e * Value(d.first_axis[1]) - lift) * k).f32(),
                                            ((e * Value(d.first_axis[2])) * k).f32()};
        block.ring.variables.write()->grit_velocity = velocity;

        std::int32_t count = 0;
        {
            auto p = params.write();
            count = p->burst_seeds[b][sw::count] = next_draw(p->burst_seeds[b][sw::count]);
        }
        // Runs from 0 to one less than the bound: low bits of 1000 with a bound of 12 give 4. A
        // burst that fires can therefore still add nothing.
        const std::uint32_t n = (static_cast<std::uint32_t>(count) & 0xFFFu) % g.bound;
        for (std::uint32_t i = 0; i < n; ++i) {
            // Checked before each sprite because each one takes an entry. Returning here also
            // skips the other burst, whose seeds then stay put.
            if (block.ring.variables.read()->live == ring_room_limit) return ok();
            std::int32_t look = params.read()->burst_seeds[b][sw::look];
            const Status added = add_grit(session, d, look, contact, car, g.cell_row, velocity);
            // The look word is worked on as a local copy and stored before the status is checked,
            // so a draw is kept even if the sprite failed.
            params.write()->burst_seeds[b][sw::look] = look;
            ZELK_TRY(added);
        }
    }
    return ok();
}

}  // namespace zelk::effects
