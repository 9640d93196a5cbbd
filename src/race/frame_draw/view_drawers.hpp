// The drawers of one race view's objects and cars, set up over the view's course drawing records
// once they are made: the sky object, the cars filed in the depth list with their flares, and the
// depth list's car and flare entries. Without the race's objects nothing of them is drawn.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "race/frame_draw/view_cars.hpp"
#include "race/frame_draw/view_shadows.hpp"
#include "scene/workers/list_runs.hpp"
#include "scene/workers/skid_marks.hpp"

namespace zelk::race::frame_draw {

class ViewDrawers {
  public:
    // The session is read under `session_reads`, as views drawn beside each other read it.
    ViewDrawers(Session& session, std::mutex& session_reads, const RaceObjects* race_objects, engine_tables::Payload tables,
                const session::MaterialPlace& material, const RaceViewWords& race, const SessionView& view);
    ViewDrawers(const ViewDrawers&) = delete;
    ViewDrawers& operator=(const ViewDrawers&) = delete;

    // Sets the drawers up over the view's course drawing and the state's matrices.
    void start(CourseDrawing& drawing, ViewSceneState& state);
    Status draw_sky(ViewSceneState& state);
    // The race's skid marks, then the cars seen from outside filed with their flares.
    Status file_car_entries();
    // The objects the race places on the cars, then the cars' shadows (with the car-shadow
    // setting on), between the two lists.
    Status draw_car_objects();
    Status draw_car_shadows();
    // The car, flare and lamp drawers of the list entries.
    void entry_drawers(scene::workers::EntryDrawers& drawers, const CarsInView& cars);
    // The car entry `item` drawn as a piece of its own: into `recorder` over `points` and `slot`
    // (the piece's plain-slot copy), from the view's drawing work as the lists have left it; the
    // view goes on from the work the piece leaves, as if the entry had been drawn in its place.
    Status draw_car_aside(const CourseDrawingInputs& inputs, draw_calls::DrawRecorder& recorder,
                          memory::PointRecordTable& points, PlainSlot& slot, const CarsInView& cars, std::uint32_t item);
    // The same car entry as a job that may run on another thread while the view draws on: the
    // view's drawing work, objects' work and cars copied into the job as they are now, drawing
    // into `recorder`, `points` and `slot`. The job's objects only read the course (a moving
    // object is refused there, not stepped), and the view's work is left as it was.
    std::function<Status()> car_job(const CourseDrawingInputs& inputs, draw_calls::DrawRecorder& recorder,
                                    memory::PointRecordTable& points, PlainSlot& slot, const CarsInView& cars,
                                    std::uint32_t item);

  private:
    Session& session_;
    std::mutex& session_reads_;
    const RaceObjects* race_objects_;
    engine_tables::Payload tables_;
    const session::MaterialPlace& material_;
    const RaceViewWords& race_;
    const SessionView& view_;
    std::optional<ViewCarTables> cars_;
    std::array<scene::CarObjectSlot, scene::car_object_slot_count> car_objects_{};
    scene::PlacedObjectLight placed_light_;
    std::optional<ViewShadowTables> shadow_tables_;  // none: the car-shadow setting is off
    std::unique_ptr<std::array<std::uint8_t, scene::workers::skid_block_size>> skids_;
    CourseDrawing* drawing_ = nullptr;
    std::optional<ViewObjectsSetup> setup_;
    std::unique_ptr<ViewObjects> objects_;
    std::unique_ptr<ViewCars> view_cars_;
    CarSeenWork seen_;
    const ViewSceneState* state_ = nullptr;
};

}  // namespace zelk::race::frame_draw
