/*
 * Turns the mud amounts gathered between steps into painted texels, one of four textures at a
 * time. update_mud_texture copies the running state out of the session, runs the step on that copy
 * and writes it back. Until the period ends the step only moves the frame counter; then it locks
 * the current texture, and throw_texels runs before splash. Both paint through MudPaint and draw
 * from one random state, so their order decides which random numbers each of them gets. At the end
 * the turn passes to the next texture.
 */
#include "hud/textures/mud_step.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "hud/textures/texture_hold.hpp"
#include "gfx/owner.hpp"
#include "gfx/textures/locked_texels.hpp"
#include "hud/frame/frame_owner.hpp"
#include "hud/textures/frame_textures.hpp"
#include "hud/textures/map_step.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::race {
namespace {

Error mud_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

constexpr std::uint32_t mud_texture_slots = 0x400;
constexpr std::size_t strength_plane = 128 * 128;
// Bounds the low 16 bits of the thrown counter plus one step's count; throw_texels cuts the count
// to fit.
constexpr std::int64_t texel_step_limit = std::int64_t{1} << 24;

// The amount as a whole count the way the game stores it (NaN or out of range: 0x80000000), held
// at the mud floor by the count's bits read as a float.
std::int32_t mud_count(float amount, float floor) {
    std::int32_t n = x87::Value(amount).i32();
    // The comparison reads the count's bit pattern, not its number. With a floor of 0.0 a count of
    // 5 reads as a tiny positive float and stays 5; with a floor of 1.0 it reads as less and
    // becomes 0x3F800000, which is 1065353216.
    if (std::bit_cast<float>(n) < floor) n = std::bit_cast<std::int32_t>(floor);
    return n;
}

std::uint32_t channel(std::uint32_t colour, unsigned k) {
    return (colour >> (8 * k)) & 0xFF;
}

// The locked mud texture and what paints it: its picture, layout and size, the strength map of
// the current mud texture, the place table and the texture size shift.
struct MudPaint {
    const gfx::SurfaceLock& lock;
    gfx::SurfaceView view;
    const gfx::PixelLayout& layout;
    gfx::LockedTexels* texels;
    // The strengths of all four textures in one run, 128 * 128 bytes for each; strength() picks
    // the part by `texture`.
    const std::vector<std::uint8_t>& strengths;
    std::uint32_t texture = 0;  // the current mud texture 0..3
    std::uint32_t shift = 0;

    Result<std::uint8_t> strength(std::uint32_t x, std::uint32_t y) const {
        // One strength serves a 2 x 2 block of the 256 x 256 picture: texture 1 at (10, 6) reads
        // 16384 + 3 * 128 + 5 = 16773.
        const std::size_t at = texture * strength_plane + (y >> 1) * 128 + (x >> 1);
        if (at >= strengths.size()) return mud_refused(mud_strength_past);
        return strengths[at];
    }
    // The texel place of the mud picture's (x, y) at the size shift; none where it is skipped.
    std::optional<std::array<std::uint32_t, 2>> reduced(std::uint32_t x, std::uint32_t y) const {
        // Callers work in full-size coordinates, which are reduced only here. At shift 2 the mask
        // is 3, so (8, 4) becomes (2, 1) and (9, 4) is skipped: one texel in sixteen is painted.
        // Larger shifts count as 2.
        const std::uint32_t mask = (1u << std::min(shift, 2u)) - 1;
        if ((x & mask) != 0 || (y & mask) != 0) return std::nullopt;
        return std::array{x >> std::min(shift, 2u), y >> std::min(shift, 2u)};
    }
    bool inside(const std::array<std::uint32_t, 2>& p) const { return p[0] < lock.width && p[1] < lock.height; }
    Result<std::uint32_t> read(const std::array<std::uint32_t, 2>& p) const { return texels->read(p[0], p[1]); }
    Status write(const std::array<std::uint32_t, 2>& p, std::uint32_t colour) const {
        // A place past the texture is dropped and counts as success, since a splash starting at x
        // = 255 reaches x = 258.
        if (!inside(p)) return ok();
        const std::uint32_t word = gfx::pack_colour(layout, colour);
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &word, 4);
        return gfx::write_surface_row(view, p[1], p[0] * lock.bytes_per_pixel,
                                      std::span(bytes.data(), lock.bytes_per_pixel), "a mud texel");
    }
};

