// One 3D object of one view drawn face by face: the object drawing fields a drawing slot keeps
// (in its plain-slot copy), the tables it reads, and the drawing steps of the view scene that it
// calls out to (back-face test and sort key inputs, emission, depth writes, wake counts, normal
// intensity, shine coordinates). `draw_object_face` runs the seven stages in the order 0 to 6.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "scene/drawing/clip.hpp"
#include "physics/colours.hpp"
#include "scene/drawing/vertex_light.hpp"
#include "scene/polygon_points.hpp"
#include "scene/project_point.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/core/scene/object_tables.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t face_list_room = 4096;
inline constexpr std::uint32_t face_words = 0xC000;
inline constexpr std::uint32_t most_face_vertices = 64;
inline constexpr std::uint32_t opaque_light = 256;
inline constexpr std::uint32_t shine_texture = 135;
inline constexpr std::uint32_t white = 0xFFFFFF;

// An entry of the list of listed faces.
struct FaceEntry {
    std::uint32_t face_index = 0;
    std::uint32_t sort_key = 0;
    std::uint32_t sort_extra = 0;
    std::uint32_t face_light = opaque_light;  // 0..255 the face's alpha
    friend bool operator==(const FaceEntry&, const FaceEntry&) = default;
};

// The vertex cache of shine coordinates: keys (light word, negated point number), two values.
struct ShineCacheEntry {
    std::uint32_t light_word = 0;
    std::int32_t point = 0;
    std::array<std::int32_t, 2> coordinates{};
    bool used = false;
};

// A level lamp: its scene point, strength, colour and a word not read here.
struct LevelLamp {
    std::uint32_t point = 0, strength = 0, colour = 0, fourth = 0;
};

// A car's snapshot as object lighting reads it.
struct LampCar {
    std::array<std::int32_t, 3> position{};
    x87::Matrix4 inverse_matrix;
    std::uint32_t lights_on = 0;
    std::uint32_t headlight_strength = 0;  // the car parts record's word at byte 456
};

// The object drawing fields of the slot's plain-slot copy. The polygon's vertex count, textures,
// layer switches and colour are the polygon work's.
struct ObjectFields {
    std::uint32_t object_number = 0;
    std::uint32_t first_face = 0, face_count = 0;
    std::uint8_t motion_kind = 0;
    std::uint8_t fading = 0;
    std::uint32_t fade_alpha = opaque_light, fade_alpha_copy = opaque_light;
    std::uint32_t face_index = 0, face_light = opaque_light;
    std::int32_t sort_key = 0;
    std::uint32_t sort_extra = 0;
    std::uint8_t face_switch = 0, face_switch_value = 0;
    std::uint32_t face_part = 0;
    std::uint32_t draw_pass = 0;  // 0 none, 3 faded, 4 plain
    std::uint32_t texture_base = 0;
    std::uint32_t object_class = 0;  // 1 car parts; 4: no lighting and no shine
    std::uint32_t shine = 0;
    std::uint8_t face_shines = 0, shine_drawn = 0, damaged_face = 0;
    std::uint32_t damage_shade = 0, damage_part = 0;
    // Car parts.
    std::uint32_t parts_shown = 0, parts_allowed = 0;
    std::uint8_t all_parts_allowed = 0;
    std::uint32_t lamp_part = 0xFFFFFFFF;
    std::array<std::uint32_t, 2> part_pair_a{0xFFFFFFFF, 0xFFFFFFFF}, part_pair_b{0xFFFFFFFF, 0xFFFFFFFF};
    std::uint32_t part_pair_choice = 0;
    // Light.
    std::uint32_t base_light = 0;
    std::array<float, 3> vertex_position{};
    std::uint8_t light_word = 0;
    std::uint32_t light_strength = 0;
    std::array<std::int32_t, 3> object_position{}, light_position{};
    std::uint8_t skip_own_car = 0;
    std::uint32_t car_place = 0;  // the car place record: the pointer place of the car being drawn
    std::uint32_t own_car = 0;
    std::uint32_t lamp_light = 0, object_light = 0;
    std::array<std::int32_t, 3> car_relative{};
    std::uint32_t last_lamp_colour = 0;
    // Motion and fade.
    std::uint32_t moving_stride = 0;
    float moving_blend = 0.0f;
    std::uint32_t object_record = 0;
    std::uint8_t centre_shown = 0;
    std::uint32_t centre_point = 0;
    std::int32_t centre_x = 0, centre_depth = 0;
    std::uint32_t swap_kind = 0, fade_distance = 0;
    x87::Matrix4 matrix;
    // Described objects: the drawing mode (0 plain, 1 or 2 described), the drawing flag, turns,
    // spin steps, the race variant the object belongs to (0 any), the light byte and angles.
    std::uint32_t object_mode = 0;
    std::uint8_t drawing_object = 0;
    std::array<std::uint32_t, 3> object_turns{}, object_spin{};
    std::uint32_t object_variant = 0;
    std::uint32_t light_byte = 0;
    std::array<std::int32_t, 2> light_angles{};
    // Vertex light.
    std::uint32_t light_index = 0, light_index_low = 0, light_index_high = 255;
    std::uint32_t light_add = 0, vertex_colour = 0;
    std::array<float, 3> vertex_normal{};
    // The light direction that normal shading takes the vertex normal against.
    std::array<float, 3> light_vector{0.0f, 0.0f, 1.0f};
    // The vertex being lit for shine: its light word and negated point number, and the result.
    std::uint32_t shine_light_word = 0;
    std::int32_t shine_point = 0;
    std::array<std::int32_t, 2> shine_uv{};
    bool shine_cache_on = false;
    std::array<ShineCacheEntry, 1024> shine_cache{};
};

