// The typeface record: which glyph table and palette a text is drawn with, the range of
// character codes it covers, its spacing, line step and alignment. The game logic addresses its
// 32 bytes by offset, so the record also has a byte form. The typeface table holds 63 numbered
// slots and the spare typeface; its first contents come from a table of slot groups.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::gfx {

inline constexpr std::uint8_t align_left = 0;
inline constexpr std::uint8_t align_left_measured = 1;
inline constexpr std::uint8_t align_right = 2;
inline constexpr std::uint8_t align_centre = 3;  // and any value not named here
inline constexpr std::uint8_t align_measure = 4;

inline constexpr std::uint8_t typeface_stop_when_wider = 2;  // stop before a line wider than box_width
inline constexpr std::uint8_t typeface_kerning = 4;

struct Typeface {
    std::uint8_t first_char = 32;  // codes below are control codes
    std::uint8_t last_char = 255;  // codes above are skipped
    std::uint8_t alignment = align_left;
    std::uint8_t flags = typeface_kerning;
    std::int32_t spacing = 1;  // after each single-byte glyph
    std::int32_t line_step = 0;
    std::int32_t top_offset = 0;
    std::int32_t wide_spacing = 6;  // after each two-byte glyph
    std::uint32_t palette = 0;      // game address; in measure mode the count of lines
    std::uint32_t glyph_table = 0;  // game address
    std::uint32_t box_width = 0;    // in measure mode the widest line
    friend bool operator==(const Typeface&, const Typeface&) = default;
};

inline constexpr std::size_t typeface_bytes = 32;
inline constexpr std::size_t typeface_slots = 63;  // numbered 0..62; record 63 is the spare typeface
inline constexpr std::size_t spare_typeface = typeface_slots;

using TypefaceTable = std::array<Typeface, typeface_slots + 1>;

// The 32 little-endian bytes at the record's offsets.
std::array<std::uint8_t, typeface_bytes> typeface_to_bytes(const Typeface& face);

// The table as the owners are built with it (alignment and line step by slot group; slot 56
// coloured with the palette sheet).
TypefaceTable initial_typefaces();

// Slot n of the table; a number above 62 ends the program (an index outside a table of 63).
Typeface& typeface_slot(TypefaceTable& table, std::uint64_t slot);
// Slot n, or the spare typeface when `spare` is set (the number is then not looked at).
Typeface& chosen_typeface(TypefaceTable& table, bool spare, std::uint64_t slot);

}  // namespace zelk::gfx