std::uint32_t clamp_channel(std::int32_t v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
}

// One mud texel thrown at (x, y): a texel of alpha 0x80 or more moves toward the mud colour (the
// scene work's haze levels) by the strength there, and becomes opaque.
Status throw_at(Session& session, const MudPaint& paint, std::uint32_t x, std::uint32_t y) {
    // Read before the place is reduced, so a strength past the table is refused even where the
    // texel would be skipped.
    const std::int32_t s = ZELK_TRY(paint.strength(x, y));
    const auto place = paint.reduced(x, y);
    if (!place) return ok();
    const std::uint32_t texel = ZELK_TRY(paint.read(*place));
    if ((texel >> 24) < 0x80) return ok();
    // The halving turns a strength of 0..255 into a weight of 0..128: 255 gives 128 and 0 gives 0.
    return paint.write(*place, session::blend_to_haze(session, texel, (s + 1) >> 1) | 0xFF000000u);
}

// A 4 x 4 splash of pattern P with its top-left texel at (x, y).
Status splash_at(const MudPaint& paint, const std::array<std::uint32_t, 256>& table, std::uint32_t pattern,
                 std::uint32_t x, std::uint32_t y) {
    for (std::uint32_t row = 0; row < 4; ++row)
        for (std::uint32_t column = 0; column < 4; ++column) {
            const auto place = paint.reduced(x + column, y + row);
            if (!place) continue;
            const std::uint32_t v = ZELK_TRY(paint.read(*place));
            // The same alpha test as in throw_at keeps splashes off the see-through parts of the
            // picture.
            if ((v >> 24) < 0x80) continue;
            // A pattern is 16 words, 4 rows of 4, so 16 patterns fill the table: pattern 2, row 1,
            // column 3 is word 39. The top byte is the weight, the lower three the colour.
            const std::uint32_t e = table[(pattern * 16 + row * 4 + column) & 0xFF];
            const std::int32_t w = static_cast<std::int32_t>(e >> 24);
            std::uint32_t out = 0xFF000000u;
            for (unsigned k = 0; k < 3; ++k) {
                const std::int32_t c = static_cast<std::int32_t>(channel(v, k));
                // Moves the channel toward the table's colour by w / 256: from 200 toward 40 at
                // weight 128 the step is (-160 * 128) >> 8 = -80, which gives 120.
                out |= clamp_channel(c + (((static_cast<std::int32_t>(channel(e, k)) - c) * w) >> 8)) << (8 * k);
            }
            ZELK_TRY(paint.write(*place, out));
        }
    return ok();
}

Status throw_texels(Session& session, MudState& mud, const MudPaint& paint, std::span<const std::uint8_t> places) {
    const std::uint32_t t = paint.texture;
    std::int32_t n = mud_count(mud.throw_amounts[t], mud.floor);
    // Records the count as it was before the cut below.
    mud.texel_count = n;
    if (mud.thrown[t] > thrown_limit) return ok();
    if (std::int64_t{mud.thrown[t] & 0xFFFF} + n >= texel_step_limit)
        n = static_cast<std::int32_t>(texel_step_limit - (mud.thrown[t] & 0xFFFF));
    // The whole count is taken before a texel is thrown, so what the counter's limit or a refusal
    // cuts short is not paid back.
    mud.throw_amounts[t] = take_mud_amount(mud.throw_amounts[t], n);
    const auto place = [&](std::uint32_t entry) {
        std::uint16_t word = 0;
        // Only the low 16 bits of the entry count, so the thrown counter goes round the 65536
        // places, six times before it reaches its limit. A word of 0x1234 means x = 0x34 and y =
        // 0x12.
        std::memcpy(&word, places.data() + 2 * (entry & 0xFFFF), 2);
        return std::array<std::uint32_t, 2>{word & 0xFFu, static_cast<std::uint32_t>(word >> 8u)};
    };
    // Once the counter reaches its limit the later rounds throw nothing.
    for (std::int32_t i = 0; i < n && mud.thrown[t] < thrown_limit; ++i) {
        const std::uint32_t c = mud.thrown[t]++;
        const auto [x, y] = place(c);
        ZELK_TRY(throw_at(session, paint, x, y));
        const std::uint32_t old = mud.nibble;
        mud.nibble += 0x10000000u;
        // The top four bits count texels across steps. Each sixteenth one wraps them to zero and
        // throws an extra texel at a random place, which the thrown counter does not include.
        if (old >= 0xF0000000u) {
            const auto [x2, y2] = place(math::advance_random_word(mud.random));
            ZELK_TRY(throw_at(session, paint, x2, y2));
        }
    }
    return ok();
}

