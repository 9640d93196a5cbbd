// One race view's scene drawn from the session: the view's drawing records over the session's
// course (the polygon path, the face context and the projection of the course points through
// the view matrix), the cars and the viewed car's camera read from the race, and the scene step
// run with them. Face lamps, the sky object, flares, the cars' own drawing and the runs on the
// pool are not drawn here yet: their drawers come with their subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "race/frame_draw/view_scene.hpp"
#include "race/frame_draw/view_scope.hpp"
#include "scene/course_faces/course_faces.hpp"
#include "scene/view_place.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::sound {
struct StageSounds;
}

namespace zelk::race::frame_draw {

struct RaceObjects;

// What a race keeps for its views' scenes from frame to frame: the float table, each view
// slot's scene state and point records, and the course's texture tables.
struct SessionViews {
    SceneFloats floats = initial_scene_floats();
    std::array<ViewSceneState, 5> states{};
    std::unique_ptr<memory::PointRecordTables> points = std::make_unique<memory::PointRecordTables>();
    std::vector<std::uint32_t> sort_kinds = std::vector<std::uint32_t>(sort_kind_count);
    std::array<std::uint8_t, 256> has_faces{};
    std::array<std::uint32_t, 256> first_faces{};
    std::vector<std::uint32_t> face_offsets = std::vector<std::uint32_t>(0xC000);
    std::vector<std::uint8_t> object_faces = std::vector<std::uint8_t>(256);
    // Each view slot's copies of the engine tables and texture infos as its frame found them: views
    // drawn beside each other read them without the session's borrows, which are taken one view
    // at a time under `session_reads`.
    struct TableCopies {
        std::unique_ptr<Image<blocks::EngineTables::size>> engine = std::make_unique<Image<blocks::EngineTables::size>>();
        std::unique_ptr<Image<blocks::TextureInfos::size>> material = std::make_unique<Image<blocks::TextureInfos::size>>();
    };
    std::array<TableCopies, 5> tables;
    std::mutex session_reads;
    // The scratches of the views' list runs, kept from frame to frame.
    scene::workers::ScratchStore runs;
    // The lock the viewed car drawn aside is drawn under.
    SharedDrawingState drawing_state;
    // The race's objects and cars the views draw (view_cars.hpp); none: only the course is drawn.
    const RaceObjects* objects = nullptr;
    // The pool slots the fans resolve texture numbers into, as the scene's catalogue left them when
    // the race started; left empty, every face is drawn untextured.
    std::unique_ptr<draw_calls::fans::TextureTables> textures = std::make_unique<draw_calls::fans::TextureTables>();
    SessionViews();
};

// The race settings' words that a view's objects and cars are drawn with: the shine switch (the
// reflections setting), the view kind and view mode, the car-shadow setting, the shine distance
// and the gauge word.
struct RaceRecordWords {
    std::uint32_t shine_switch = 0, view_kind = 0, view_mode = 0;
    std::uint32_t car_shadow = 0;  // the car-shadow setting: the cars cast their shadows on the course
    std::int32_t shine_distance = 0;
    std::uint32_t gauge_word = 0;
    bool skids_off = false;  // the skids' own switch: no skid is drawn
};
// Read under one borrow of the race settings, given back at once.
RaceRecordWords race_record_words(Session& session);

// The race's words the views read, copied out of the race's cells at the frame's start.
struct RaceViewWords {
    std::uint32_t race_cars = 1;
    std::uint32_t player_count = 1;
    std::array<std::uint32_t, 2> player_cars{};
    std::uint32_t player_base = 0;
    std::uint32_t game_mode = 0;
    std::uint32_t detail = 0;
    RaceRecordWords race_record{};
    std::uint32_t race_time = 0;  // the race loop's clock of this turn, for the marks' course step
    sound::StageSounds* stage_sounds = nullptr;  // the race's stage sounds, whose cues the bursts raise
    // The scale that takes course units into the listener's, the race's sound feed's place scale,
    // by which the first view's sound spots are placed; 0: a silent race, which gathers none.
    float sound_scale = 0;
};

// The game mode the views draw by. A mode other than 0 and 2 draws the viewed car alone (its
// headlights, skids and parts too); in a network race every machine's car races on the course,
// so there such a mode draws as 0 does. Any other race keeps its mode.
std::uint32_t views_game_mode(std::uint32_t game_mode, bool networked);

// One view of the frame: its slot, recorder, plain-slot copy (whose car cell holds the viewed
// car's block), place and fog table. A mirror draws with the records of slot view + 2.
struct SessionView {
    std::uint32_t view = 0;  // the view slot 0..3 (4: the overlay's)
    draw_calls::DrawRecorder& recorder;
    PlainSlot& slot;
    const scene::ViewPlace& place;
    FogTable& fog;
    std::uint32_t width = 0, height = 0;
    bool mirror = false;
    // The view's share of the pool for its list runs (its scratches the views' own); none: the
    // lists are drawn in one pass.
    const scene::workers::WorkerShare* share = nullptr;
    // The race's draw pool, which a car job assists the shared lists on; none: no car job.
    PoolBeside beside{};
    // The viewed player's car (0..7), checked against the race's snapshots before the place word
    // is taken; none: the view reports no car.
    std::optional<std::uint32_t> viewed_car{};
};

// The view's matrices as the frame keeps them: the view matrix, the rotation, the normal matrix
// and the sky's view matrix.
using ViewMatrixSet = std::array<x87::Matrix4, 4>;

// What the view reports to the frame: the viewed car with the view's place word (the mirror-place
// word its frames keep: 0 at first, -1 after a blank frame), the view's
// matrices (not set by a blank view) and whether the sun stands on the screen.
struct SessionViewReport {
    bool car_present = false;
    std::uint32_t car = 0;
    std::int32_t place = 0;
    bool matrices_valid = false;
    ViewMatrixSet matrices{};
    bool sun_on_screen = false;
};

// The plain slot's blank-view flag (a byte of its polygon state cell): set, the view is drawn as
// one flat quad of the blank colour over the screen.
inline constexpr std::size_t blank_view_byte = plain_slot::frame_flag_bytes + 7;
bool blank_view_of(PlainSlot& slot);

// The viewed car's camera as the car block keeps it: its position, angles, lens and camera view.
struct CarCamera {
    RaceCamera race;
    std::uint32_t camera_view = 0;
    x87::Matrix4 matrix;  // the car's orientation
    std::array<std::int32_t, 3> position{};  // the car's own place (a mirror looks back from it)
};
CarCamera car_camera_of(PlainSlot& slot);

// The place the view is projected through, on the screen: the view's own place with its centre
// moved by its origin and its clip the view's rectangle inside the screen; a place never set
// covers the screen. The lens is its scale and one 32 m cell its depth scale where it has none.
scene::ViewPlace projection_place(const scene::ViewPlace& place, std::uint32_t width, std::uint32_t height, float lens);

// A course point's record: the scene point turned by the view matrix and projected to the screen.
// Points are read through the view's copy, where its faces' private corners are written.
course::ProjectPoint course_projection(const CourseTables& course, scene_points::PointOverlay& copy, const x87::Matrix4& view,
                                       const scene::ViewPlace& place);

// What the drawing records of a view's course faces are made from.
struct CourseDrawingInputs {
    const CourseTables& course;
    const session::MaterialPlace& material;
    const scene::ViewPlace& place;
    const x87::Matrix4& view_matrix;
    const FogTable& fog;
    const scene::ViewCuts& cuts;
    std::uint32_t width = 0, height = 0;
    std::array<float, 3> camera{};
    std::optional<float> clock;  // the first car's snapshot clock
    const draw_calls::fans::TextureTables& textures;
};

// The drawing records of a view's course faces over one recorder and point records (the view's
// own, or a list run's): the polygon path, the face context and the view's copy of the points.
struct CourseDrawing {
    CourseDrawing(const CourseDrawingInputs& inputs, draw_calls::DrawRecorder& recorder, memory::PointRecordTable& points);
    CourseDrawing(const CourseDrawing&) = delete;
    CourseDrawing& operator=(const CourseDrawing&) = delete;

    scene::PolygonWork work;
    scene::PolygonSettings settings;
    draw_calls::fans::SceneContext context;
    draw_calls::fans::ViewReport report;
    scene_points::PointOverlay copy;
    scene::PointScene point_scene;
    scene::FogLevels fog;
    scene::ClipView clip;
    scene::PolygonPath path;
    course_faces::SceneBlockTables block;
    ::zelk::course::SceneColourTables colours;
    std::array<float, 4> rates{};
    std::int32_t drawing_mode = 0;
    course_faces::FaceContext faces;
};

Result<SessionViewReport> draw_session_view(Session& session, SessionViews& views, const RaceViewWords& race,
                                            const SessionView& view);

}  // namespace zelk::race::frame_draw
