// The frame's 2D command list: while noting is on (see switches.hpp), every 2D drawing onto the
// screen's pixels (locked pixels of handle 1) is noted here as a `DrawRecord2d`, and the bytes it
// wrote are copied into the canvas copy, a screen-sized buffer over a background of 0xAA bytes.
// The frame presentation takes the list, the palette copies and the canvas copy at the end of
// each frame and replays the commands to check them. With quads on and the quad check on, a
// second copy over 32-bit words 0xA5FF00FF is kept for the hardware renderers' check.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "draw_calls/frame_record/locked_pixels.hpp"
#include "draw_calls/frame_record/scratch.hpp"

namespace zelk::gfx::draw2d {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t canvas_background = 0xAA;
inline constexpr std::uint32_t untouched_word = 0xA5FF00FF;

// The surface format a command was drawn on, from the surface lock.
struct DrawFormat {
    std::uint32_t bits_per_pixel = 0;
    std::uint32_t bytes_per_pixel = 0;
    std::uint32_t stride = 0;
    friend bool operator==(const DrawFormat&, const DrawFormat&) = default;
};

// Tags 0 and 1: a glyph; tag 1 when it names a palette copy.
struct GlyphCommand {
    std::optional<std::uint64_t> palette_copy;  // index into the palette copies
    Scratch work_before;
    Scratch work_after;
    std::uint32_t palette_flag = 0;
    std::uint32_t palette_address = 0;
    std::uint32_t glyph = 0;
    std::int32_t x = 0, y = 0;
    std::uint32_t table_address = 0;
    std::int32_t right_edge = 0;
    ClipRect clip;
    DrawFormat format;
    friend bool operator==(const GlyphCommand&, const GlyphCommand&) = default;
};

struct FillShape {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const FillShape&, const FillShape&) = default;
};
struct LineShape {
    std::int32_t x = 0, y = 0, length = 0;
    friend bool operator==(const LineShape&, const LineShape&) = default;
};
struct OutlineShape {
    std::int32_t x_offset = 0, y_offset = 0, x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const OutlineShape&, const OutlineShape&) = default;
};
// The shape's tag is its index: 0 fill, 1 horizontal line, 2 outline.
using Shape = std::variant<FillShape, LineShape, OutlineShape>;

// Tag 2: a rectangle, line or outline in one colour.
struct ShapeCommand {
    Bytes colour;  // 1, 2 or 4 bytes by depth; empty when nothing was visible
    Shape shape;
    ClipRect clip;
    DrawFormat format;
    friend bool operator==(const ShapeCommand&, const ShapeCommand&) = default;
};

// Tag 3: a picture buffer shown on the screen.
struct PictureShownCommand {
    std::uint64_t write_counter = 0;
    std::uint64_t row_bytes = 0;
    std::uint32_t buffer = 0;  // 1 to 3
    std::uint32_t rows = 0;
    std::uint32_t stride = 0;
    friend bool operator==(const PictureShownCommand&, const PictureShownCommand&) = default;
};

// Tag 4: rows written from offset 0, one every stride bytes; bytes holds them back to back.
struct RowsWrittenCommand {
    Bytes bytes;
    std::uint64_t row_bytes = 0;
    std::uint32_t stride = 0;
    friend bool operator==(const RowsWrittenCommand&, const RowsWrittenCommand&) = default;
};

// Tag 5: rows set to zero bytes from offset 0, one every stride bytes.
struct RowsClearedCommand {
    std::uint64_t row_bytes = 0;
    std::uint32_t stride = 0;
    std::uint32_t rows = 0;
    friend bool operator==(const RowsClearedCommand&, const RowsClearedCommand&) = default;
};

using DrawRecord2d =
    std::variant<GlyphCommand, ShapeCommand, PictureShownCommand, RowsWrittenCommand, RowsClearedCommand>;

// The record's tag, 0 to 5.
std::uint32_t record_tag(const DrawRecord2d& record);

// Appends the record to the frame's commands (making the canvas copy first when it is empty).
// Callers note only while noting is on and only what they draw on the screen's pixels.
void note_draw(DrawRecord2d record);

// A glyph command drawn through the palette at palette_address whose bytes (up to 1,024) were
// read as palette: names the latest copy of that address when its bytes are the same, else a
// new copy, then notes the command. Empty palette bytes note it with no copy (tag 0).
void note_glyph_draw(GlyphCommand command, const Bytes& palette);

// Copies bytes just written to the screen at the offset into the canvas copy; a write past it
// sets the missed flag and copies nothing. With quads on and the quad check on, into the check
// copy as well (a write past that is skipped).
void write_canvas(std::uint32_t offset, std::span<const std::uint8_t> bytes);

// What the frame presentation takes at the end of a frame; the list is left empty.
struct FrameList {
    std::vector<DrawRecord2d> commands;
    std::vector<Bytes> palette_copies;
    bool missed = false;
    Bytes canvas;
};
FrameList take_frame_list();

// A copy of the check copy (empty until the quad check made it); never taken.
Bytes check_copy();
// Drops the check copy, so that the next write makes it afresh at the canvas copy's length.
void forget_check_copy();

}  // namespace zelk::gfx::draw2d
