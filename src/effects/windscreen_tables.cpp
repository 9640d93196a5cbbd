/*
 * Fills the tables and templates that the windscreen drops, the flakes and the particles work
 * from. The drop and flake preparations share the arc profile and ring builder; the drops also get
 * their fan indices and fixed vertex words, and the flakes' preparation restarts the windscreen
 * game. Both can run again, since they clear the live state and guard the one step that must not
 * repeat. The quad templates and the particle ring are set up separately.
 */
#include "effects/windscreen_tables.hpp"

#include <bit>
#include <span>

#include "effects/windscreen/pong.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {
namespace {

using x87::Value;

template <std::size_t Points>
void profile_and_rings(std::array<float, 256>& profile, float centre, float scale, const marks::Rings& rings,
                       std::array<std::array<float, Points>, 8>& points) {
    // Entry k stands for x = 8k, from 0 to 2040. The sign changes at 1024, so entries 0 to 127 are
    // negated and 128 onwards are not.
    for (std::int32_t k = 0; k < 256; ++k)
        profile[static_cast<std::size_t>(k)] = arc_profile_value(8 * k, 8 * k < 1024, centre, scale);
    for (std::size_t k = 0; k < 8; ++k)
        (void)x87::circle_points(points[k], static_cast<std::int32_t>(Points / 3),
                                 static_cast<std::int32_t>(rings.ring_word), rings.radii[k], rings.second_radius);
}

}  // namespace

// The height of a unit circle's arc above its lowest point, at t from the middle. With c = 1024
// and d = 1/1024, x = 1536 gives t = 0.5 and 1 - sqrt(0.75) = 0.134; x = 512 with negative set
// gives -0.134. Beyond |t| = 1 the root would be of a negative number.
float arc_profile_value(std::int32_t x, bool negative, float c, float d) {
    const Value t = (Value(x) - Value(c)) * Value(d);
    const Value s = x87::sqrt(Value(1.0) - t * t);
    Value r = Value(1.0) - s;
    if (negative) r = -r;
    return r.f32();
}

Status shapes::prepare_drop_tables(marks::MarksBlock& block) {
    auto drops = block.drops.write();
    // The values are scaled in place, so the flag must keep a second run out: 8 with a factor of
    // 0.5 becomes 4, and would become 2 the next time.
    if (drops->scaled == 0) {
        auto& d = drops->values;
        const auto& k = drops->factors;
        d[0] = (Value(k[0]) * Value(d[0])).f32();
        d[1] = (Value(k[1]) * Value(d[1])).f32();
        d[2] = ((Value(k[2]) * Value(d[2])) * Value(k[3])).f32();
        d[3] = ((Value(k[4]) * Value(d[3])) * Value(k[5])).f32();
        drops->scaled = 1;
    }
    for (auto& record : drops->records)
        for (std::size_t w : {0, 12, 24, 36}) record[w] = 0;
    profile_and_rings(drops->profile, drops->centre, drops->scale, drops->rings, drops->ring_points);
    {
        auto indices = block.fan_indices.write();
        for (std::uint16_t f = 0; f < marks::fan_count; ++f) {
            // Each fan is six vertices cut into four triangles around its first. Fan 1 starts at
            // vertex 6 and gives 6 7 8, 6 8 9, 6 9 10 and 6 10 11, stored from index 12.
            const auto v = static_cast<std::uint16_t>(6 * f);
            const std::uint16_t fan[12] = {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                                           v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3),
                                           v, static_cast<std::uint16_t>(v + 3), static_cast<std::uint16_t>(v + 4),
                                           v, static_cast<std::uint16_t>(v + 4), static_cast<std::uint16_t>(v + 5)};
            std::copy(std::begin(fan), std::end(fan), indices->begin() + 12 * f);
        }
    }
    {
        const float rhw = *block.drop_rhw.read();
        auto vertices = block.fan_vertices.write();
        for (std::size_t v = 0; v < 6 * marks::fan_count; ++v) {
            vertices->set_f32(marks::fan_vertex_bytes * v + 12, rhw);
            vertices->set_u32(marks::fan_vertex_bytes * v + 16, 0xFFFFFFFF);
            vertices->set_u32(marks::fan_vertex_bytes * v + 20, 0xFF000000);
        }
    }
    drops->link.fill(0);
    return ok();
}

Status shapes::prepare_flake_tables(marks::MarksBlock& block) {
    {
        auto flakes = block.flakes.write();
        // The entry's `live` word, so that no flake of the last stage lives on.
        for (std::size_t e = 0; e < marks::flake_records * marks::flake_entries; ++e)
            std::fill_n(flakes->records.begin() + static_cast<std::ptrdiff_t>(e * marks::flake_entry_bytes +
                                                                             4 * marks::flake_live_word),
                        4, std::uint8_t{0});
        profile_and_rings(flakes->profile, flakes->centre, flakes->scale, flakes->rings, flakes->ring_points);
    }
    pong(*block.pong.write());
    return ok();
}

// Vertices are 32 bytes apart, with u at byte 24 and v at byte 28, and run left top, right top,
// right bottom, left bottom. Three fixed words for each of four vertices plus eight texture words
// make the 20 patches.
std::array<QuadPatch, 20> quad_corner_patches(float rhw, float u_left, float v_top, float u_right, float v_bottom) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    std::array<QuadPatch, 20> patches{};
    std::size_t i = 0;
    for (std::uint32_t q = 0; q < 4; ++q) {
        patches[i++] = {32 * q + 12, bits(rhw)};
        patches[i++] = {32 * q + 16, 0xFFFFFFFF};
        patches[i++] = {32 * q + 20, 0};
    }
    for (const QuadPatch& p : {QuadPatch{24, bits(u_left)}, QuadPatch{56, bits(u_right)}, QuadPatch{88, bits(u_right)},
                              QuadPatch{120, bits(u_left)}, QuadPatch{28, bits(v_top)}, QuadPatch{60, bits(v_top)},
                              QuadPatch{92, bits(v_bottom)}, QuadPatch{124, bits(v_bottom)}})
        patches[i++] = p;
    return patches;
}

void stamp_quad_templates(marks::Templates& templates) {
    const auto& c = templates.corner_values;
    for (const auto& [offset, word] : quad_corner_patches(c[0], c[1], c[2], c[3], c[4])) {
        if (offset >= marks::quad_bytes) panic("a quad patch past its quad");
        for (std::size_t quad = 0; quad < 2 * marks::quad_template_pairs; ++quad)
            templates.quads.set_u32(quad * marks::quad_bytes + offset, word);
    }
}

// Links are entry numbers counted from 1, word 0 to the entry before and word 1 to the one after,
// closed at both ends. Four entries would read (4,2), (1,3), (2,4), (3,1).
Status setup::build_entry_ring(marks::MarksBlock& block) {
    std::vector<marks::Particle> table(marks::particle_count);
    for (std::uint32_t i = 1; i <= marks::particle_count; ++i) {
        table[i - 1][0] = i == 1 ? marks::particle_count : i - 1;
        table[i - 1][1] = i == marks::particle_count ? 1 : i + 1;
    }
    memory::count_into(block.lists.particles, marks::particle_table_size);
    {
        // The table is finished before it is moved in, so the block does not hold a half-linked
        // ring.
        marks::MarksBlock::Particles::Step step(block.particles);
        step.value() = std::move(table);
    }
    auto vars = block.particle_vars.write();
    vars->head = 1;
    vars->head_spare = 1;
    vars->count = 0;
    return ok();
}

}  // namespace zelk::effects
