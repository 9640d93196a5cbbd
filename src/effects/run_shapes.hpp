// The marks' course step of one drawn frame: the settings' frame words copied, the view vectors
// turned into the aim and the first point, the cars' morph objects moved toward their sources by
// their octants' weights, the lines measured, the swinging shapes placed and animated with their
// random switching, and the splines turned and bent. Whatever moves lands in the objects' points
// table, where the scene drawing finds it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "effects/shapes/build_shapes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view more_than_8_cars = "more than 8 cars";
inline constexpr std::string_view null_base_list = "a null base point list";
inline constexpr std::string_view negative_point_count = "a negative point count: the loop runs on";
inline constexpr std::string_view base_list_short = "a base point list shorter than the object's points";
inline constexpr std::string_view points_past_room = "points past the object points' room";
inline constexpr std::string_view base_point_past = "a base point past its table";
inline constexpr std::string_view shape_index_past = "a shape index past the 256 entries";
inline constexpr std::string_view mask_number_past = "a mask number past the masks' 9";
inline constexpr std::string_view more_than_8_splines = "more than 8 splines";

// What the step reads of the scene: the objects' tables (their points the step writes) and the
// race clock word.
struct ShapeScene {
    const ShapeTables& tables;
    std::int32_t race_clock = 0;
};

// The frame timer's sources: whether the developer window is shown, and the monotonic time since
// the program started in nanoseconds, wrapping on 32 bits.
struct ShapeTimer {
    std::function<bool()> shown;
    std::function<std::int32_t()> now;
};
ShapeTimer live_shape_timer();

Status run_shapes(const ShapeScene& scene, marks::MarksBlock& block, const ShapeTimer& timer = live_shape_timer());

// The step table's entry at the index: both step numbers its magnitude, both direction flags
// whether it is not negative.
Status pick_shapes(marks::ShapeBlock& shapes, marks::MaskStore& store);

// The step's arithmetic, each rounded in the thread's mode.
void scale_vectors_by(marks::VectorRecord& record);
std::pair<float, float> turn_pair(float a, float b, float s, float c);
std::int32_t scaled_int(std::int32_t a, std::int32_t b, float x);
float ratio_times(std::int32_t a, std::int32_t b, float c);
float product_f32(float a, float b);

// Point i of base point list b (1..8).
Result<marks::BasePoint> settings_base_point(marks::MarksBlock& block, std::uint32_t b, std::uint32_t i);

// The spline phase of a frame of h half-milliseconds, with the hold and run flags.
struct PhaseStep {
    std::int32_t phase = 0;
    std::uint32_t run = 0;
};
PhaseStep step_phase(std::int32_t phase, std::uint32_t h, bool hold, std::uint32_t run);

}  // namespace zelk::effects

namespace zelk {
struct Session;
}
namespace zelk::scene {
struct ObjectTables;
}

namespace zelk::effects {

// The session's objects' faces and points with the loaded objects' slots; without loaded objects
// every object has no faces and no points.
ShapeTables course_shape_tables(Session& session, const scene::ObjectTables* objects);

// The marks settings handed over at the level load with their present flag 1; else "no marks
// settings".
Result<InlineSection<Image<marks_settings::size>>*> present_settings(marks::MarksBlock& block);

// The step of one frame over the session's marks and the loaded objects.
Status run_course_shapes(Session& session, const scene::ObjectTables* objects, std::int32_t race_clock);

}  // namespace zelk::effects
