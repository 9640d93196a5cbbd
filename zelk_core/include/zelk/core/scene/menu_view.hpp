// The 3D view of a menu screen that shows a scene: reset from the view record and written into
// the live plain slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {

// The matrices of the plain slot's matrix-words cell, 16 words each: the rotations about axes
// 0, 1 and 2, the translation, then the view's composed, rotation and normal matrices.
enum class ViewMatrix : std::size_t { AxisX, AxisY, AxisZ, Translation, Composed, Rotation, Normal };
x87::Matrix4 view_matrix(race::PlainSlot& slot, ViewMatrix which);

// The view's camera words: the fourth word of every row of its composed, rotation and normal
// matrices, twelve words 16 bytes apart from the composed matrix's first row.
std::array<std::uint32_t, 12> view_camera_words(race::PlainSlot& slot);

// The view record's angles (words 0..2) and camera place (words 14..16).
inline constexpr std::size_t view_angles = 0;
inline constexpr std::size_t view_place = 14 * 4;

// The view cell's rectangle size and lens scale, the draw values' words and table B's word that
// the reset sets.
inline constexpr std::size_t view_width_word = 10;
inline constexpr std::size_t view_height_word = 11;
inline constexpr std::size_t lens_scale_word = 20;
inline constexpr std::size_t draw_values_first = 2 * 4;  // after the optional word
inline constexpr std::size_t table_b_word = 13 * 4;

// Clears the view record's angles and camera place, sets the view to 800 x 600 and the draw
// values, then builds the view matrices.
void reset_menu_view(Session& session, race::PlainSlot& live);

// The rotation about y by -a0, x by -a1 and z by -a2, composed in that order; the translation by
// the negated camera place (each converted in the thread's rounding mode); their composition and
// the rotation's normal matrix.
void set_menu_view_matrices(Session& session, race::PlainSlot& live);

}  // namespace zelk::scene
