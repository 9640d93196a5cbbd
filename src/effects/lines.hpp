// The lines of the cars' marks blocks: how far each block's target object lies from its source
// object, class by class of faces (the face classes of kind 28, the eight textures and the
// seventeen kinds), measured at level load as the references and every frame again relative to
// them; and the base point lists the level load takes from each target object.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "effects/shapes/build_shapes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::lines {

inline constexpr std::string_view too_many_blocks = "more than 8 marks' blocks";
inline constexpr std::string_view block_object_past = "a block's object past 0xFF";
inline constexpr std::string_view block_faces_past = "a block's faces past g_faces";
inline constexpr std::string_view point_count_wraps = "a block's point count that wraps";
inline constexpr std::string_view list_size_wraps = "no list, or a size that wraps";
inline constexpr std::string_view settings_points_past = "a settings block's points past the table";
inline constexpr std::string_view block_points_past = "a block's points past their table";

struct BlockEntry {
    std::uint32_t block = 0, target_face = 0, source_face = 0, face_count = 0;
};

// The blocks to measure, from the last to the first; without collect_all a block whose morph
// word is 0 is left out.
Result<std::vector<BlockEntry>> marks_blocks_settings(const ShapeTables& tables, marks::MarksBlock& block,
                                                      bool collect_all);
// The distances between the matching vertices of faces A and B added into sum.
Status add_face_lengths(const ShapeTables& tables, std::uint32_t face_a, std::uint32_t face_b, std::int32_t& sum);
// One measure of the listed blocks; with the normalise flag each class's sum becomes its value
// relative to its reference, and the thread rounds to nearest from then on.
Status run_lines(const ShapeTables& tables, marks::MarksBlock& block);
// The references from a measure of every block, then each block's base point list.
Status set_up_lines(const ShapeTables& tables, marks::MarksBlock& block);
// The memory the cars' base point lists hold given back (the race tidy).
void give_back_base_lists(marks::MarksBlock& block);

}  // namespace zelk::effects::lines
