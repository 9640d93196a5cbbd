/*
 * Fills the typeface table with its first contents, hands out its slots and writes a typeface as
 * bytes. initial_typefaces walks the slot groups to set line steps and alignments, then overrides
 * single slots, so the overrides must come after the walk. typeface_slot checks the number, and
 * chosen_typeface goes through it unless the spare is asked for.
 */
#include "draw_calls/frame_record/typefaces.hpp"

#include <cstring>

#include "fatal/refuse.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint32_t palette_sheet = 0x4800;

// A run of slots with one line step; the first slot of a font group measures, the rest repeat
// centred, left, right.
struct SlotGroup {
    // Both ends are inclusive.
    std::size_t first, last;
    std::int32_t line_step;
    bool measuring_first;
};

// The groups cover slots 0 to 62 without a gap; a slot left out would keep line step 0 and left
// alignment.
constexpr std::array<SlotGroup, 6> slot_groups{{
    {0, 3, 10, true},
    {4, 19, 21, true},
    {20, 35, 23, true},
    {36, 56, 27, true},
    {57, 59, 13, false},
    {60, 62, 21, false},
}};

constexpr std::array<std::uint8_t, 3> repeated_alignments{align_centre, align_left, align_right};

void put_u32(std::uint8_t* at, std::uint32_t v) {
    // Shifting puts the low byte first whatever the host's byte order: 0x4800 becomes 00 48 00 00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, typeface_bytes> typeface_to_bytes(const Typeface& face) {
    std::array<std::uint8_t, typeface_bytes> b{};
    b[0] = face.first_char;
    b[1] = face.last_char;
    b[2] = face.alignment;
    b[3] = face.flags;
    put_u32(&b[4], static_cast<std::uint32_t>(face.spacing));
    put_u32(&b[8], static_cast<std::uint32_t>(face.line_step));
    put_u32(&b[12], static_cast<std::uint32_t>(face.top_offset));
    put_u32(&b[16], static_cast<std::uint32_t>(face.wide_spacing));
    put_u32(&b[20], face.palette);
    put_u32(&b[24], face.glyph_table);
    put_u32(&b[28], face.box_width);
    return b;
}

TypefaceTable initial_typefaces() {
    TypefaceTable table{};
    for (const SlotGroup& group : slot_groups) {
        for (std::size_t slot = group.first; slot <= group.last; ++slot) {
            Typeface& face = table[slot];
            face.line_step = group.line_step;
            const std::size_t k = slot - group.first;
            // In group 4 to 19, slot 4 measures, 5 is centred, 6 left, 7 right and 8 centred
            // again. A group that does not measure starts the repeat at once, so 57 is centred.
            if (group.measuring_first)
                face.alignment = k == 0 ? align_measure : repeated_alignments[(k - 1) % 3];
            else
                face.alignment = repeated_alignments[k % 3];
        }
    }
    // The 27-pixel group ends with a left and a right slot rather than the repeat's centre and left.
    table[55].alignment = align_left;
    table[56].alignment = align_right;
    table[56].palette = palette_sheet;
    // The spare is record 63, outside every group, so the walk above has not touched it.
    table[spare_typeface].line_step = 27;
    table[spare_typeface].alignment = align_left;
    return table;
}

Typeface& typeface_slot(TypefaceTable& table, std::uint64_t slot) {
    // Refuses 63 as well, though the array has that record: the spare is not reachable by number.
    if (slot >= typeface_slots) fatal::refuse("gfx::typeface_slot", "an index outside a table of 63");
    return table[slot];
}

Typeface& chosen_typeface(TypefaceTable& table, bool spare, std::uint64_t slot) {
    return spare ? table[spare_typeface] : typeface_slot(table, slot);
}

}  // namespace zelk::gfx