struct ObjectDraw;

// The view scene's drawing steps that object drawing calls. Each may be left empty where the
// caller has nothing for it: no emission draws nothing, no wake counts show no wake faces,
// no intensity gives 0, no reflection step gives the vertex's sphere map.
struct ObjectSteps {
    std::function<Status(ObjectDraw&)> emit;
    std::function<void(bool on)> set_depth_writes;
    // Wake count `counter` (1..6) of the car at the car place record's place; its refusal ends
    // the object.
    std::function<Result<std::int32_t>(std::uint32_t counter)> wake_count;
    // The signed intensity of the vertex normal (the fields' vertex_normal) against the light.
    std::function<std::int32_t(const ObjectDraw&)> normal_intensity;
    // The vertex's shine coordinates in place of its sphere map (`vertex_reflection`).
    std::function<Result<std::array<std::int32_t, 2>>(ObjectDraw&)> reflection;
    // Projects a course point into its record (the record's point number among what it writes).
    course::ProjectPoint project_course_point;
    // Builds the described object's matrix from its turns, spin and position.
    std::function<Status(ObjectDraw&)> place_described_object;
    // Blocks until this drawing slot's turn to step a shared random word (at once on the game
    // thread), so that every slot draws its numbers in the serial order of the slots.
    std::function<void()> wait_for_turn;
};

// The tables of the view's scene that object drawing reads.
struct ObjectScene {
    const ObjectTables& objects;
    std::span<const std::uint32_t> kinds;  // 256 object kinds
    std::uint32_t object_point_count = 0;  // the word after the kinds
    std::uint32_t course_point_count = 0;  // the course's fixed points
    std::span<const std::uint32_t> face_addresses;  // 0xC000 words: 1-based addresses, 0 none
    const SharedTable& faces;
    const SharedTable& object_points;
    std::uint32_t points_base = 0;  // the 1-based address of the objects' points
    std::span<const std::uint8_t> kind_records;  // rows of 128 bytes from its byte 0x4000
    const std::array<float, 256>& count_factors;
    std::span<const std::uint32_t> light_table;  // 1,024 packed colours; 768.. the headlights'
    std::span<const std::uint8_t> fog_levels{};    // the view's fog table
    std::uint32_t fog_length = 0;
    std::uint8_t points_flag = 1;  // 0: the point tables hold no records
    std::uint8_t wide = 0;         // the display record's wide flag
    std::uint32_t display_word = 0;
    std::uint32_t shine_switch = 0;  // the race settings' reflections word
    std::uint32_t light_switch = 0;  // the view work block's
    std::array<std::array<std::uint32_t, 3>, 2> dark_lit{};  // dark and lit colour: high, middle, low channels
    float view_minimum = 0.0f;     // the physics constants' float at byte 116
    float screen_x_limit = 0.0f, screen_y_limit = 0.0f;
    std::uint8_t race_objects = 0;  // objects 80..239 are the cars'
    std::array<std::uint32_t, 32> part_switches{};
    std::uint32_t show_lamp_part = 0;
    std::span<const std::uint32_t, 64> face_switches;
    // The car model records' words (model, byte offset).
    std::function<Result<std::uint32_t>(std::uint32_t model, std::uint32_t offset)> model_word{};
    // The cars whose headlights may light objects, and the views that choose among them.
    std::uint32_t car_count = 1;
    std::optional<std::uint32_t> single_car{};  // the drawing names one car
    std::uint32_t replay_player_mask = 0;     // a network replay's players
    std::uint32_t player_count = 1;
    std::uint32_t view_kind = 0, view_mode = 0, view_number = 0;
    std::array<std::uint32_t, 4> view_cars{};
    bool snapshots_covered = false;  // the first snapshot's view_covered is 2
    std::span<const LampCar> car_snapshots{};
    float headlight_reach = 1.0f / 65536.0f;
    // The level's lamps and the course: lamp points, and the moving objects' states in the faces.
    std::span<const LevelLamp> lamps{};
    std::uint32_t lamp_count = 0;
    CourseTables* course = nullptr;
    std::uint32_t frame_time = 0;
    std::uint32_t* random_word = nullptr;  // the scene's shared random word
    // The course is only read: a moving object, whose drawing steps its state in the faces, is
    // refused (a drawing that is thrown away must leave the course as the view finds it).
    bool course_read_only = false;
    // What selects race objects: the race variant, the quiet word, the view work block's lamp
    // switch and light settings, the special places' car handles and the cars' models (none:
    // the car has no block).
    std::uint32_t race_variant = 0;
    std::uint32_t quiet_word = 0;
    std::uint32_t lamp_switch = 0;
    std::array<std::int32_t, 2> view_light_angles{};
    std::uint32_t view_light_index = 0, view_light_strength = 0;
    std::uint32_t car_shine_level = 0;  // the cars' shine when seen near
    std::array<std::uint32_t, 2> special_places{};
    std::array<std::optional<std::uint32_t>, 8> car_models{};
    // Projection of course points into their records.
    ProjectionTables* projection = nullptr;
    race::PlainSlot* plain_slot = nullptr;
    ViewScratch* scratch = nullptr;
    // The scene's square-root tables (mantissa entries, then exponent entries) and its
    // reflection settings, which the sphere map of a shiny face's vertices reads.
    std::span<const float, 512> root_tables = square_root_tables();
    ReflectionSettings reflection{};
};

