/*
 * Builds the surface texture and the table of sprite cell places, and gives the marks' memory
 * lists back. set_up_surface brings two pictures through the frame's picture buffer into the
 * halves of one work buffer, merges them pixel by pixel into the locked texture and releases it.
 * It then builds the ring anew, resets its variables and fills the place table from the cell
 * parameters. The table's arithmetic lives in set_up_surface_parts, where stored coordinates are
 * rounded to f32.
 */
#include "effects/stage_surface.hpp"

#include <vector>

#include "effects/marks_frame.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {
namespace {

using x87::Value;
// One picture of 256 x 256 pixels at 4 bytes each.
constexpr std::uint32_t surface_bytes = 0x40000;
constexpr std::size_t cell_places = 64;

// One surface picture into the work buffer at `into`; a picture that was not read refuses.
Status read_surface_picture(marks::MarksBlock& block, std::size_t which, MarksFrame& frame,
                            std::string_view not_read, std::vector<std::uint8_t>& work, std::size_t into) {
    std::array<char, 32> path = block.ground.read()->surface_paths[which];
    MarksPathText text(path, true);
    if (!ZELK_TRY(load_marks_picture(text, frame.store, 256, 256)))
        return Error::bad_input(std::string(not_read));
    const auto pixels = ZELK_TRY(gfx::read_picture_buffer(frame.store, frame.store.picture_buffer, 0, surface_bytes));
    // The pixels must be copied out before the next picture is loaded, since both are read from
    // the same picture buffer.
    std::copy(pixels.begin(), pixels.end(), work.begin() + static_cast<std::ptrdiff_t>(into));
    return ok();
}

marks::PlaceTable cell_place_table(const marks::CellParameters& p) {
    namespace parts = set_up_surface_parts;
    marks::PlaceTable places{};
    for (std::uint32_t c = cell_places; c-- > 0;) {
        // c & 7 is the column and c >> 3 the row in a grid of 8 by 8: cell 10 lies in column 2,
        // row 1.
        const auto [t_u, e_u] = parts::cell_edge(c & 7, p.cell_size, p.cell_origin, p.cell_size, p.cell_inset);
        const auto [t_v, e_v] = parts::cell_edge(c >> 3, p.cell_size, p.cell_origin, p.cell_size, p.cell_inset);
        places[c] = {t_u, t_v, e_u, e_v};
    }
    for (std::uint32_t c = cell_places; c-- > 0;) {
        // The 64 whole cells come first, then 16 subcells for each cell. Cell 0 owns places 64 to
        // 79 and cell 63 owns 1072 to 1087, the end of the table.
        const std::size_t first = cell_places + 16 * c;
        const auto [t_u, e_u] = parts::cell_edge(c & 7, p.cell_size, p.cell_origin, p.subcell_size, p.cell_inset);
        const auto [t_v, e_v] = parts::cell_edge(c >> 3, p.cell_size, p.cell_origin, p.subcell_size, p.cell_inset);
        places[first] = {t_u, t_v, e_u, e_v};
        for (std::size_t s = 1; s < 16; ++s) {
            if (s % 4 != 0) {
                parts::step_right(places, first + s - 1, p.subcell_size);
                continue;
            }
            const marks::Place& last = places[first + s - 1];
            // Subcells 4, 8 and 12 start a new line: back three steps in u and one step on in v.
            // Each place is derived from the one before it and not from the cell's origin, so the
            // subcells must be filled in ascending order and carry the rounding of earlier steps.
            places[first + s] = {parts::less_three(last[0], p.subcell_size),
                                 (Value(last[1]) + Value(p.subcell_size)).f32(),
                                 parts::less_three(last[2], p.subcell_size),
                                 (Value(last[3]) + Value(p.subcell_size)).f32()};
        }
    }
    return places;
}

}  // namespace

std::pair<float, float> set_up_surface_parts::cell_edge(std::uint32_t i, float size, float origin, float d,
                                                        float inset) {
    const Value t = Value(static_cast<std::int32_t>(i)) * Value(size) + Value(origin);
    return {t.f32(), ((t + Value(d)) - Value(inset)).f32()};
}

void set_up_surface_parts::step_right(marks::PlaceTable& places, std::size_t n, float d) {
    if (n + 1 >= places.size()) panic("a place index past 1087");
    marks::Place next = places[n];
    next[0] = (Value(next[0]) + Value(d)).f32();
    next[2] = (Value(next[2]) + Value(d)).f32();
    places[n + 1] = next;
}

float set_up_surface_parts::less_three(float a, float d) {
    // Kept as three subtractions because a - 3*d can round differently.
    return (((Value(a) - Value(d)) - Value(d)) - Value(d)).f32();
}

Status set_up_surface(marks::MarksBlock& block, MarksFrame& frame) {
    memory::count_into(block.lists.surface, surface_bytes);
    std::vector<std::uint8_t> work(2 * surface_bytes, 0);  // the mask, then the data
    {
        LockedTexture texture = ZELK_TRY(LockedTexture::lock(frame.store, frame.textures.surface));
        // The loop below writes x and y from 0 to 255, so a smaller texture is refused before any
        // picture is loaded.
        if (texture.width() < 256 || texture.height() < 256) return Error::bad_input(std::string(surface_under));
        ZELK_TRY(read_surface_picture(block, 1, frame, surfmask_not_read, work, 0));
        ZELK_TRY(read_surface_picture(block, 0, frame, surfdata_not_read, work, surface_bytes));
        for (std::uint32_t k = 0; k < 65536; ++k) {
            const std::uint32_t mask = pixel_word(work, 4 * k), data = pixel_word(work, surface_bytes + 4 * k);
            // The mask's third byte becomes the alpha and the XOR inverts that alone: mask
            // 0x00400000 with data 0x00112233 gives 0x40112233, then 0xBF112233.
            const std::uint32_t texel = ((mask >> 16) << 24 | (data & 0xFFFFFF)) ^ 0xFF000000;
            ZELK_TRY(texture.write_pixel(texel, static_cast<std::int32_t>(k & 255), static_cast<std::int32_t>(k >> 8)));
        }
        ZELK_TRY(texture.release(frame.textures.surface_wanted, frame.textures.wanted));
    }
    ZELK_TRY(memory::release_list(block.lists.surface));
    marks::build_marks_ring(block.ring, block.lists.ring);
    {
        auto vars = block.ring.variables.write();
        vars->head = 1;
        vars->head_spare = 1;
        vars->live = 0;
    }
    const marks::PlaceTable places = cell_place_table(*block.cell_parameters.read());
    *block.places.write() = places;
    return ok();
}

Status mask_store::free_mask_lists(marks::MarksBlock& block) {
    marks::Lists& l = block.lists;
    for (memory::MemoryList* list : {&l.particles, &l.ring, &l.mask_2, &l.mask_1, &l.setup, &l.corners})
        ZELK_TRY(memory::release_list(*list));
    return ok();
}

}  // namespace zelk::effects