Status splash(MudState& mud, const MudPaint& paint, const std::array<std::uint32_t, 256>& table) {
    const std::uint32_t t = paint.texture;
    const std::int32_t m = mud_count(mud.splash_amounts[t], mud.floor);
    mud.splash_count = m;
    if (mud.splashes[t] >= splash_limit) return ok();
    mud.splash_amounts[t] = take_mud_amount(mud.splash_amounts[t], m);
    for (std::int32_t i = 0; i < m && mud.splashes[t] <= 0xFFF; ++i) {
        // Every try counts toward the limit, whether or not its splash lands.
        ++mud.splashes[t];
        const std::uint32_t r = math::advance_random_word(mud.random);
        const std::uint32_t x = r & 0xFF, y = (r >> 8) & 0xFF;
        const std::uint32_t s = ZELK_TRY(paint.strength(x, y));
        if (s < 32) continue;
        // Lands when the random byte is no greater than the strength: at strength 127 that is 128
        // of the 256 byte values. The tests must keep their order, because a place refused above
        // uses up one random number, one refused here two, and a landed splash three.
        if ((math::advance_random_word(mud.random) & 0xFF) > s) continue;
        const std::uint32_t pattern = math::advance_random_word(mud.random) & 0xF;
        ZELK_TRY(splash_at(paint, table, pattern, x, y));
    }
    return ok();
}

// Throws and splashes into locked pool texture p (the current mud texture t).
Status paint_mud(Session& session, FrameContext& context, MudState& mud, std::uint32_t p, std::uint32_t t,
                 const std::vector<std::uint8_t>& strengths) {
    FrameTextures& textures = context.textures;
    gfx::GfxOwner& store = *textures.store;
    // This refers to the store's one lock record, so no other texture may be locked until painting
    // is done.
    const gfx::SurfaceLock& lock = store.surface.lock;
    const std::uint32_t format = store.textures.system.textures[p].format - gfx::texture_kind_base;
    gfx::LockedTexels texels(store);
    const MudPaint paint{lock,      gfx::surface_view_of(lock), store.surface.texture_layouts[format % 5].layout,
                         &texels,   strengths,                 t,
                         textures.mud_textures.size_shift};
    std::array<std::uint32_t, 256> table{};
    {
        // The colours are copied so that the course cell is given back before the painting starts.
        auto course = race::owner_course::course::read(session);
        for (std::size_t i = 0; i < table.size(); ++i) table[i] = course->u32(race::course_cell::mud_colours + 4 * i);
    }
    {
        auto tables = session::read(session.engine_tables);
        // 0x20000 bytes hold the 65536 two-byte places that throw_texels can index.
        ZELK_TRY(throw_texels(session, mud, paint, std::span(tables->data(), 0x20000)));
    }
    return splash(mud, paint, table);
}

// The step over the state copied out of its homes.
Status mud_texture_step(Session& session, FrameContext& context, MudState& mud) {
    FrameTextures& textures = context.textures;
    if (++mud.frame_counter != mud_period) return ok();
    mud.frame_counter = 0;
    mud.current &= 3;
    // The mud table's bytes, taken whole for the four textures' painting.
    const std::size_t length = session.mud.byte_length();
    // A refusal from here on finds the counter already reset and the turn not yet passed, so the
    // same texture is tried again a full period later.
    if (length == SharedTable::absent_length || length == 0) return mud_refused(no_mud);
    const auto strengths = ZELK_TRY(shared_table::read_bytes(session.mud, 0, length));
    if (!strengths) return mud_refused(no_mud);
    const std::uint32_t t = mud.current;
    const MudTextures& where = textures.mud_textures;
    const auto& rgb = where.rgb;
    // Packs the three words as 0xRRGGBB: 128, 64, 32 give 0x804020. The second and third are cut
    // to one byte, the first is not.
    mud.colour = rgb[0] << 16 | ((rgb[1] << 8) & 0xFFFF) | (rgb[2] & 0xFF);
    mud.last = mud.running;
    mud.running = {};
    const std::uint32_t slot = where.first_slot + t;
    if (slot >= mud_texture_slots) return mud_refused(slot_past_3ff);
    // The slot is marked before the lock is tried, so it is reloaded even when nothing gets
    // painted.
    textures.reloads.push_back(slot);
    textures.change_tally += 0x10000;
    const std::uint32_t p = where.first_texture + t;
    mud.pool_texture = p;
    // Without a pool texture or a lock the amounts are left to grow until this texture's next
    // turn, but the turn still passes on.
    if (p != 0 && ZELK_TRY(draw_calls::texture_store::lock_texture(*textures.store, p))) {
        const TextureHold hold(*textures.store, p);
        ZELK_TRY(paint_mud(session, context, mud, p, t, *strengths));
    }
    mud.current = (t + 1) & 3;
    return ok();
}

}  // namespace

