// The name plates: the first and second views' cars each carry a plate texture that shows a text
// asked for by id in the car block, drawn once per request in three bands of the picture; the
// first plate texture also carries the two pair texts, redrawn when they change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::race {

inline constexpr std::string_view plate_view_missing = "a view without its car block";
inline constexpr std::string_view plate_by_address = "a name plate asked for by a text's address (no writer gives one)";
inline constexpr std::string_view plate_texture_past_pool = "a texture past the pool";

inline constexpr std::uint32_t plate_texture_pool = 320;
inline constexpr std::uint32_t plate_band_pixels = 120;  // each band shows the next 120 pixels of the text
inline constexpr std::uint32_t plate_text_limit = 360;   // three bands
inline constexpr std::uint32_t pair_text_limit = 128;
inline constexpr std::int32_t plate_text_x = 4;
inline constexpr std::uint32_t highest_plate_id = 0xFFFF;

// The drawing the plates go through: the texture store's lock of a plate texture and the game's
// font over its locked picture.
class PlateCanvas {
  public:
    virtual ~PlateCanvas() = default;
    // Locks the texture for writing and makes it the picture drawn on: true when the picture is
    // new and must be drawn.
    virtual Result<bool> lock_texture(std::uint32_t texture) = 0;
    virtual void unlock_texture(std::uint32_t texture) = 0;
    // The line height of the picture's text state: the height of one plate band.
    virtual std::uint32_t line_height() = 0;
    // Zeroes `count` whole rows of the locked picture from row `first`.
    virtual Status clear_rows(std::uint32_t first, std::uint32_t count) = 0;
    // Draws one line of text at (x, y) of the locked picture, no more of it than `limit` pixels.
    virtual Status draw_text(std::string_view text, std::int32_t x, std::int32_t y, std::uint32_t limit) = 0;
    // Clears the pool texture's upload state, so that it is sent to the card again.
    virtual void mark_changed(std::uint32_t texture) = 0;
};

using PairText = std::array<std::uint8_t, 8>;

// The two pair texts live in the race messages' text buffer (`RaceCells::message_texts`), which
// the race's start fills with blanks and their kept copies, the texts last drawn, with 0xFF, so
// that the first frame draws them.
inline constexpr std::size_t pair_texts_at = 0, kept_pair_texts_at = 16;

// The frame context's name-plate record: the two plate texture numbers (the frame's texture
// entries 196 and 197) and the plate text buffer.
struct NamePlateRecord {
    std::array<std::uint32_t, 2> textures{};
    std::string text;  // at most 1,023 bytes: the buffer's last byte is its NUL
};

// Draws the plates asked for by the first and second views' cars and the changed pair texts.
// A car block is written only once its plate is drawn: +1616 the id drawn, +1608 cleared, +1612
// and byte +3388 set to 1. Any error ends the step with the car blocks as they were.
Status draw_name_plates(Session& session, const string_table::TextContext& texts, NamePlateRecord& record,
                        PlateCanvas& canvas);

}  // namespace zelk::race
