// The 3D objects of one race view, drawn through the view's own course drawing records (its
// polygon work, point records, clip and recorder): the race's objects' tables with the view's
// own fields set (fog, screen, course, cars), the object drawing fields, and the placement works
// that put an object at a point. It draws the sky object, objects placed at a point (flares and
// lamps) and the race's cars with their parts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "race/frame_draw/session_view.hpp"
#include "scene/drawing/car_draw.hpp"
#include "scene/drawing/placed_objects.hpp"
#include "scene/face_tests.hpp"
#include "scene/placement/object_placement.hpp"
#include "zelk/core/race/axis_rotation.hpp"

namespace zelk::race::frame_draw {

inline constexpr std::uint32_t sky_object = 1;
inline constexpr std::uint32_t sky_drawing_mode = 4;  // the sky's faces take the fog table's end value

// The six wake counts of each of the race's eight cars (words 396 to 401 of its car block).
using scene::CarWakeCounts;
CarWakeCounts car_wake_counts(Session& session);

// What one view sets in the race's objects' tables and places its objects with.
struct ViewObjectsSetup {
    std::uint32_t width = 0, height = 0;
    const FogTable& fog;
    CourseTables* course = nullptr;  // none: objects name no course point
    PlainSlot* slot = nullptr;
    engine_tables::Payload tables;
    const session::MaterialPlace& material;
    const x87::Matrix4& view_matrix;
    // The race's cars as object lighting reads them, and each car's model (none: no block).
    std::span<const scene::LampCar> cars;
    std::array<std::optional<std::uint32_t>, 8> car_models{};
    std::uint32_t race_cars = 1, player_count = 1;
    // The cars' wake counts as the view found them, and the blocks store's car pointers that
    // name each place's car: a car's wake faces show from a count of 10.
    CarWakeCounts wake_counts{};
    std::array<std::uint32_t, 8> car_pointers{};
    RaceRecordWords race_record{};
    AngleUnit angle_unit{};  // the Session's camera constants' unit of the placements' angles
};

// An object put at a point: its number, place, scale in sixteenths, draw word and drawing mode.
struct PointObject {
    std::uint32_t number = 0;
    std::array<std::int32_t, 3> position{};
    std::int32_t scale = 16;
    std::uint32_t draw_word = 0;
    std::int32_t drawing_mode = 2;
};

class ViewObjects {
  public:
    ViewObjects(const scene::ObjectScene& race_tables, CourseDrawing& drawing, const ViewObjectsSetup& setup);
    ViewObjects(const ViewObjects&) = delete;
    ViewObjects& operator=(const ViewObjects&) = delete;

    // The sky object through the sky's view matrix, at full light.
    Status draw_sky(const x87::Matrix4& sky_view);
    // An object placed by its kind at a point and joined to the view.
    Status draw_at_point(const PointObject& object);
    // A described object from its 60-byte description (a course face's bytes): its object at its
    // anchor point, turned and lit as the description says.
    Status draw_described(std::span<const std::uint8_t> description);
    // A car with its body and wheels.
    Status draw_car(const scene::CarDrawInputs& in);
    // The objects the race places on the cars with matrices of their own (the car object slots).
    Status draw_car_objects(std::span<const scene::CarObjectSlot, scene::car_object_slot_count> slots,
                            std::span<const std::uint32_t, 8> car_pointers, const scene::PlacedObjectChoice& choice,
                            const scene::PlacedObjectLight& light);

    // The polygon work the objects' faces are drawn through (the course drawing's).
    scene::PolygonWork& work() { return drawing_.work; }
    // The current item's work taken over from other objects of the same view (a piece drawn in a
    // recorder of its own starts from the view's work, and the view goes on from the piece's);
    // each keeps its own scene tables (the view's set-up, which drawing leaves as they are).
    void take_work(const ViewObjects& from);
    const RaceRecordWords& race_record() const { return setup_.race_record; }
    const AngleUnit& angle_unit() const { return setup_.angle_unit; }

    scene::ObjectScene scene;
    std::unique_ptr<scene::ObjectFields> fields = std::make_unique<scene::ObjectFields>();
    scene::ViewWork view_work;
    scene::ObjectWork object_work;
    scene::LightWork light_work;
    std::uint32_t draw_word = 0;  // the current item's packed colour

  private:
    scene::ObjectDraw object_draw();
    CourseDrawing& drawing_;
    const ViewObjectsSetup& setup_;
    std::array<std::int32_t, scene::kind_count> kinds_{};
    std::uint32_t fog_mode_ = 0;  // the drawing mode the faces are fogged in
};

}  // namespace zelk::race::frame_draw
