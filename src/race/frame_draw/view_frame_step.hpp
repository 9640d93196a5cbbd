// Pieces of a view slot's frame step on the game thread: the effects' projection centre for the
// view's place on the screen, the wash or fade quad over the view, and the sound spots around the
// camera gathered for slot 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "scene/drawing/flat_quad.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk {
struct Session;
}
namespace zelk::race {
class PlainSlot;
}

namespace zelk::race::frame_draw {

inline constexpr std::string_view spot_cell_past_grid = "a sound spot cell past the course grid";
inline constexpr std::string_view cell_past_32 = "a course grid cell past the 32 x 32";
inline constexpr std::string_view no_course_tables = "no course records, faces or points";
inline constexpr std::string_view spot_past_table = "a sound spot past the 0x24";
inline constexpr std::uint32_t loading_colour = 0x283080;
inline constexpr std::uint32_t sound_spot_room = 36;

// The layout L = p + 2 x split word (0 one view, 1 side by side, 2 one above the other): its entry
// of the five reference-screen centres; L of 6 or more takes entry 0.
std::uint32_t layout_entry(std::uint32_t layout);
// The reference-screen centre of an entry (800 x 600: whole, upper, lower, left, right).
std::array<float, 2> reference_centre(std::uint32_t entry);
// The effects' centre of layout L on the screen: screen / reference x the entry's centre, each
// step in the thread's rounding mode.
std::array<float, 2> effects_centre(std::uint32_t layout, std::uint32_t screen_width, std::uint32_t screen_height,
                                    float reference_width, float reference_height);

// The projection centre a view's shapes and effects run with. With at most two players: the
// reference centre of layout p + 2 x split (0 one view, 1 side by side, 2 one above the other) on
// the screen; with more: the middle of the view's rectangle, the halves rounded down.
struct EffectsCentreInput {
    std::uint32_t players = 1, player = 0, split = 0;
    std::uint32_t screen_width = 0, screen_height = 0;
    std::int32_t left = 0, top = 0;
    std::uint32_t width = 0, height = 0;
};
inline constexpr float reference_screen_width = 800.0f, reference_screen_height = 600.0f;
std::array<float, 2> view_effects_centre(const EffectsCentreInput& input);

// The wash or fade over the view.
struct WashInput {
    std::uint32_t loading_word = 0;  // the BlocksStore's word at byte 4904
    std::int32_t fade_level = 0;
    std::uint32_t red = 0, green = 0;
    std::uint8_t blue = 0;
    std::uint32_t view_width = 0, view_height = 0;
    std::uint8_t fade_byte = 0;
};
struct Wash {
    std::optional<scene::ScreenRectangle> quad;  // none: nothing drawn
    std::optional<std::uint8_t> fade_byte;       // the byte to keep in the Session, when kept
};
// While loading: one 0x283080 quad at alpha 128; else the fade colour at the fade level clamped
// to 0..255, drawn when the level is above 0, the fade byte kept either way.
Wash wash_or_fade(const WashInput& input);

// A sound spot as its record gives it.
struct SpotRecord {
    std::uint32_t kind = 0;
    std::uint32_t point = 0;
    std::array<std::int32_t, 3> offset{};
};
// A kept spot: its number, its place in camera space scaled, its kind.
struct SoundSpot {
    std::uint32_t number = 0;
    float x = 0, y = 0, z = 0;
    std::uint32_t kind = 0;
    friend bool operator==(const SoundSpot&, const SoundSpot&) = default;
};
// What the gathering reads: the 25 cells around the camera (rows then columns), the cell map,
// the course records' spot ranges, the spot records, the scene points and the camera.
struct SpotSource {
    std::span<const std::uint32_t> cells;
    std::function<std::uint32_t(std::uint32_t cell)> record_of_cell;  // 0x0FFFFFFF or more: none
    bool course_tables = true;
    std::function<Result<std::array<std::uint32_t, 2>>(std::uint32_t record)> spot_range;  // first, last
    std::function<Result<SpotRecord>(std::uint32_t spot)> spot;
    std::function<Result<std::array<std::int32_t, 3>>(std::uint32_t point)> scene_point;
    std::array<float, 16> camera{};  // rows 0-2 rotation, row 3 translation
    float scale = 1.0f;
};
// The sound spots of kinds 1..21 around the camera, at most 36; every cell is checked first.
Result<std::vector<SoundSpot>> gather_sound_spots(const SpotSource& source);

// The 5 x 5 cells of the view's course grid around the camera's cell `centre` (rows, then columns,
// in rising order); a cell off the grid's side wraps to a number past it, which the gathering
// refuses.
std::array<std::uint32_t, 25> neighbour_cells(std::uint32_t centre);

// A course face as a sound spot: a contact face (byte 0 0xFF) whose object kind (byte 1) is the
// spot's kind, at its scene point (word 1) moved by its offsets (bytes 48, 52, 56). Any other face
// is read as kind 0, which makes no spot: a polygon face keeps its texture in byte 1.
inline constexpr std::uint8_t contact_face_mark = 0xFF;
inline constexpr std::uint32_t spot_kind_byte = 1, spot_point_at = 4, spot_offsets_at = 48;

// Slot 0's gathering in a race: the cells around the camera in the view's course grid, the course
// records' face runs, the faces as spots, the scene points, the view matrix as the camera and the
// scale that takes course units into the listener's; the spots go into the Session's sound spot
// table, emptied first. A refusal leaves the table as the failed gathering found it: empty.
Status gather_session_spots(Session& session, PlainSlot& slot, const x87::Matrix4& camera, float scale);

}  // namespace zelk::race::frame_draw