MudState read_mud_state(Session& session) {
    namespace sc = settings_cell;
    namespace cc = course_cell;
    MudState mud;
    {
        const auto counts = owner_shared::settings::read(session);
        for (std::size_t t = 0; t < 4; ++t) {
            mud.throw_amounts[t] = counts->f32(sc::mud_to_add + 4 * t);
            mud.splash_amounts[t] = counts->f32(sc::splashes_to_add + 4 * t);
            mud.thrown[t] = counts->u32(sc::mud_on_car + 4 * t);
            mud.splashes[t] = counts->u32(sc::splashes_on_car + 4 * t);
        }
    }
    const auto course = owner_course::course::read(session);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t tally = k == 0 ? cc::mud_tally_1 : cc::mud_tally_2;
        mud.running[k] = course->f32(tally);
        // The last period's tally is the float right after the running one.
        mud.last[k] = course->f32(tally + 4);
    }
    mud.texel_count = course->i32(cc::mud_texel_count);
    mud.splash_count = course->i32(cc::mud_splash_count);
    mud.nibble = course->u32(cc::mud_nibble);
    mud.colour = course->u32(cc::mud_colour);
    mud.pool_texture = course->u32(cc::mud_pool_texture);
    mud.frame_counter = course->u32(cc::mud_frame_counter);
    mud.current = course->u32(cc::mud_texture);
    mud.random = course->u32(cc::mud_random);
    mud.floor = course->f32(cc::mud_floor);
    return mud;
}

void write_mud_state(Session& session, const MudState& mud) {
    namespace sc = settings_cell;
    namespace cc = course_cell;
    {
        // Must mirror read_mud_state cell for cell: a value read but not stored here would lose
        // the step's change to it.
        auto counts = owner_shared::settings::write(session);
        for (std::size_t t = 0; t < 4; ++t) {
            counts->set_f32(sc::mud_to_add + 4 * t, mud.throw_amounts[t]);
            counts->set_f32(sc::splashes_to_add + 4 * t, mud.splash_amounts[t]);
            counts->set_u32(sc::mud_on_car + 4 * t, mud.thrown[t]);
            counts->set_u32(sc::splashes_on_car + 4 * t, mud.splashes[t]);
        }
    }
    auto course = owner_course::course::write(session);
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t tally = k == 0 ? cc::mud_tally_1 : cc::mud_tally_2;
        course->set_f32(tally, mud.running[k]);
        course->set_f32(tally + 4, mud.last[k]);
    }
    course->set_i32(cc::mud_texel_count, mud.texel_count);
    course->set_i32(cc::mud_splash_count, mud.splash_count);
    course->set_u32(cc::mud_nibble, mud.nibble);
    course->set_u32(cc::mud_colour, mud.colour);
    course->set_u32(cc::mud_pool_texture, mud.pool_texture);
    course->set_u32(cc::mud_frame_counter, mud.frame_counter);
    course->set_u32(cc::mud_texture, mud.current);
    course->set_u32(cc::mud_random, mud.random);
    course->set_f32(cc::mud_floor, mud.floor);
}

float take_mud_amount(float amount, std::int32_t count) {
    // What the count leaves over is kept for a later turn: 5.75 less 5 leaves 0.75.
    return (x87::Value(amount) - x87::Value(count)).f32();
}

// The state is written back on every way out, a refusal's included.
Status update_mud_texture(Session& session, FrameContext& context) {
    MudState mud = read_mud_state(session);
    // The status is held instead of returned at once, because the counters, amounts and random
    // state changed so far must still be stored.
    const Status stepped = mud_texture_step(session, context, mud);
    write_mud_state(session, mud);
    return stepped;
}

}  // namespace zelk::race
