// One race view's 3D scene, drawn into the view's noted drawing in one step: the view's working
// records reset, the cars' drawing words, the point records, the fog table, the camera with its
// projection and matrices, the sky dome, the sun's place on the screen, the lamps and headlights,
// the course faces that can be seen filed in the depth and sort lists, the lit faces' lamps, the
// cars' light bits, and the list runs that draw everything the lists name.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "race/frame_draw/cars_in_view.hpp"
#include "race/frame_draw/course_view_lists.hpp"
#include "race/frame_draw/fog_table.hpp"
#include "race/frame_draw/view_camera.hpp"
#include "race/frame_draw/view_lamps.hpp"
#include "race/frame_draw/view_scene_step.hpp"
#include "scene/workers/list_runs.hpp"

namespace zelk::race {

// Set by the frame's worker drawing while its views are drawn on the pool: a view then resets
// only its own point records.
extern std::atomic<bool> views_on_workers;

// The view's records that carry from frame to frame (the sun spot, the camera lean, the lamps)
// and what the step leaves for the frame: the matrices, the mirror-place word and the blank flag.
struct ViewSceneState {
    frame_draw::SunSpot sun;
    frame_draw::CameraLean lean;
    frame_draw::LampWork lamps;
    frame_draw::ViewCamera camera;
    frame_draw::ViewMatrices matrices;
    frame_draw::SkyMatrices sky;
    frame_draw::LitPlace lit_camera;
    std::array<std::int32_t, 12> camera_words{};  // the fourth words of the three camera matrices' rows
    frame_draw::ListScratch list_scratch;
    std::uint32_t lit_colour = 0;     // the lit colour at the camera plus the ambient colour
    std::uint32_t ambient = 0;
    std::uint32_t view_flags = 0;
    std::uint32_t draw_word = 0;      // the current item's packed colour, cleared before the lamps
    std::int32_t drawing_mode = 0;    // 4 while the sky is drawn
    std::int32_t object_number = 0;
    bool sky_flag = false;
    std::int32_t mirror_place = 0;
    bool blank = false;
    std::uint16_t camera_flags = 0;
    x87::Matrix4 view_transform;      // the view matrix the recorder keeps, on success or error
};

// What the view's list runs draw with besides the lists (the drawers of the list entries, the
// course faces of a run, the pool's share and the piece drawn aside).
struct ViewRuns {
    std::function<scene::workers::ListView(ViewSceneState&)> list_view;
    const scene::workers::WorkerShare* share = nullptr;
    std::optional<std::uint64_t> face_runs;
    // The cars' placed objects and shadows, then the skid marks and the cars' depth entries and
    // flares, between the two lists.
    std::function<Status(ViewSceneState&)> cars_placed, car_entries;
    // The frame's worker scope, which draws the runs with the viewed car drawn aside; without it
    // the runs are drawn on this thread.
    std::function<Status(scene::workers::ListRuns&, std::uint32_t car_place)> view_scope;
};

// Everything one view's scene reads, and the hooks into the drawers of its parts.
struct ViewScene {
    ViewScene(draw_calls::DrawRecorder& view_recorder, PlainSlot& view_slot_copy, engine_tables::Payload engine,
              const frame_draw::SceneFloats& scene_floats, FogTable& fog_table, const scene::ViewCuts& view_cuts)
        : recorder(view_recorder), slot(view_slot_copy), tables(engine), floats(scene_floats), fog(fog_table),
          cuts(view_cuts) {}

    draw_calls::DrawRecorder& recorder;
    PlainSlot& slot;
    engine_tables::Payload tables;
    const frame_draw::SceneFloats& floats;
    std::uint32_t width = 0, height = 0;  // the screen's
    std::uint32_t view_slot = 0;          // the plain slot's view byte, resolved
    std::uint32_t recorder_slot = 0;      // whose recorder and point records (a mirror's: view + 2)

    // Reset and blank view.
    bool blank_view = false;
    std::function<Status(ViewSceneState&)> draw_blank;  // the one flat quad over the screen
    std::array<std::int32_t, 12> camera_words{};         // the recorder's camera words, else the block's
    std::uint32_t shine_from = 0;
    std::uint32_t ambient = 0;     // the course's ambient colour
    std::uint32_t view_flags = 0;  // 24 bits

    frame_draw::CarWordsInput cars;
    std::array<memory::PointRecordTable*, 4> point_tables{};

    FogTable& fog;
    FogView fog_view;
    FogPreferences fog_preferences;
    std::int32_t fog_grid = 0;

    frame_draw::CameraSources camera;
    std::uint32_t camera_view = 0;
    std::uint32_t player_count = 1;
    // The view's projection from the lens: split views' own, or the screen's place scaled.
    std::function<Status(float lens, bool split)> project;

    std::function<Result<std::int32_t>()> view_place;  // the view slot's place word
    std::uint32_t projection_mode = 0;

    std::uint8_t sky_turn = 0, sun_turn = 0, sun_height = 0;
    std::int32_t sky_height = 0, sky_scale = 16;
    std::array<float, 2> centre{};
    // The sky object, drawn with the depth compare Always and the state's sky matrices.
    std::function<Status(ViewSceneState&)> draw_sky;

    frame_draw::HeadlightRace headlights;
    frame_draw::LightScene light;  // its range from the float table's T[31]

    // Without course tables (a view of no course) no faces are listed.
    const frame_draw::TextureTables* textures = nullptr;
    const CourseTables* course = nullptr;
    std::uint32_t course_records = 0;
    frame_draw::CellCamera cells;
    frame_draw::CullValues cull;  // from the float table: T[13], T[29], T[54]
    const scene::ViewCuts& cuts;
    // The face listing's view; its projection reads the state's matrices.
    std::function<frame_draw::ListView(ViewSceneState&)> list_view;
    std::span<const std::uint32_t> lit_faces;

    frame_draw::CarsInView cars_in_view;
    frame_draw::ViewedCarInput viewed;
    ViewRuns runs;

    // The view's result words, read after the runs.
    std::function<Status(ViewSceneState&)> view_results;
};

// Draws the view's scene; the first error ends it and is returned, what was drawn before staying
// in the noted drawing. The view matrix is kept in the state's view transform either way.
Status draw_view_scene(ViewScene& scene, ViewSceneState& state);

// Hands the view's current matrix to the transform the view's recorder keeps (the state's).
void set_view_transform(ViewSceneState& state);

}  // namespace zelk::race
