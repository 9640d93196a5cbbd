/*
 * Runs one frame of a particle store whose slots form a closed, doubly linked list: the live
 * particles are the `count` slots from the head on, and the free ones follow. `run_particles`
 * walks the live stretch, and `step_particle` ages and moves a copy of each particle, writes it
 * back, then draws it, spawns from it or unlinks it. New particles take the slot before the head,
 * so the forward walk does not meet them in the frame that makes them. Random numbers come from
 * one shared seed, so the order of the calls shapes the result.
 */
#include "effects/flares/bursts.hpp"

#include <bit>
#include <cmath>
#include <vector>

#include "effects/particles/emitters.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/sound/car_sound_records.hpp"

namespace zelk::effects {

namespace pw = run_particles_steps::word;
using x87::Value;
using marks::Particle;

namespace {

namespace ms = marks_settings;

// Turns a 16-bit random number into a fraction from 0 up to but not including 1: 32768 gives 0.5.
constexpr float burst_unit = 1.0f / 65536.0f;
constexpr std::uint32_t sparks_cell = 88;
// Rounds are attempts, not promised sparks: a round that finds the store full makes nothing and
// draws no random number.
constexpr std::uint32_t trail_rounds = 8, burst_rounds = 256;
constexpr std::uint32_t trail_life = 300, burst_life = 3000, drift_life = 50000;
constexpr std::int32_t drift_size = 32768, spark_size = 65536, twinkle_growth = 231072;
constexpr std::uint32_t full_alpha = 0xFF000000u;
constexpr std::size_t launch_cue = 0, burst_cue = 1;

// A particle is an array of 32-bit words; its float fields are kept as bit patterns, so they must
// go through these helpers and not through a numeric cast.
float word_f32(const Particle& p, std::size_t k) {
    return std::bit_cast<float>(p[k]);
}
void set_word_f32(Particle& p, std::size_t k, float v) {
    p[k] = std::bit_cast<std::uint32_t>(v);
}
// Reads three neighbouring words, which suits the position and the last place. The velocity does
// not fit: `rise` (12) sits between `vel_y` (11) and `vel_z` (13).
std::array<float, 3> triple_of(const Particle& p, std::size_t k) {
    return {word_f32(p, k), word_f32(p, k + 1), word_f32(p, k + 2)};
}
void set_triple(Particle& p, std::size_t k, const std::array<float, 3>& v) {
    for (std::size_t c = 0; c < 3; ++c) set_word_f32(p, k + c, v[c]);
}

// Indices count from 1: 0 is refused, and `particle_count` itself is the last good one, found at
// table[particle_count - 1].
bool in_store(std::uint32_t index) {
    return index != 0 && index <= marks::particle_count;
}

// Gives a copy, so changes reach the store only through `put_particle`.
Result<Particle> particle_at(marks::MarksBlock& block, std::uint32_t index) {
    return block.particles.with([index](std::vector<Particle>& table) -> Result<Particle> {
        if (!in_store(index) || index > table.size()) return Error::bad_input(std::string(particle_past_ring));
        return table[index - 1];
    });
}

// Overwrites the whole slot, links included, so the copy's `prev` and `next` must still be current
// when it is written.
Status put_particle(marks::MarksBlock& block, std::uint32_t index, const Particle& p) {
    return block.particles.with([index, &p](std::vector<Particle>& table) -> Status {
        if (!in_store(index) || index > table.size()) return Error::bad_input(std::string(particle_past_ring));
        table[index - 1] = p;
        return ok();
    });
}

// The slot before the head becomes the head and the live count rises by one; gives its index.
Result<std::uint32_t> take_particle(marks::MarksBlock& block) {
    // Taking a slot changes no link, only the head and the count. It does not ask whether a slot
    // is free, so callers test `store_full` first. The slot keeps the words of its former particle
    // until they are overwritten.
    const std::uint32_t head = block.particle_vars.read()->head;
    const Particle at_head = ZELK_TRY(particle_at(block, head));
    const std::uint32_t index = at_head[pw::prev];
    if (!in_store(index)) return Error::bad_input(std::string(particle_past_ring));
    auto vars = block.particle_vars.write();
    vars->head = index;
    ++vars->count;
    return index;
}

// The particle's end: the head moves on to its next; any other particle is unlinked and put
// just before the head, the next slot to be taken. Every link is checked before one is written.
Status remove_particle(marks::MarksBlock& block, std::uint32_t index) {
    return block.particles.with([&block, index](std::vector<Particle>& table) -> Status {
        const auto past = [] { return Error::bad_input(std::string(particle_past_ring)); };
        const auto fits = [&table](std::uint32_t i) { return in_store(i) && i <= table.size(); };
        auto vars = block.particle_vars.write();
        const std::uint32_t head = vars->head;
        if (!fits(index) || !fits(head)) return past();
        Particle& p = table[index - 1];
        // No link needs to change here: once the head moves on, the old head is already the slot
        // just before it.
        if (index == head) {
            vars->head = p[pw::next];
            --vars->count;
            return ok();
        }
        // Example with slots 1 to 5 in a ring, head 1 and 1, 2, 3 live: removing 2 joins 1 to 3,
        // then places 2 between 5 and 1. The ring reads 1, 3, 4, 5, 2, and the live stretch is 1,
        // 3.
        const std::uint32_t prev = p[pw::prev], next = p[pw::next];
        if (!fits(prev) || !fits(next)) return past();
        table[prev - 1][pw::next] = next;
        table[next - 1][pw::prev] = prev;
        // Read after the unlinking above: if the removed particle was itself the slot before the
        // head, the head's `prev` has just become `prev`. The earlier value would link the
        // particle to itself.
        const std::uint32_t f = table[head - 1][pw::prev];
        if (!fits(f)) return past();
        table[f - 1][pw::next] = index;
        table[head - 1][pw::prev] = index;
        p[pw::prev] = f;
        p[pw::next] = head;
        --vars->count;
        return ok();
    });
}

// Spawning loops ask this in every round, since each slot taken raises the count.
bool store_full(marks::MarksBlock& block) {
    return block.particle_vars.read()->count >= particles_full;
}

std::uint32_t random16(marks::MarksBlock& block) {
    return next_marks_random(block) & 0xFFFFu;
}

std::array<float, 3> camera_place(const EffectsPassView& pass) {
    return {pass.camera.at(3, 0), pass.camera.at(3, 1), pass.camera.at(3, 2)};
}

// One spark as a screen-facing square of half-side `size` (world units) at its place.
Status draw_particle(Session& session, const EffectsPassView& pass, const Particle& p, std::int32_t size,
                     std::uint32_t colour) {
    marks::MarksBlock& block = session.marks;
    const RingDraw& draw = pass.draw;
    double turned[3];
    x87::transform_vector(turned, draw.view_matrix, true, word_f32(p, pw::pos_x), word_f32(p, pw::pos_x + 1),
                          word_f32(p, pw::pos_x + 2));
    const std::array<float, 3> at{x87::store_f32(turned[0]), x87::store_f32(turned[1]), x87::store_f32(turned[2])};
    // The scratch point is written even for a particle that the next test drops.
    block.draw_scratch.write()->point = at;
    // Compares the depth by its bits as a signed integer: positive floats keep their order that
    // way, and a negative depth reads as a negative integer. The test comes before the division by
    // depth.
    if (std::bit_cast<std::int32_t>(at[2]) <= marks::near_limit_bits) return ok();
    // Screen units per world unit at this depth. With scale 500 and depth 655360, a size of 65536
    // gives a half-side of 50.
    const Value k = Value(draw.scale) / Value(at[2]);
    const float depth = (Value(at[2]) * Value(block.view_close.read()->inverse_scale)).f32();
    const Value s = (k * Value(size)).f32();
    const Value sx = k * Value(at[0]) + Value(draw.centre_x);
    // Subtracted because screen y runs down while view y runs up.
    const Value sy = Value(draw.centre_y) - k * Value(at[1]);
    block.draw_scratch.write()->sprite_size = {s.f32(), s.f32()};
    draw_square(draw, sx.f64(), sy.f64(), s.f64(), depth, [colour](draw_calls::ScreenVertex& v) { v.diffuse = colour; });
    return ok();
}

// Eight trail sparks along the drift particle's last stretch, each unless the store is full.
Status trail_particles(marks::MarksBlock& block, const EffectsPassView& pass, const Particle& drift) {
    const marks::ParticleParams params = *block.particle_params.read();
    const std::array<float, 3> pos = triple_of(drift, pw::pos_x), last = triple_of(drift, pw::last_x),
                               vel{word_f32(drift, pw::vel_x), word_f32(drift, pw::vel_y), word_f32(drift, pw::vel_z)};
    // For each axis, the share of the backward stretch and the share of the drift's own velocity
    // that a trail spark starts with.
    const std::array<std::array<float, 2>, 3> factors{{{params.trail_back_x, params.trail_keep_x},
                                                       {params.trail_back_y, params.trail_keep_y},
                                                       {params.trail_back_z, params.trail_keep_z}}};
    for (std::uint32_t round = 0; round < trail_rounds; ++round) {
        if (store_full(block)) continue;
        const std::uint32_t index = ZELK_TRY(take_particle(block));
        Particle p = ZELK_TRY(particle_at(block, index));
        p[pw::kind] = 4;
        // How far back from the present place towards the last one the spark starts. With place
        // 10, last place 2 and t 0.25, `back` is -8 and the spark starts at 8.
        const Value t = Value(std::int32_t(random16(block))) * Value(burst_unit) * Value(params.trail_place);
        std::array<float, 3> at{}, v{};
        for (std::size_t c = 0; c < 3; ++c) {
            const Value back = Value(last[c]) - Value(pos[c]);
            at[c] = (Value(pos[c]) + back * t).f32();
            v[c] = (back * Value(factors[c][0]) + Value(vel[c]) * Value(factors[c][1])).f32();
        }
        // The axes go in as z, y, x and come back in that order, so values[0] is the z speed.
        const Jittered j = jitter_point(block.handover.write()->marks_seed, params.trail_jitter, v[2], v[1], v[0]);
        set_triple(p, pw::pos_x, at);
        set_word_f32(p, pw::vel_z, j.values[0]);
        set_word_f32(p, pw::vel_y, j.values[1]);
        set_word_f32(p, pw::vel_x, j.values[2]);
        p[pw::size] = static_cast<std::uint32_t>((Value(params.trail_size_gain) * Value(vel[1]) + Value(params.trail_size_base)).i32());
        p[pw::alpha] = full_alpha;
        p[pw::life] = trail_life;
        // The colour index is life times `fade`, so it runs from about `trail_fade` down to 0 as
        // the life runs out. With `trail_fade` 30, a life of 150 gives index 15.
        set_word_f32(p, pw::fade, (Value(params.trail_fade) / Value(std::int32_t{trail_life})).f32());
        // The spark dies once it falls below the height the camera had when it was made.
        set_word_f32(p, pw::floor_y, camera_place(pass)[1]);
        ZELK_TRY(put_particle(block, index, p));
    }
    return ok();
}

// The burst of a drift particle: its cue, then 256 sparks from its place, each unless the store
// is full. The sparks keep their slot's floor and last place.
Status burst_particles(Session& session, const EffectsPassView& pass, const Particle& drift) {
    marks::MarksBlock& block = session.marks;
    pass.stage_sounds.random_flags[burst_cue] = 1;
    const marks::ParticleParams params = *block.particle_params.read();
    // One random number sets the whole burst: the low 16 bits its speed, the low three its
    // palette, bit 16 its kind. For 0x1000B the speed fraction is 11/65536, the palette offset 3 x
    // 1024 = 3072 and the kind 9.
    const std::uint32_t seed = next_marks_random(block);
    marks::ParticleVars burst;
    {
        auto vars = block.particle_vars.write();
        vars->burst_speed =
            ((Value(std::int32_t(seed & 0xFFFF)) * Value(burst_unit) + Value(params.burst_speed_base)) * Value(params.burst_speed_scale)).f32();
        vars->burst_palette = (seed & 7) * 1024;
        vars->burst_kind = 8 + ((seed >> 16) & 1);
        // A copy for the loop below, where only the burst's own fields are used: its head and
        // count go stale as soon as a slot is taken. The write borrow ends here, before
        // `take_particle` borrows the same record.
        burst = *vars;
    }
    const Value speed = burst.burst_speed;
    for (std::uint32_t round = 0; round < burst_rounds; ++round) {
        if (store_full(block)) continue;
        const std::uint32_t index = ZELK_TRY(take_particle(block));
        Particle p = ZELK_TRY(particle_at(block, index));
        p[pw::kind] = burst.burst_kind;
        p[pw::palette] = burst.burst_palette;
        set_triple(p, pw::pos_x, triple_of(drift, pw::pos_x));
        const std::uint32_t turn = next_marks_random(block);
        // Two 12-bit angles give the direction: `a` tilts towards z and `b` turns in the x-y
        // plane. The squares of the three factors add up to 1, so each spark leaves with the same
        // speed.
        const std::uint32_t a = (turn >> 16) & 0xFFF, b = turn & 0xFFF;
        const Value sin_a = engine_tables::sine_entry(pass.draw.sines, a);
        // The index is passed unwrapped and can reach 4095 + `cosine_offset`.
        const Value cos_a = engine_tables::sine_entry(pass.draw.sines, a + engine_tables::cosine_offset);
        const Value sin_b = engine_tables::sine_entry(pass.draw.sines, b);
        const Value cos_b = engine_tables::sine_entry(pass.draw.sines, b + engine_tables::cosine_offset);
        set_word_f32(p, pw::vel_z, (sin_a * speed).f32());
        set_word_f32(p, pw::vel_x, (cos_a * sin_b * speed).f32());
        set_word_f32(p, pw::vel_y, (cos_a * cos_b * speed).f32());
        // Cleared because the slot may still hold the fall speed of an earlier spark.
        set_word_f32(p, pw::rise, 0.0f);
        p[pw::size] = static_cast<std::uint32_t>(spark_size);
        p[pw::alpha] = full_alpha;
        p[pw::life] = burst_life;
        set_word_f32(p, pw::fade, (Value(params.burst_fade) / Value(std::int32_t{burst_life})).f32());
        ZELK_TRY(put_particle(block, index, p));
    }
    return ok();
}

// The launch of a frame whose counter's low three bits are clear: the cue and the last launch
// always, a drift particle unless the store is full.
Status add_drift_particle(marks::MarksBlock& block, const EffectsPassView& pass) {
    pass.stage_sounds.random_flags[launch_cue] = 1;
    const marks::ParticleParams params = *block.particle_params.read();
    const std::array<float, 3> camera = camera_place(pass);
    const std::uint32_t r = random16(block);
    namespace steps = run_particles_steps;
    // Both coordinates use the same random number, one with the sine and the other with the
    // cosine, so they belong to one point round the camera. A second draw for z would scatter the
    // launches off the circle.
    const float x = steps::circle_point(r, burst_unit, params.launch_circle_x, false, camera[0]);
    const float z = steps::circle_point(r, burst_unit, params.launch_circle_z, true, camera[2]);
    const float vy = ((Value(std::int32_t(random16(block))) * Value(burst_unit) + Value(params.launch_rise_base)) *
                          Value(params.launch_rise_scale) +
                      Value(params.launch_rise_min))
                         .f32();
    // The sideways speed is proportional to the offset from the camera; a positive pull factor
    // sends the particle inwards.
    const float vx = steps::scaled_difference(camera[0], x, params.launch_pull_x);
    const float vz = steps::scaled_difference(camera[2], z, params.launch_pull_z);
    *block.last_launch.write() = {x, camera[1], z, vx, vy, vz};
    // Tested only after both random draws and the launch record, so a full store changes neither
    // the seed's course nor that record.
    if (store_full(block)) return ok();
    const std::uint32_t index = ZELK_TRY(take_particle(block));
    Particle p = ZELK_TRY(particle_at(block, index));
    p[pw::kind] = 0;
    set_triple(p, pw::pos_x, {x, camera[1], z});
    // Only y differs from the start place, which gives the first trail a stretch to lie along.
    set_triple(p, pw::last_x, {x, (Value(camera[1]) - Value(params.launch_tail)).f32(), z});
    // The particle starts exactly on its floor; it survives because the floor test in
    // `step_particle` is a strict "below".
    set_word_f32(p, pw::floor_y, camera[1]);
    set_word_f32(p, pw::vel_x, vx);
    set_word_f32(p, pw::vel_y, vy);
    set_word_f32(p, pw::vel_z, vz);
    p[pw::size] = static_cast<std::uint32_t>(drift_size);
    p[pw::alpha] = full_alpha;
    p[pw::life] = drift_life;
    return put_particle(block, index, p);
}

// What the walk does with a particle after its own step.
enum class Action : std::uint8_t { draw, trail, burst, next, die };
// Size and colour count only for `draw`; the other actions leave them at 0.
struct Outcome {
    Action action = Action::next;
    std::int32_t size = 0;
    std::uint32_t colour = 0;
};

float gained(float v, std::int32_t ms, float gain) {
    return (Value(v) + Value(ms) * Value(gain)).f32();
}
// The rate works on the whole 32-bit word while drawing uses only the top byte, so the lower 24
// bits carry the fraction between frames. At rate -100000 and 20 ms, 0xFF000000 becomes
// 0xFEE17B80.
std::uint32_t faded(std::uint32_t alpha, std::int32_t rate, std::int32_t ms) {
    return static_cast<std::uint32_t>(x87::int_mul_add(rate, ms, static_cast<std::int32_t>(alpha)));
}
std::int32_t colour_index(const Particle& p) {
    return (Value(static_cast<double>(p[pw::life])) * Value(word_f32(p, pw::fade))).i32();
}

// Moves with the old velocity before gravity changes it, then chooses by the new one. With a limit
// of -0.5, a `vel_y` of 0.2 trails, -0.3 only travels on and -0.5 bursts.
Result<Outcome> drift_step(Particle& p, const marks::ParticleParams& params, std::int32_t ms) {
    run_particles_steps::move_particle(p, ms, false);
    set_word_f32(p, pw::vel_y, gained(word_f32(p, pw::vel_y), ms, params.drift_gravity));
    p[pw::alpha] = faded(p[pw::alpha], params.drift_alpha_rate, ms);
    const float vy = word_f32(p, pw::vel_y);
    if (!(vy > params.burst_speed_limit)) return Outcome{Action::burst};
    // Returns without touching the last place, because `trail_particles` still needs the old one;
    // `step_particle` moves it up afterwards.
    if (!std::signbit(vy)) return Outcome{Action::trail};
    for (std::size_t c = 0; c < 3; ++c) p[pw::last_x + c] = p[pw::pos_x + c];
    return Outcome{Action::next};
}

Result<Outcome> trail_step(marks::MarksBlock& block, Particle& p, const marks::ParticleParams& params, std::int32_t ms) {
    run_particles_steps::move_particle(p, ms, false);
    set_word_f32(p, pw::vel_y, gained(word_f32(p, pw::vel_y), ms, params.trail_gravity));
    p[pw::alpha] = faded(p[pw::alpha], params.trail_alpha_rate, ms);
    const std::int32_t index = colour_index(p);
    // The unsigned cast makes a negative index large, so one test covers both ends of the table.
    if (static_cast<std::uint32_t>(index) >= marks::trail_colour_count)
        return Error::bad_input(std::string(particle_colour_past));
    block.particle_vars.write()->colour_index = static_cast<std::uint32_t>(index);
    const std::uint32_t rgb = block.burst_tables.read()->trail[static_cast<std::size_t>(index)];
    for (std::size_t c = 0; c < 3; ++c) p[pw::last_x + c] = p[pw::pos_x + c];
    return Outcome{Action::draw, static_cast<std::int32_t>(p[pw::size]), (rgb & 0x00FFFFFFu) | (p[pw::alpha] & 0xFF000000u)};
}

// A burst spark's palette colour: blue, green and red of the palette's word. The word one past a
// palette's last is the next palette's black, and past the last palette black too.
Result<std::uint32_t> spark_rgb(const marks::BurstTables& tables, std::uint32_t palette, std::int32_t index) {
    if (index < 0) return Error::bad_input(std::string(particle_colour_past));
    // The palette is a byte offset and each colour takes four bytes: palette 1024 with index 3
    // reads from byte 1036.
    const std::uint64_t at = std::uint64_t{palette} + 4 * static_cast<std::uint64_t>(index);
    if (at > marks::last_palette_word_at) {
        if (static_cast<std::uint32_t>(index) == marks::palette_words) return 0u;
        return Error::bad_input(std::string(particle_colour_past));
    }
    const auto& b = tables.palettes;
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16;
}

Result<Outcome> spark_step(marks::MarksBlock& block, Particle& p, const marks::SparkParameters& spark, std::int32_t ms,
                           bool twinkles) {
    run_particles_steps::move_particle(p, ms, true);
    // Gravity gathers in `rise`, apart from `vel_y`, so the drag below slows the launch speed but
    // not the fall.
    set_word_f32(p, pw::rise, gained(word_f32(p, pw::rise), ms, spark.gravity));
    const std::array<float, 3> drag{spark.drag_x, spark.drag_y, spark.drag_z};
    const std::array<std::size_t, 3> axes{pw::vel_x, pw::vel_y, pw::vel_z};
    for (std::size_t c = 0; c < 3; ++c) {
        const float v = word_f32(p, axes[c]);
        // Drag takes a fixed share per frame, whatever the elapsed time.
        set_word_f32(p, axes[c], (Value(v) - Value(drag[c]) * Value(v)).f32());
    }
    p[pw::alpha] = faded(p[pw::alpha], spark.alpha_rate, ms);
    const std::int32_t index = colour_index(p);
    const std::uint32_t rgb = ZELK_TRY(spark_rgb(*block.burst_tables.read(), p[pw::palette], index));
    block.particle_vars.write()->colour_index = static_cast<std::uint32_t>(index);
    // Black ends a spark even when it has life left.
    if (rgb == 0) return Outcome{Action::die};
    std::int32_t size = static_cast<std::int32_t>(p[pw::size]);
    // About one frame in 128 the spark is drawn larger. The stored size stays as it was, so the
    // twinkle lasts one frame, and kinds that do not twinkle draw no random number here.
    if (twinkles && ((next_marks_random(block) >> 16) & 0x7F) == 0) size += twinkle_growth;
    return Outcome{Action::draw, size, rgb + (p[pw::alpha] & 0xFF000000u)};
}

// One live particle's frame: its life and floor, then its kind's step and the action it asks for.
Status step_particle(Session& session, const EffectsPassView& pass, std::uint32_t index, Particle p) {
    marks::MarksBlock& block = session.marks;
    const std::uint32_t elapsed = block.frame.read()->elapsed;
    const auto ms = static_cast<std::int32_t>(elapsed);
    const std::uint32_t life = p[pw::life];
    // This may wrap below zero, so the test below uses the old life: with life 10 and 16 elapsed,
    // 10 >= 16 fails and the particle dies. Equal values still get a last step at life 0.
    p[pw::life] = life - elapsed;
    Outcome outcome{Action::die};
    if (life >= elapsed && !(word_f32(p, pw::pos_x + 1) < word_f32(p, pw::floor_y))) {
        const marks::ParticleParams params = *block.particle_params.read();
        switch (p[pw::kind]) {
            case 0: outcome = ZELK_TRY(drift_step(p, params, ms)); break;
            case 4: outcome = ZELK_TRY(trail_step(block, p, params, ms)); break;
            case 8: outcome = ZELK_TRY(spark_step(block, p, params.spark8, ms, false)); break;
            case 9: outcome = ZELK_TRY(spark_step(block, p, params.spark9, ms, true)); break;
            default: return Error::bad_input(std::string(particle_other_kind));
        }
    }
    // Must come before the actions: `remove_particle` edits links in the store, and writing this
    // copy afterwards would undo them.
    ZELK_TRY(put_particle(block, index, p));
    switch (outcome.action) {
        case Action::draw: return draw_particle(session, pass, p, outcome.size, outcome.colour);
        case Action::trail:
            ZELK_TRY(trail_particles(block, pass, p));
            for (std::size_t c = 0; c < 3; ++c) p[pw::last_x + c] = p[pw::pos_x + c];
            // A second write of the same copy is sound, since spawning the trail changed no links.
            return put_particle(block, index, p);
        case Action::burst:
            // The drift particle is still live while its sparks take slots, so it holds one of the
            // places until it is removed.
            ZELK_TRY(burst_particles(session, pass, p));
            return remove_particle(block, index);
        case Action::die: return remove_particle(block, index);
        case Action::next: break;
    }
    return ok();
}

// The sparks' texture corners: the four corner pairs of sprite cell 88.
void set_spark_corners(marks::MarksBlock& block, draw_calls::DrawRecorder& recorder) {
    const auto cells = block.cells.read();
    const std::array<float, 9>& cell = cells->cells[sparks_cell];
    session::borrow_for_writing(recorder.fan_borrow);
    session::WriteHold hold(recorder.fan_borrow);
    // Uses the cell's first eight floats as u, v pairs, set once for the whole pass;
    // `draw_particle` then changes only the colour through its callback.
    for (std::size_t k = 0; k < 4; ++k) {
        recorder.fan[k].u = cell[2 * k];
        recorder.fan[k].v = cell[2 * k + 1];
    }
}

}  // namespace

void run_particles_steps::move_particle(Particle& p, std::int32_t ms, bool with_rise) {
    const Value t = ms;
    const Value vy = with_rise ? Value(word_f32(p, pw::vel_y)) + Value(word_f32(p, pw::rise)) : Value(word_f32(p, pw::vel_y));
    set_word_f32(p, pw::pos_x, (Value(word_f32(p, pw::pos_x)) + Value(word_f32(p, pw::vel_x)) * t).f32());
    set_word_f32(p, pw::pos_x + 1, (Value(word_f32(p, pw::pos_x + 1)) + vy * t).f32());
    set_word_f32(p, pw::pos_x + 2, (Value(word_f32(p, pw::pos_x + 2)) + Value(word_f32(p, pw::vel_z)) * t).f32());
}

float run_particles_steps::circle_point(std::uint32_t r, float unit, const marks::CircleFactors& circle, bool use_cosine,
                                        float base) {
    const Value angle = Value(std::int32_t(r)) * Value(unit) * Value(circle.a) * Value(circle.b);
    const Value f = use_cosine ? x87::cos(angle.f64()) : x87::sin(angle.f64());
    return (Value(base) + Value(circle.c) * f).f32();
}

float run_particles_steps::scaled_difference(float a, float b, float c) {
    return ((Value(a) - Value(b)) * Value(c)).f32();
}

Status run_particles(Session& session, const EffectsPassView& pass) {
    marks::MarksBlock& block = session.marks;
    auto* settings = ZELK_TRY(present_settings(block));
    if (settings->read()->i32(ms::particles_switch) == 0) return ok();
    settle_effects_texture(pass);
    set_spark_corners(block, pass.draw.recorder);
    // Both are fixed before the walk, because steps move the head and change the count while it
    // runs.
    const auto [count, head] = [&block] {
        const auto vars = block.particle_vars.read();
        return std::pair{vars->count, vars->head};
    }();
    std::uint32_t at = head;
    for (std::uint32_t k = 0; k < count; ++k) {
        const Particle p = ZELK_TRY(particle_at(block, at));
        // Read before the step, which may unlink this particle and give it a new `next`.
        const std::uint32_t next = p[pw::next];
        ZELK_TRY(step_particle(session, pass, at, p));
        at = next;
    }
    // Passes on frames 0, 8, 16 and so on. The launch follows the walk, so a new drift particle
    // takes its first step in the next frame.
    if ((block.frame.read()->frame_count & 7) != 0) return ok();
    return add_drift_particle(block, pass);
}

}  // namespace zelk::effects