// A drawing slot's work on one object.
struct ObjectDraw {
    ObjectScene& scene;
    ObjectFields& fields;
    PointTable& points;
    PolygonWork& work;
    const ClipView& view;
    ObjectSteps steps;
};

// The car model an object kind shows, if any.
std::optional<std::uint32_t> car_model_of_kind(std::uint32_t kind);

// Sorts entries low..high (inclusive) by their sort key, largest first; not stable.
Status sort_faces(std::span<FaceEntry> entries, std::uint32_t low, std::uint32_t high);

// Runs stage 0..6 of the object's drawing; the first refusal ends the object.
Status draw_object_face(ObjectDraw& draw, std::vector<FaceEntry>& faces, std::uint32_t stage);
Status add_point_lights(ObjectDraw& draw);
Status start_object(ObjectDraw& draw);
Status fade_object(ObjectDraw& draw);
Status rotate_object_points(ObjectDraw& draw);
Status list_object_face(ObjectDraw& draw, std::vector<FaceEntry>& faces);
Status sort_object_faces(std::vector<FaceEntry>& faces);
Status draw_listed_faces(ObjectDraw& draw, const std::vector<FaceEntry>& faces);

// The polygon of vertex slots 0 .. vertex_count - 1: resolved, clipped and emitted whole or as
// a fan of triangles. Mode 1 and 2 switch depth writes off and on.
enum class PolygonMode : std::uint8_t { draw = 0, depth_writes_off = 1, depth_writes_on = 2 };
Status draw_object_polygon(ObjectDraw& draw, PolygonMode mode);

// The point record of a point number (object points negated), projecting a course point whose
// record holds another.
Result<std::uint32_t> point_record(ObjectDraw& draw, std::int32_t point);

// The colour of a vertex of light index a.
Result<std::uint32_t> vertex_light(ObjectDraw& draw, std::uint32_t a);

// The length estimate of a vector of 8.8 values from the magnitudes of their integer parts:
// 242 max + 96 mid + 75 min, with the last two terms beside it.
struct DistanceEstimate {
    std::uint32_t estimate = 0, mid = 0, min = 0;
};
DistanceEstimate distance_estimate(const std::array<std::int32_t, 3>& v);

// The light table entry of the normal of light index a: light_index plus the normal's
// intensity, kept within light_index_low .. light_index_high.
Result<std::uint32_t> shade_from_normal(ObjectDraw& draw, std::uint32_t a);

// The fog value of point record r (255: no fog).
Result<std::uint32_t> record_fog(ObjectDraw& draw, std::uint32_t r);

// The two shine texture coordinates of the vertex named by the fields' shine keys, from its
// rotated normal and point (the steps' choice when they give none).
Result<std::array<std::int32_t, 2>> vertex_reflection(ObjectDraw& draw);

// The shine coordinates of the vertex named by the fields' shine keys, through the cache.
Status vertex_shine(ObjectDraw& draw);

}  // namespace zelk::scene
