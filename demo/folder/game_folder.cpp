#include "zelk/demo/game_folder.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>

#include "audio/sample_table.hpp"
#include "gfx/textures/upload_texture_picture.hpp"
#include "menu_state/backdrops.hpp"
#include "menu_state/picture_texts.hpp"
#include "race/best_line/best_line.hpp"
#include "race/level/loadlevel_init.hpp"
#include "records/stages_store.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/list_object_textures.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/strings/lexicon.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/demo/car_pictures.hpp"
#include "zelk/demo/effects_pictures.hpp"
#include "zelk/demo/glyph_sheets.hpp"
#include "zelk/demo/hud_pictures.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/demo/stage_pictures.hpp"
#include "zelk/demo/trackside_pictures.hpp"
#include "zelk/demo/files/course_file.hpp"
#include "zelk/demo/demo_keyboard.hpp"
#include "zelk/demo/demo_words.hpp"
#include "zelk/demo/welcome_words.hpp"
#include "zelk/demo/files/language_files.hpp"
#include "zelk/demo/loose_stage.hpp"
#include "zelk/demo/files/marks_files.hpp"
#include "zelk/demo/files/object_file.hpp"
#include "zelk/demo/files/packer.hpp"
#include "zelk/demo/files/packed_map.hpp"
#include "zelk/demo/panel_sheet.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/demo/menu_models.hpp"
#include "zelk/demo/trackside.hpp"
#include "zelk/demo/files/wav_files.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t track = demo_courses.front().course;
constexpr std::int32_t car_model = 0;
constexpr std::size_t loop_points = 16;
constexpr std::int32_t metre = 0x10000;
constexpr std::int32_t loop_radius = demo_loop_radius_metres * metre;
constexpr std::int32_t road_half_width = 4 * metre;
// The objects every stage loads whatever its preferences say, and the one the preferences place in
// slot 1: the sky, drawn around the view.
constexpr std::uint32_t fixed_objects[] = {207, 121, 204, 205, 200, 201, 202, 203};
// The objects' kind records (files/a/objsinfo): 128 bytes an object, its material's contact class
// at byte 28.
constexpr std::size_t kind_record_size = 128, material_class_at = 28;
constexpr std::size_t car_kind_count = 200;  // kinds 400 to 599
constexpr std::uint32_t sky_object = 1;
// The course's own textures (the first entries of the preferences' first picture list): the road's
// and the sky's; and the plates every stage sets whatever its course.
constexpr std::uint32_t course_texture = 100;
constexpr std::uint32_t sky_texture = 110;  // apart from the road's: picture n + 1 is picture n's mask
// The road's texture number in the faces. The preferences' kind table names its texture info
// record: the course texture's number times 16 (its first sixteenth), the record of the info files.
constexpr std::uint8_t road_texture = 1;
constexpr std::uint32_t road_info_record = course_texture << 4;
constexpr std::size_t info_record_size = 128;
// The grass verge's record: the one after the loose stage's stretches', on the course texture too.
constexpr std::uint32_t verge_info_record = road_info_record + 1 + static_cast<std::uint32_t>(loose_stretches.size());
// The sky's half side before the sky's scale of 16 (140 m drawn): its walls stand past the far side
// of the loop, as the sky writes the depth its faces lie at, and its corners within the view's reach.
constexpr std::int32_t sky_half = 35 * 0x10000 / 4;
// How far the views see, in 32 m cells: across the loop and to the sky's corners.
constexpr std::uint32_t view_reach = 8;
constexpr std::uint32_t fixed_plates[] = {1800, 1802, 1798, 1960, 1790, 1791, 1850, 1852, 1999, 1792, 900, 1826,
                                          1818, 1804, 1806, 1808, 1810, 1812, 1814, 1822, 1824, 1820};

// The side of every plate.
constexpr std::uint16_t plate_side = 256;
constexpr std::string_view language_folder = "files/english/";
// The car's plates fill the card's 256 x 256 textures (as the course's do): each model's body in its
// two paint colours (demo/car_pictures.hpp).
constexpr std::uint16_t car_plate_side = demo::car_plate_side;
constexpr std::array<std::array<std::uint8_t, 3>, 2> car_paint{{{240, 200, 40}, {30, 30, 120}}};
// The paints of the other car models the car screens offer (the project's choice, one pair a
// model in turn): each model's plates in its own two colours.
constexpr std::array<std::array<std::array<std::uint8_t, 3>, 2>, 6> other_car_paints{{
    {{{200, 30, 30}, {240, 240, 240}}},
    {{{30, 110, 200}, {250, 250, 250}}},
    {{{40, 150, 60}, {240, 220, 60}}},
    {{{240, 240, 240}, {200, 40, 40}}},
    {{{250, 130, 20}, {20, 20, 20}}},
    {{{120, 60, 170}, {230, 230, 230}}},
}};
// The car screens' second car (the figures car, the last model) in a pair of its own, teal and
// orange: its figures page prints white, light blue and yellow texts beside it, which no colour of
// the pair comes near.
constexpr std::int32_t figures_car_model = 33;
constexpr std::array<std::array<std::uint8_t, 3>, 2> figures_paint{{{20, 170, 150}, {230, 90, 20}}};
// The shine texture (texture slot 135, the last entry the preferences' third picture list gives a
// slot): quarters of two colours no other picture of the stage holds, so that a shiny face shows
// where its sphere map reaches. The car's body faces shine at full strength while the options'
// reflections switch is on.
constexpr std::uint32_t shine_texture = 130;
constexpr std::array<std::array<std::uint8_t, 3>, 2> shine_colours{{{250, 20, 20}, {20, 250, 20}}};
constexpr std::uint32_t car_shine_level = 255;
constexpr std::uint8_t car_face_shine = 255;
// The demo car's wake faces: a fin over its roof, on switch 28 (a wake face) with value 1, so that
// it is drawn once the car's first wake count reaches 10 and hidden below.
constexpr std::uint8_t wake_face_switch = 28, wake_face_count = 1;
// The objects step lifts a car's collision points by 5 m (y is up) after the object reader has
// lowered them by its y offset, so the car's first object holds its wheels that far below the car's
// place: read and lifted, the wheels (the four lowest points) lie at the place. The probes' height
// is the fifth lowest point's, a corner of the floor; the start stands the car lower the higher that
// lies over the wheels, so the floor lies just over them and the car's middle stays above the road.
constexpr std::int32_t wheel_height = -5 * metre + scene::object_y_offset;
constexpr std::int32_t floor_over_wheels = metre / 100;

using Bytes = std::vector<std::uint8_t>;

Bytes text_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

void put_u32(Bytes& out, std::size_t at, std::uint32_t value) {
    std::memcpy(out.data() + at, &value, 4);
}

// A game path as a path below the folder: '\\' to '/', "%" to the language's folder, lower case.
std::string folder_path(std::string_view game_path) {
    std::string path;
    for (char c : game_path) {
        if (c == '%') {
            path += language_folder.substr(std::string_view("files/").size());
            continue;
        }
        path += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return path;
}

}  // namespace

InfoRecordPlace road_info_place() {
    return {info_record_size * road_info_record, info_record_size};
}

InfoRecordPlace verge_info_place() {
    return {info_record_size * verge_info_record, info_record_size};
}

std::array<std::uint32_t, 2> marks_cell_place(std::size_t n) {
    constexpr std::size_t grid = 16, first_flare = 64, spark = 88;
    if (n >= first_flare && n < first_flare + demo::flare_cells.size())
        return {demo::flare_cells[n - first_flare].u, demo::flare_cells[n - first_flare].v};
    if (n == spark) return {demo::spark_cell.u, demo::spark_cell.v};
    return {static_cast<std::uint32_t>(n % grid) * 16, static_cast<std::uint32_t>(n / grid) * 16};
}

namespace {

// The stage's marks along its line, as the race reads them: the split list holds every checkpoint
// face after the start face, in order. The cars' grid stands just behind the first (the start
// line, crossed as the race starts); a car finishes on crossing the one before the list's last;
// the last (a stop board past the finish) only closes the stage bar. Between the start line and
// the finish: three splits. Each is the index of its road point; pace notes stand at every fourth
// road point of the first sixteen.
//
// The line has a point at each road point and, in the road's quad after the start line,
// `close_points` more between them, evenly spaced: the arcade grid places its two computer cars
// 40 and 80 line points ahead of the player, so there they stand on the road a few metres up from
// the start line, before the finish. Past the close points a computer car's lead over the player,
// counted in line points, stays small, and the car keeps near its slowest pace. On the loop the
// quads past the close points each hold `between_points` more: a computer driver steers for a
// point two to five line points on, and 23 m apart round the bends those lay a quarter of the loop
// ahead, so the cars cut in over the road's inner edge. From a metre past the start line the line
// moves over towards the road's inner edge (`line_moved`, reached at the next road point), so that
// the computer cars keep to that side and a player straight on in the road's middle goes by them;
// by 2 m, so that a car on it keeps its wheels on the road where the inner edge's corners meet. It
// moves over gently, along the whole quad, so that it runs along the road everywhere: a car put
// back on the course faces along the line, and so along the road. (The grid's two computer cars,
// a few metres up the road, stand a little inside its middle and draw away at the go.) The road
// itself, and so the ground the cars drive on, keeps its quads.
struct LineMarks {
    std::size_t start_line;
    std::array<std::size_t, 3> splits;
    std::size_t finish_line, stop_board;
    std::size_t close_points = 0;
    std::size_t between_points = 0;  // between each two road points past the close points

    bool checkpoint_face(std::size_t k) const {
        return k == start_line || std::ranges::find(splits, k) != splits.end() || k == finish_line || k == stop_board;
    }
    // The line point of road point k.
    constexpr std::size_t line_point(std::size_t k) const {
        return k <= start_line ? k : start_line + close_points + 1 + (k - start_line - 1) * (between_points + 1);
    }
};
// The sprint's, on its sixteen road points 25 m apart in a straight line; the loop's the same with
// line points between its road points round the bends.
constexpr LineMarks demo_marks{demo_start_line_point, {6, 8, 10}, 12, 14, demo_close_line_points};
constexpr LineMarks loop_marks{demo_start_line_point, {6, 8, 10}, 12, 14, demo_close_line_points,
                               demo_loop_between_line_points};
static_assert(demo_marks.line_point(demo_marks.finish_line) == demo_finish_line_point);
static_assert(loop_marks.line_point(15) == demo_loop_line_point(15));
constexpr std::size_t start_line = demo_marks.start_line;
// Where the line moves over to the road's inner side: from its eighth close point (the close points
// lie about an eighth of a metre apart), by 2 m over the rest of the quad, to the next road point
// (some 5 degrees off the road's way).
constexpr std::int32_t line_moved = 2 * metre;
constexpr std::size_t line_move_from = start_line + 8, line_move_over = demo_close_line_points + 1 - 8;
constexpr std::size_t noted_faces = 16;

}  // namespace

TracksideCamera demo_trackside_camera() {
    const double turn = 2.0 * 3.14159265358979 * static_cast<double>(start_line) / loop_points;
    const std::int32_t radius = loop_radius + 3 * road_half_width;
    return {race::best_line::camera_tag_1, static_cast<std::int32_t>(std::lround(radius * std::cos(turn))),
            static_cast<std::int32_t>(std::lround(radius * std::sin(turn)))};
}

// The loop: line points on a circle, each with an inner and an outer road point, a quad of road
// between one and the next, kept in the records of the cells they lie in; the start line, three
// splits, the finish and the stop board on its line; pace-note bytes on every fourth line face,
// each note a call of its own.
RoadsideObject demo_roadside_object() {
    // At the second split (line point 8, half a turn round the loop) the road's outer edge lies
    // on the x axis.
    RoadsideObject object;
    object.x = -(loop_radius + road_half_width + metre / 2);
    object.z = 0;
    object.half_side = 7 * metre;
    return object;
}

namespace {

// The road at each road point: the middle of the road and its inner and outer edges.
struct RoadPoint {
    std::array<std::int32_t, 2> middle, inner, outer;
};

// A place on the course (x, z) on the stage map, in map texels, x to the right and z up the map,
// about the grid's middle, at `scale` times the map step's scale (96 map texels a kilometre).
// Every line point is a map anchor at its place (in quarter texels), so the best line's map places
// run through the road as the map draws it.
constexpr double map_texels_a_metre = 96.0 / 1000.0, map_middle = 64 * 16;
// The scale of a closed road's map (the project's choice): the demo's loop is a few hundred metres
// round, at the step's own scale a ring of a few pixels in the HUD's map disc, read as the car's
// marker, not as the road; at four times it is as wide as the disc. (Between two line points a
// car then moves on the map at the step's scale and takes up its line point's place at the next.)
// A straight road reads as one at any scale and keeps the step's, its cars on each other's maps.
constexpr double loop_map_scale = 4;
double map_scale(bool closed) {
    return closed ? loop_map_scale : 1.0;
}
std::array<double, 2> map_place(const std::array<std::int32_t, 2>& at, double scale) {
    const double texels = map_texels_a_metre * scale / double{metre};
    return {map_middle + at[0] * texels, map_middle - at[1] * texels};
}
std::array<std::uint16_t, 2> map_anchor(const std::array<std::int32_t, 2>& at, double scale) {
    const auto [x, y] = map_place(at, scale);
    return {static_cast<std::uint16_t>(std::lround(4 * x)), static_cast<std::uint16_t>(std::lround(4 * y))};
}
// The map's colours (0xRRGGBB, the project's choice): the road light on the land's two greens.
constexpr std::uint32_t map_road_colour = 0xF0E6C8, map_verge_colour = 0x8C7A5A;
constexpr std::array<std::uint32_t, 2> map_land_colours{0x2E5A2A, 0x346232};

std::vector<RoadPoint> loop_road() {
    std::vector<RoadPoint> road;
    for (std::size_t k = 0; k < loop_points; ++k) {
        const double turn = 2.0 * 3.14159265358979 * static_cast<double>(k) / loop_points;
        const auto at = [&](std::int32_t radius) {
            return std::array<std::int32_t, 2>{static_cast<std::int32_t>(std::lround(radius * std::cos(turn))),
                                               static_cast<std::int32_t>(std::lround(radius * std::sin(turn)))};
        };
        road.push_back({at(loop_radius), at(loop_radius - road_half_width), at(loop_radius + road_half_width)});
    }
    return road;
}

// The sprint: as many line points as the loop's, 25 m apart along x, the start line (point 4) at
// x = -50 m and the finish (point 12) 200 m on.
constexpr std::int32_t sprint_step = sprint_step_metres * metre;
constexpr std::int32_t sprint_first_x = sprint_first_metre * metre;
constexpr std::int32_t sprint_start_x = sprint_first_x + static_cast<std::int32_t>(start_line) * sprint_step;
// The sprints' camera stands beside the start line.
constexpr TracksideCamera sprint_camera{race::best_line::camera_tag_1, sprint_start_x, 3 * road_half_width};

// A straight road along x through line points at these places.
std::vector<RoadPoint> straight_road(const std::vector<std::int32_t>& xs) {
    std::vector<RoadPoint> road;
    // The edges lie as the loop's do at its first point turned to run along x: the outer on the
    // right of the way the road runs.
    for (const std::int32_t x : xs) road.push_back({{x, 0}, {x, road_half_width}, {x, -road_half_width}});
    return road;
}

std::vector<RoadPoint> sprint_road() {
    std::vector<std::int32_t> xs;
    for (std::size_t k = 0; k < loop_points; ++k) xs.push_back(sprint_first_x + static_cast<std::int32_t>(k) * sprint_step);
    return straight_road(xs);
}

// The sound spot's place: as far outside the road's outer edge as the edge lies from the middle.
std::array<std::int32_t, 2> demo_sound_spot_place(const RoadPoint& point) {
    return {2 * point.outer[0] - point.middle[0], 2 * point.outer[1] - point.middle[1]};
}

// The quad of the road (from line point k to k + 1) whose middle lies nearest the place.
std::size_t nearest_quad(const std::vector<RoadPoint>& road, std::size_t quads, std::int32_t x, std::int32_t z) {
    std::size_t best = 0;
    double best_distance = -1;
    for (std::size_t k = 0; k < quads; ++k) {
        const RoadPoint &a = road[k], &b = road[(k + 1) % road.size()];
        const double dx = (a.middle[0] / 2.0 + b.middle[0] / 2.0) - x, dz = (a.middle[1] / 2.0 + b.middle[1] / 2.0) - z;
        if (best_distance < 0 || dx * dx + dz * dz < best_distance) best = k, best_distance = dx * dx + dz * dz;
    }
    return best;
}

// How finely a course cuts its road's quads and the grass bands beside them: each into `along`
// faces from one road point to the next and `across` from edge to edge, every face still of the
// whole texture. The demo's courses keep each quad whole but the dense loop's (dense_loop_cuts).
struct FaceCuts {
    std::uint32_t along = 1, across = 1;
};
constexpr FaceCuts whole_faces{}, dense_loop_cuts{dense_cuts_along, dense_cuts_across};
using GroundPlace = std::array<std::int32_t, 2>;

// A ground face of the texture over four corners (from point k near, k + 1 near, k far, k + 1 far)
// at their places, cut into faces as `cuts` says, the corners between new points; the first
// face's number. A whole face takes the corners themselves.
std::uint32_t add_cut_faces(CourseFileBuilder& course, std::uint8_t texture, const std::array<std::uint32_t, 4>& corners,
                            const std::array<GroundPlace, 4>& at, const FaceCuts& cuts) {
    const std::uint32_t along = std::max(cuts.along, 1u), across = std::max(cuts.across, 1u);
    // The point at (i / along, j / across) of the quad: its own corner where there is one.
    std::vector<std::uint32_t> grid;
    for (std::uint32_t j = 0; j <= across; ++j)
        for (std::uint32_t i = 0; i <= along; ++i) {
            const bool end_i = i == 0 || i == along, end_j = j == 0 || j == across;
            if (end_i && end_j) {
                grid.push_back(corners[(i == 0 ? 0 : 1) + (j == 0 ? 0 : 2)]);
                continue;
            }
            const double u = static_cast<double>(i) / along, v = static_cast<double>(j) / across;
            std::array<std::int32_t, 2> p{};
            for (std::size_t c = 0; c < 2; ++c)
                p[c] = static_cast<std::int32_t>(std::lround((1 - u) * (1 - v) * at[0][c] + u * (1 - v) * at[1][c] +
                                                             (1 - u) * v * at[2][c] + u * v * at[3][c]));
            grid.push_back(course.add_point(p[0], 0, p[1]));
        }
    const auto point = [&](std::uint32_t i, std::uint32_t j) { return grid[j * (along + 1) + i]; };
    std::uint32_t first = 0;
    for (std::uint32_t j = 0; j < across; ++j)
        for (std::uint32_t i = 0; i < along; ++i) {
            CourseFace face = CourseFace::polygon(0);
            face.set_u8(1, texture);
            const std::uint32_t face_corners[] = {point(i, j), point(i + 1, j), point(i, j + 1), point(i + 1, j + 1)};
            for (std::size_t c = 0; c < 4; ++c)
                face.set_u32(4 + 4 * c, face_corners[c]).set_u8(20 + c, 200).set_u8(34 + c, 255);
            const std::uint32_t n = course.add_face(face);
            if (i == 0 && j == 0) first = n;
        }
    return first;
}

// The course of the road's points: a quad of road from each point to the next (round to the
// first again on a closed road), kept in the records of the cells they lie in; the start line,
// three splits, the finish and the stop board on its line; pace-note bytes on every fourth line
// face, each note a call of its own; the trackside camera; the trackside objects' marks, each in
// the run of the quad nearest it.
std::vector<std::uint8_t> course_bytes(const std::vector<RoadPoint>& road, bool closed, const RoadsideObject* object,
                                       const TracksideCamera& camera, std::span<const TracksideMark> trackside,
                                       std::span<const std::uint8_t> quad_textures = {},
                                       std::uint8_t line_tag = race::best_line::forward_tag,
                                       const LineMarks& marks = demo_marks, const FaceCuts& cuts = whole_faces) {
    CourseFileBuilder course;
    std::vector<LinePoint> line;
    std::vector<std::array<std::uint32_t, 2>> edges;
    std::vector<std::array<std::int32_t, 2>> middles;  // of the road at each road point
    const auto add_line_point = [&](const RoadPoint& from, const RoadPoint& to, double along, bool checkpoint) {
        const auto lerp = [along](std::int32_t a, std::int32_t b) { return a + along * (b - a); };
        const double middle_x = lerp(from.middle[0], to.middle[0]), middle_z = lerp(from.middle[1], to.middle[1]);
        const double inner_x = lerp(from.inner[0], to.inner[0]), inner_z = lerp(from.inner[1], to.inner[1]);
        // Moved over towards the inner edge past the close points' first metre.
        const std::size_t j = line.size();
        const double moved = marks.close_points == 0 || j < line_move_from
                                 ? 0.0
                                 : double{line_moved} * static_cast<double>(std::min(j - line_move_from, line_move_over)) /
                                       static_cast<double>(line_move_over) / road_half_width;
        const std::array<std::int32_t, 2> at{
            static_cast<std::int32_t>(std::lround(middle_x + moved * (inner_x - middle_x))),
            static_cast<std::int32_t>(std::lround(middle_z + moved * (inner_z - middle_z)))};
        const auto [map_u, map_v] = map_anchor(at, map_scale(closed));
        line.push_back({at[0], at[1], checkpoint, map_u, map_v, 0});
    };
    for (std::size_t k = 0; k < road.size(); ++k) {
        const RoadPoint& point = road[k];
        add_line_point(point, point, 0.0, marks.checkpoint_face(k));
        const std::size_t extra = k == marks.start_line ? marks.close_points
                                  : k > marks.start_line && k + 1 < road.size() ? marks.between_points
                                                                               : 0;
        for (std::size_t c = 1; c <= extra; ++c)
            add_line_point(point, road[(k + 1) % road.size()], static_cast<double>(c) / static_cast<double>(extra + 1),
                           false);
        middles.push_back(point.middle);
        edges.push_back({course.add_point(point.inner[0], 0, point.inner[1]),
                         course.add_point(point.outer[0], 0, point.outer[1])});
    }
    // The grass beside the road: from each edge outwards, the corners of its bands at each road
    // point (nearer the loop's middle first, as the road's edges are).
    const auto beyond_place = [](const std::array<std::int32_t, 2>& edge, const std::array<std::int32_t, 2>& middle,
                                 double metres) {
        const double share = metres * metre / road_half_width;
        return std::array<std::int32_t, 2>{static_cast<std::int32_t>(std::lround(edge[0] + share * (edge[0] - middle[0]))),
                                           static_cast<std::int32_t>(std::lround(edge[1] + share * (edge[1] - middle[1])))};
    };
    const auto beyond = [&](const std::array<std::int32_t, 2>& edge, const std::array<std::int32_t, 2>& middle,
                            double metres) {
        const std::array<std::int32_t, 2> at = beyond_place(edge, middle, metres);
        return course.add_point(at[0], 0, at[1]);
    };
    std::vector<std::vector<std::array<std::uint32_t, 2>>> bands;  // [road point][band]
    std::vector<std::vector<std::array<GroundPlace, 2>>> band_places;   // the same corners' places
    for (const RoadPoint& point : road) {
        std::vector<std::array<std::uint32_t, 2>> at;
        std::vector<std::array<GroundPlace, 2>> places;
        const auto band = [&](const std::array<std::int32_t, 2>& edge, double near, double far) {
            at.push_back({beyond(edge, point.middle, near), beyond(edge, point.middle, far)});
            places.push_back({beyond_place(edge, point.middle, near), beyond_place(edge, point.middle, far)});
        };
        for (std::size_t b = 0; b + 1 < outer_verge_edges.size(); ++b)
            band(point.outer, outer_verge_edges[b], outer_verge_edges[b + 1]);
        for (std::size_t b = 0; b + 1 < inner_verge_edges.size(); ++b)
            band(point.inner, inner_verge_edges[b + 1], inner_verge_edges[b]);
        bands.push_back(std::move(at));
        band_places.push_back(std::move(places));
    }
    // Each quad is kept in the record of the 32 m cell that holds its middle: the ground under a
    // place is looked for in the records of its own cell and the eight round it, so every quad
    // (shorter than a cell) is found from every place on it. Going along the road the quads of
    // one cell follow each other: one run of faces a record.
    struct Run {
        std::array<std::int32_t, 2> middle;
        std::uint32_t first, last;
    };
    std::vector<Run> runs;
    const auto cell_of = [](const std::array<std::int32_t, 2>& p) {
        return std::pair{static_cast<std::uint32_t>(p[0]) >> 21, static_cast<std::uint32_t>(p[1]) >> 21};
    };
    const std::size_t quads = closed ? road.size() : road.size() - 1;
    const std::array<std::int32_t, 2> spot_at = demo_sound_spot_place(road[start_line]);
    std::vector<std::size_t> trackside_quads;
    for (const TracksideMark& mark : trackside) trackside_quads.push_back(nearest_quad(road, quads, mark.x, mark.z));
    for (std::size_t k = 0; k < quads; ++k) {
        const auto& a = edges[k];
        const auto& b = edges[(k + 1) % middles.size()];
        const RoadPoint &from_point = road[k], &to_point = road[(k + 1) % road.size()];
        const std::uint32_t quad =
            add_cut_faces(course, quad_textures.empty() ? road_texture : quad_textures[k], {a[0], b[0], a[1], b[1]},
                          {from_point.inner, to_point.inner, from_point.outer, to_point.outer}, cuts);
        std::uint32_t face = static_cast<std::uint32_t>(course.face_total() - 1);
        // The grass beside the quad follows it in its run (the cell's one record): the bands reach
        // no farther from the quad's middle than the cells round its own.
        for (std::size_t band = 0; band < bands[k].size(); ++band) {
            const std::size_t next = (k + 1) % bands.size();
            const auto& from = bands[k][band];
            const auto& to = bands[next][band];
            const auto& from_at = band_places[k][band];
            const auto& to_at = band_places[next][band];
            add_cut_faces(course, verge_texture, {from[0], to[0], from[1], to[1]},
                          {from_at[0], to_at[0], from_at[1], to_at[1]}, cuts);
            face = static_cast<std::uint32_t>(course.face_total() - 1);
        }
        for (std::size_t m = 0; m < trackside.size(); ++m) {
            if (trackside_quads[m] != k) continue;
            const TracksideMark& mark = trackside[m];
            CourseFace placed = CourseFace::mark(trackside_kind(mark.kind).slot, course.add_point(mark.x, 0, mark.z));
            face = course.add_face(placed.set_u8(8, mark.heading).set_u8(24, 16));  // at its own size
        }
        const std::array<std::int32_t, 2> middle{(middles[k][0] + middles[(k + 1) % middles.size()][0]) / 2,
                                                 (middles[k][1] + middles[(k + 1) % middles.size()][1]) / 2};
        // The object's contact face follows the road's quad up to its line point, in its run.
        if (object && k + 1 == 8) {
            CourseFace contact = CourseFace::mark(object->kind, course.add_point(object->x, 0, object->z));
            face = course.add_face(contact.set_u8(24, 16));  // at its own size
        }
        // So does the sound spot, beside the start line.
        if (k + 1 == start_line) {
            face = course.add_face(CourseFace::mark(demo_sound_spot_kind, course.add_point(spot_at[0], 0, spot_at[1])));
        }
        if (!runs.empty() && cell_of(runs.back().middle) == cell_of(middle)) runs.back().last = face;
        else runs.push_back({middle, quad, face});
    }
    // Inside a closed road the grass goes on from its inner band to the loop's middle: a triangle
    // from the middle to each pair of the band's inner corners, kept in the record of the cell that
    // holds the triangle's middle (no road quad's middle lies in those cells: the band runs round
    // them). Going round, the triangles of one cell follow each other.
    if (closed && !bands.empty() && !bands.front().empty()) {
        std::array<std::int64_t, 2> sum{};
        for (const auto& m : middles) sum = {sum[0] + m[0], sum[1] + m[1]};
        const std::array<std::int32_t, 2> centre{static_cast<std::int32_t>(sum[0] / static_cast<std::int64_t>(middles.size())),
                                                 static_cast<std::int32_t>(sum[1] / static_cast<std::int64_t>(middles.size()))};
        const std::uint32_t middle_point = course.add_point(centre[0], 0, centre[1]);
        const std::size_t inmost = bands.front().size() - 1;  // the inner band comes last
        for (std::size_t k = 0; k < road.size(); ++k) {
            const std::size_t next = (k + 1) % road.size();
            const std::uint32_t from = bands[k][inmost][0], to = bands[next][inmost][0];
            const double reach = inner_verge_edges.back();
            const auto a = beyond_place(road[k].inner, road[k].middle, reach);
            const auto b = beyond_place(road[next].inner, road[next].middle, reach);
            const std::array<std::int32_t, 2> middle{static_cast<std::int32_t>((std::int64_t{a[0]} + b[0] + centre[0]) / 3),
                                                     static_cast<std::int32_t>((std::int64_t{a[1]} + b[1] + centre[1]) / 3)};
            CourseFace grass = CourseFace::polygon(0);
            grass.set_u8(1, verge_texture);
            const std::uint32_t corners[] = {middle_point, to, from, from};
            for (std::size_t c = 0; c < 4; ++c) grass.set_u32(4 + 4 * c, corners[c]).set_u8(20 + c, 200).set_u8(34 + c, 255);
            const std::uint32_t face = course.add_face(grass);
            if (!runs.empty() && runs.back().last + 1 == face && cell_of(runs.back().middle) == cell_of(middle))
                runs.back().last = face;
            else
                runs.push_back({middle, face, face});
        }
    }
    // The records in the order the level load keeps them, by cell.
    std::ranges::sort(runs, {}, [&](const Run& run) { return cell_of(run.middle); });
    for (const Run& run : runs) course.add_record_at(run.middle[0], run.middle[1], {0, run.first, run.last, 0, 0, 0, 0});
    const std::vector<std::uint32_t> faces = course.add_line(line, line_tag);
    for (std::size_t k = 2; k < std::min(road.size(), noted_faces); k += 4)
        course.face(faces[marks.line_point(k)]).set_u8(40, static_cast<std::uint8_t>(5 + k / 4)).set_u8(41, 100);
    course.add_camera(camera.tag, camera.x, camera.z);
    return course.bytes();
}

}  // namespace

namespace {

const std::vector<TracksideMark>& loop_objects() {
    static const std::vector<TracksideMark> marks = loop_trackside(loop_radius, road_half_width, loop_points);
    return marks;
}
const std::vector<TracksideMark>& sprint_objects() {
    static const std::vector<TracksideMark> marks = straight_trackside(
        sprint_first_x, sprint_first_x + static_cast<std::int32_t>(loop_points - 1) * sprint_step, road_half_width);
    return marks;
}

}  // namespace

std::vector<std::uint8_t> demo_course(std::uint8_t line_tag) {
    return course_bytes(loop_road(), true, nullptr, demo_trackside_camera(), loop_objects(), {}, line_tag, loop_marks);
}

std::vector<std::uint8_t> dense_course(std::uint8_t line_tag) {
    return course_bytes(loop_road(), true, nullptr, demo_trackside_camera(), loop_objects(), {}, line_tag, loop_marks,
                        dense_loop_cuts);
}

std::vector<std::uint8_t> demo_course(const RoadsideObject& object) {
    return course_bytes(loop_road(), true, &object, demo_trackside_camera(), loop_objects(), {},
                        race::best_line::forward_tag, loop_marks);
}

std::vector<std::uint8_t> sprint_course(std::span<const std::uint8_t> quad_textures, std::uint8_t line_tag) {
    return course_bytes(sprint_road(), false, nullptr, sprint_camera, sprint_objects(), quad_textures, line_tag);
}

std::vector<std::uint8_t> short_line_sprint_course() {
    LineMarks marks = demo_marks;
    marks.close_points = 0;
    return course_bytes(sprint_road(), false, nullptr, sprint_camera, sprint_objects(), {}, race::best_line::forward_tag,
                        marks);
}

std::uint8_t demo_line_tag(std::uint32_t course) {
    return race::course_runs_reversed(course) ? race::best_line::reverse_tag : race::best_line::forward_tag;
}

namespace {

// The preferences: the sky object in slot 1, the road's and the sky's textures first in the first
// picture list, the road's texture info record, the textures' tone unchanged, and colours of their
// own for the dark, the lit and the fog.
Bytes preferences() {
    namespace prefs = race::prefs;
    Bytes file(prefs::record_size, 0);
    put_u32(file, prefs::slot_kind_defaults + 4, sky_object);
    put_u32(file, prefs::picture_lists_a, course_texture);
    put_u32(file, prefs::picture_lists_a + 4, sky_texture);
    put_u32(file, prefs::picture_lists_a + 8, trackside_texture);
    for (const TracksideKind& kind : trackside_kinds) put_u32(file, prefs::slot_kind_defaults + 4 * std::size_t{kind.slot}, kind.object);
    put_u32(file, prefs::picture_lists_c + 4 * 7, shine_texture);
    put_u32(file, prefs::shine_scale, car_shine_level);
    put_u32(file, prefs::texture_kinds + 4 * road_texture, road_info_record);
    put_u32(file, prefs::texture_kinds + 4 * verge_texture, verge_info_record);
    put_u32(file, prefs::grid_reach, view_reach);
    // The textures' tone as they are drawn (brightness and saturation 256).
    put_u32(file, prefs::tone_brightness, 256);
    put_u32(file, prefs::tone_saturation, 256);
    // The race frame takes the reach of the draw-distance level (level 0 here) each frame.
    for (std::size_t level = 0; level < 5; ++level) put_u32(file, prefs::reach_by_level + 4 * level, view_reach);
    // A sun (a far fog word, which nothing else reads, lets the views place it) ahead of the
    // driven car and over the road, for the lens flare.
    put_u32(file, prefs::fog_far, 1);
    put_u32(file, prefs::sun_turn, demo_sun_turn);
    put_u32(file, prefs::sun_height, demo_sun_height);
    for (std::size_t c = 0; c < 3; ++c) {
        put_u32(file, prefs::dark_colour + 4 * c, 40);
        put_u32(file, prefs::lit_colour + 4 * c, 200);
        put_u32(file, prefs::fog_colour + 4 * c, 160);
    }
    return file;
}

// A block of the size: zeros in its first quarter, where the records the stage uses lie (the
// texture info record 0 of every texture but the road's, object record 1), and a repeating pattern
// after, in records nothing reads, so that a cut shows.
Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size, 0);
    for (std::size_t k = size / 4; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(seed + k % 7);
    return bytes;
}

// The marks' info: 256 cells of 128 bytes, each cell's first eight words its four texel corners
// (U0, V0, U1, V1, U2, V2, U3, V3 in 1/65536ths of the marks texture) and the rest of the cell
// zeros; each cell a square of 16 texels from its place (marks_cell_place), so that every cell the
// effects draw with (the sprites 51, 52, 62 and 63, the flare's 64 to 73, the mark slots' 80 to 87
// and the sparks' 88) has corners of its own.
//
// The ring's sprites (dust, spray, snow, smoke) stretch one way of their square by a factor the
// effects read from these records too: for ring cell c, word (4c mod 9) - 1 of cell record 4c / 9
// as the effects list a record's words (its corners U0, V0, U1, V1, U3, V3, U2, V2 in 1/256ths of
// a texel), or the record's height over its width when 4c mod 9 is 0. Where a particle cell of
// the demo (demo::particle_cells) reads a corner word, the word holds 1.0 (256): the sprites are
// squares of the size the emitters give them (the corner, a texel place, would stretch a sprite
// up to 240 times over, a wall across the view). Nothing draws with those records' corners.
void put_cell_factors(Bytes& info, std::size_t cell_bytes) {
    constexpr std::size_t listed_corner[8] = {0, 1, 2, 3, 6, 7, 4, 5};
    constexpr std::uint16_t one = 256;
    for (const demo::ParticleCell& cell : demo::particle_cells) {
        const std::size_t n = 4u * cell.cell, record = n / 9, word = n % 9;
        if (word == 0) continue;  // the record's height over its width: 1, a square
        const std::size_t at = record * cell_bytes + 2 * listed_corner[word - 1];
        info[at] = static_cast<std::uint8_t>(one & 0xFF);
        info[at + 1] = static_cast<std::uint8_t>(one >> 8);
    }
}

Bytes marks_info() {
    constexpr std::size_t cell_bytes = 128;
    constexpr std::uint32_t texel = 0x10000 / plate_side, side = demo::effect_cell_side * texel;
    Bytes info(marks_cells * cell_bytes, 0);
    for (std::size_t n = 0; n < marks_cells; ++n) {
        const auto [u, v] = marks_cell_place(n);
        // Corners 0 to 3 are the square's top left, top right, bottom left and bottom right: the
        // effects go round it by corners 0, 1, 3, 2 (the lens flare's and the sparks' squares) or
        // 3, 2, 0, 1 (the mark slots'), and take its height from corners 0 and 2.
        const std::uint32_t x = u * texel, y = v * texel;
        const std::uint32_t corners[] = {x, y, x + side - 1, y, x, y + side - 1, x + side - 1, y + side - 1};
        for (std::size_t k = 0; k < 8; ++k) {
            info[n * cell_bytes + 2 * k] = static_cast<std::uint8_t>(corners[k] & 0xFF);
            info[n * cell_bytes + 2 * k + 1] = static_cast<std::uint8_t>(corners[k] >> 8);
        }
    }
    put_cell_factors(info, cell_bytes);
    return info;
}

// The first texture info file, long enough to hold the road's record: the whole course texture on
// each face (corners 0, 0 to 1, 1 in 1/65536ths), gravel under each quarter of a face (ground
// kind 0 is no ground at all: its grip is a hundredth) with the ground's dust and grit words,
// stored coordinates (mapping 0).
Bytes texture_infos(std::uint8_t seed) {
    Bytes infos = pattern(info_record_size * (road_info_record + 1), seed);
    const std::size_t at = info_record_size * road_info_record;
    std::fill_n(infos.begin() + static_cast<std::ptrdiff_t>(at), info_record_size, std::uint8_t{0});
    constexpr std::uint16_t corners[] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF};
    std::memcpy(infos.data() + at, corners, sizeof corners);
    std::fill_n(infos.begin() + static_cast<std::ptrdiff_t>(at + road_ground_kinds_at), 4, road_ground_kind);
    std::fill_n(infos.begin() + static_cast<std::ptrdiff_t>(at + road_dust_words_at), 4, road_dust_word);
    std::fill_n(infos.begin() + static_cast<std::ptrdiff_t>(at + road_grit_words_at), 4, road_grit_word);
    // The grass: the road picture's verge along its top rows, across the whole width, on grass.
    infos.resize(info_record_size * (verge_info_record + 1), 0);
    const std::size_t grass = info_record_size * verge_info_record;
    constexpr std::uint16_t verge_rows = 12 * 0x10000 / demo::stage_texture_side;
    constexpr std::uint16_t verge_corners[] = {0, 0, 0xFFFF, 0, 0, verge_rows, 0xFFFF, verge_rows};
    std::memcpy(infos.data() + grass, verge_corners, sizeof verge_corners);
    std::fill_n(infos.begin() + static_cast<std::ptrdiff_t>(grass + road_ground_kinds_at), 4, grass_ground_kind);
    return infos;
}

// The eight corners of a box of the half side, its floor at the height `floor`, and its twelve
// triangles, each wound to face out of the box.
constexpr std::array<std::array<std::uint32_t, 3>, 12> box_faces{{{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5},
                                                                 {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},
                                                                 {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}}};

std::array<std::uint32_t, 8> box_points(ObjectFileBuilder& object, std::int32_t half, std::int32_t floor) {
    std::array<std::uint32_t, 8> p{};
    for (std::uint32_t k = 0; k < 8; ++k)
        p[k] = object.add_point(k & 1 ? half : -half, floor + (k & 2 ? 2 * half : 0), k & 4 ? half : -half);
    return p;
}

// A box of eight points and twelve triangles in the group, its floor at height 0.
Bytes box_object(std::int32_t half, std::uint8_t group) {
    ObjectFileBuilder object;
    object.add_normal(0, metre, 0);
    const auto p = box_points(object, half, 0);
    for (const auto& f : box_faces) object.add_triangle(p[f[0]], p[f[1]], p[f[2]], group);
    return object.bytes();
}

// The side of the box a triangle lies on: the bit its three corners share (a corner's bits are its
// x, y and z sides), and whether they share it set.
std::uint32_t shared_bit(const std::array<std::uint32_t, 3>& f) { return ~(f[0] ^ f[1]) & ~(f[0] ^ f[2]) & 7; }

constexpr demo::PlateCell whole_plate{0, 0, 256, 256};

// The texture coordinates of a box corner on a side of the box: the cell of the texture over the
// side (half a texel in from its edges, so that the filtering takes nothing of the cells beside
// it), u and v along the two axes the side runs along (the side's own axis is the bit its three
// corners share), v up the walls.
ObjectFace textured_side(const std::array<std::uint32_t, 8>& p, const std::array<std::uint32_t, 3>& f,
                         std::uint16_t texture, const demo::PlateCell& cell = whole_plate) {
    const std::uint32_t shared = shared_bit(f);
    const std::uint32_t u_bit = shared == 1 ? 4 : 1, v_bit = shared == 2 ? 4 : 2;
    const auto along = [](bool far_end, std::uint16_t from, std::uint16_t to) {
        return texel_coordinate(far_end ? to - 0.5 : from + 0.5, plate_side);
    };
    ObjectFace face;
    face.texture = texture;
    for (std::uint32_t corner : f)
        face.vertices.push_back({p[corner], 0, along((corner & u_bit) != 0, cell.x0, cell.x1),
                                 along((corner & v_bit) != 0, cell.y0, cell.y1)});
    return face;
}

// The plate's cell a side of a car's box takes: the car runs along x (the reader turns it a quarter,
// its depth from minus x), its front at the near x side; the roof's cell takes the floor too.
demo::PlateCell car_side_cell(const std::array<std::uint32_t, 3>& f) {
    const std::uint32_t shared = shared_bit(f);
    const demo::CarSide side = shared == 2   ? demo::CarSide::roof
                               : shared == 4 ? demo::CarSide::flank
                               : (f[0] & 1) != 0 ? demo::CarSide::back
                                                 : demo::CarSide::front;
    return demo::car_plate_cell(side);
}

// The figures car's faces name their pictures 264 before its own: the front end and the race move
// this model's face pictures on by that much.
constexpr std::int32_t figures_car_picture_move = 264;
// The front end leaves out the faces of part 0 (the lamps' part by the built-in model records); the
// race draws part 0 alone of every car (each car's drawing word chooses the parts the race's model
// rows allow a car drawn from outside): a car's body lies in part 0, and its front-end box, which
// the car screens turn, in part 1.
constexpr std::uint8_t race_body_part = 0, front_end_part = 1;
// The floor of a car's front-end box, over the object's middle (car_object), and its height: the
// box, turning beside the axis it stands on, stays above the texts the car screens print under it
// (the car figures screen's name line beside it, which a metre's box from 1.75 metres reached
// over), and its top no higher than that box's (the won car's screen has its title over it).
constexpr std::int32_t cube_floor = 9 * metre / 4, cube_height = metre / 2;

// A car model's first object: a box with its floor over four wheel points, one under each corner
// of the floor, each side painted with its cell of the model's own first plate (a face names its
// texture by the picture's number: the race loads each car's model's plates, and a face naming
// another model's picture shows whatever the front end left loaded under that number). Each wheel
// is a triangle down from its floor edge (the object reader keeps only the points faces use).
// The level load sorts a car's collision points where they lie, among the object's own points (by
// height, then its four lowest by depth, then each pair of those across, the keys unsigned): the
// points are written in that order already, so that the faces keep naming the corners they were
// made on. The wheels, the lowest, come first, a unit apart across the car so that their order is
// one; the box's corners follow, floor then roof, each a unit higher than the one before.
// The body the car's marks morph it toward is the same object with its points already where the
// level load raises the car's own (5 metres up), so that the morph leaves the car as it is.
//
// Every car carries a box a metre across in the part the front end draws, from 2.25 metres over the
// object's middle, where the car screens turn it over the car's name (and the car figures screen
// above the name beside it) (the body, 5 metres under the middle
// for the race's lift, stands below the front end's view). It comes after the body's points, higher
// than any of them, so that the sort keeps it last. The race lifts it 5 metres over the car (where
// it is not drawn), and on a player's car the marks' first morph moves every point on the car's
// right (x from 0 up) to the morphed-toward body's point of its number: on a car whose two bodies
// are two objects the box stands on the right and the second body holds it inside the body.
//
// A few models' table rows name one object for both bodies (the figures car's among them). The
// level load raises the first copy's points and not the second's, and the morph would move the
// right of the car 5 metres down: a box across the car was drawn as a wedge from the road to far
// below it. Such a car's body and front-end box stand left of the middle (x below 0), where the
// morph keeps the first copy's points; its wheels stand either side of the middle as every car's
// do (the race steers and balances the car on them), the two on the right kept only by faces that
// draw nothing; its front-end box is drawn over the car, above the chase view.
Bytes car_object(std::int32_t model, std::int32_t raise = 0) {
    namespace cm = race::car_models;
    const bool one_object = cm::value(1, model) == cm::value(2, model);
    const auto car_plate = static_cast<std::uint16_t>(cm::value(cm::first_plate, model) -
                                                      (model == figures_car_model ? figures_car_picture_move : 0));
    // The file's z is the car's x (across) once read.
    const std::int32_t box_across = one_object ? -metre - 1 : 0;
    ObjectFileBuilder object;
    object.add_normal(0, metre, 0);
    // The reader turns a car's points a quarter (its x from the file's z, its z from minus the
    // file's x): under corners 0, 4, 1 and 5, two nudged a unit along x, the wheels lie by depth
    // (minus x, unsigned) as m - 1, m, -m, 1 - m, and each pair, taken across (the file's z
    // descending, unsigned), falls back into this order.
    struct Wheel {
        std::uint32_t corner;
        std::int32_t nudge;
    };
    constexpr Wheel wheels[] = {{0, 0}, {4, 1}, {1, -1}, {5, 0}};
    std::array<std::uint32_t, 8> wheel_of{};
    for (const Wheel& w : wheels)
        wheel_of[w.corner] = object.add_point((w.corner & 1 ? metre : -metre) + w.nudge, wheel_height + raise,
                                              w.corner & 4 ? metre : -metre);
    std::int32_t rise = 0;
    const auto box = [&](std::int32_t half, std::int32_t floor, std::int32_t height, std::int32_t across) {
        std::array<std::uint32_t, 8> corners{};
        for (std::uint32_t k : {0u, 1u, 4u, 5u, 2u, 3u, 6u, 7u})
            corners[k] = object.add_point(k & 1 ? half : -half, floor + (k & 2 ? height : 0) + rise++,
                                          (k & 4 ? half : -half) + across);
        return corners;
    };
    // Seen from outside, as the sky's faces are from inside: each box triangle the other way round.
    const auto paint = [&](const std::array<std::uint32_t, 8>& corners, std::uint8_t part) {
        for (const auto& f : box_faces) {
            ObjectFace face = textured_side(corners, {f[0], f[2], f[1]}, car_plate, car_side_cell(f));
            face.face_word = std::uint32_t{car_face_shine} << 8;  // the face head's shine byte
            face.group = part;
            object.add_face(face);
        }
    };
    const std::array<std::uint32_t, 8> p = box(metre, wheel_height + raise + floor_over_wheels, 2 * metre, box_across);
    paint(p, race_body_part);
    for (const Wheel& w : wheels) {
        const std::uint32_t wheel = wheel_of[w.corner];
        if (one_object && (w.corner & 4) != 0)
            object.add_triangle(wheel, wheel, wheel, race_body_part, car_plate);
        else
            object.add_triangle(p[w.corner], wheel, p[w.corner ^ 1], race_body_part, car_plate);
    }
    if (model == car_model) {
        // A fin standing across the middle of the roof, both its sides faces.
        const std::int32_t roof = wheel_height + raise + floor_over_wheels + 2 * metre;
        const std::uint32_t left = object.add_point(0, roof + metre / 10, box_across - metre / 2);
        const std::uint32_t right = object.add_point(0, roof + metre / 10, box_across + metre / 2);
        const std::uint32_t tip = object.add_point(0, roof + 8 * metre / 10, box_across);
        for (const std::array<std::uint32_t, 3>& side : {std::array{left, tip, right}, std::array{right, tip, left}}) {
            ObjectFace wake{{{side[0]}, {side[1]}, {side[2]}}, car_plate, race_body_part};
            wake.switch_number = wake_face_switch;
            wake.face_word = std::uint32_t{wake_face_count} << 24;
            object.add_face(wake);
        }
    }
    if (one_object)
        paint(box(metre / 2, cube_floor, cube_height, -metre / 2 - 1), front_end_part);
    else if (raise == 0)
        paint(box(metre / 2, cube_floor, cube_height, metre / 2), front_end_part);
    else
        paint(box(metre / 4, wheel_height + raise + floor_over_wheels + metre / 2, metre / 2, metre / 4), front_end_part);
    return object.bytes();
}

// The sky: a box around the view, its middle at the view's height, each triangle wound to face
// into the box. Each wall shows the whole sky texture (fields, hills, then the sky up to its top);
// the ceiling only the texture's top rows, the sky's highest band, over clouds and hills alike, and
// the floor its first rows, the fields': a narrow view, which sees far up and down, meets the
// walls' sky and ground where they end.
Bytes sky_box() {
    constexpr std::uint16_t side = demo::stage_texture_side, edge_rows = 4;
    constexpr demo::PlateCell ceiling{0, side - edge_rows, side, side}, ground{0, 0, side, edge_rows};
    ObjectFileBuilder object;
    object.add_normal(0, metre, 0);
    const auto p = box_points(object, sky_half, -sky_half);
    for (const auto& f : box_faces) {
        const bool flat = shared_bit(f) == 2;
        const demo::PlateCell cell = !flat ? whole_plate : (f[0] & 2) != 0 ? ceiling : ground;
        object.add_face(textured_side(p, f, static_cast<std::uint16_t>(sky_texture), cell));
    }
    return object.bytes();
}

// A texture of the course fills the card's 256 x 256 texture (smaller, it would leave the faces'
// texture coordinates past its corner).
constexpr std::uint16_t course_texture_side = 256;
// A side x side picture of two colours (palette entries 1 and 2) in squares of `square` pixels.
Bytes two_colour_squares(const std::array<std::array<std::uint8_t, 3>, 2>& colours, std::uint16_t side,
                         std::uint32_t square) {
    Bytes palette = pcx_palette();
    for (std::size_t k = 0; k < colours.size(); ++k)
        std::copy(colours[k].begin(), colours[k].end(), palette.begin() + 3 * static_cast<std::ptrdiff_t>(k + 1));
    std::vector<Bytes> rows;
    for (std::uint32_t y = 0; y < side; ++y) {
        Bytes row(side);
        for (std::uint32_t x = 0; x < side; ++x) row[x] = static_cast<std::uint8_t>(1 + ((x / square + y / square) & 1));
        rows.push_back(std::move(row));
    }
    return pcx_8bit(side, side, rows, 0, palette);
}

// A car model's two paint colours: the demo car's and the figures car's own, the others' one pair a
// model in turn.
const std::array<std::array<std::uint8_t, 3>, 2>& paint_of(std::int32_t model) {
    if (model == car_model) return car_paint;
    if (model == figures_car_model) return figures_paint;
    return other_car_paints[static_cast<std::size_t>(model) % other_car_paints.size()];
}

}  // namespace

std::array<demo::CarPaint, demo::badged_car_count> demo_car_paints() {
    static_assert(demo::badged_car_count == race::car_models::model_count, "a badge a car model");
    std::array<demo::CarPaint, demo::badged_car_count> paints{};
    for (std::size_t car = 0; car < paints.size(); ++car) paints[car] = paint_of(static_cast<std::int32_t>(car));
    return paints;
}

namespace {

// The car's plate: its body in the model's two paint colours.
Bytes car_picture(std::int32_t model = car_model) { return demo::car_plate_picture(paint_of(model)); }

// The shine texture: the two shine colours in quarters, each colour in two opposite ones.
Bytes shine_picture() { return two_colour_squares(shine_colours, course_texture_side, course_texture_side / 2); }

// A size x size texture of two colours in squares of `square` texels, told apart by its number.
Bytes texture(std::uint32_t number, std::uint16_t size = 64, std::uint32_t square = 8) {
    std::vector<Bytes> rows;
    for (std::uint32_t y = 0; y < size; ++y) {
        Bytes row(size);
        for (std::uint32_t x = 0; x < size; ++x)
            row[x] = static_cast<std::uint8_t>(((x / square + y / square) & 1) ? 16 + number % 200 : 250);
        rows.push_back(std::move(row));
    }
    return pcx_8bit(size, size, rows);
}

std::string texture_path(std::uint32_t number) {
    return folder_path(gfx::texture_picture_paths(number, false).picture);
}

std::string object_path(std::uint32_t number) {
    const std::string_view folder = number >= 800 ? "s/extr" : number >= 600 ? "g/frnt" : number >= 400 ? "b" : "a";
    return fmt::format("files/{}/obj{:04}.ro3", folder, number);
}

// A tenth of a second of a quiet tone, its pitch from the name's place in the list.
Bytes sound(std::size_t place) {
    std::vector<std::int16_t> samples(2205);
    const std::size_t period = 20 + place % 40;
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<std::int16_t>(k % period < period / 2 ? 900 : -900);
    return wav_file(pcm16(samples));
}

// A course's stage map: its road drawn along its line points' map places (map_place) as a light
// band on a land of darker greens, in the tiles round the road as far as the HUD's map disc
// reaches from any place on it (the rest of the grid is the map's blank black, never shown).
Bytes course_map(const std::vector<RoadPoint>& road, bool closed) {
    struct Segment {
        std::array<double, 2> a, b;
    };
    std::vector<Segment> segments;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    const std::size_t count = closed ? road.size() : road.size() - 1;
    for (std::size_t k = 0; k < road.size(); ++k) {
        const auto p = map_place(road[k].middle, map_scale(closed));
        x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
        if (k < count) segments.push_back({p, map_place(road[(k + 1) % road.size()].middle, map_scale(closed))});
    }
    const auto from_road = [&](double x, double y) {
        double nearest = 1e9;
        for (const Segment& s : segments) {
            const double dx = s.b[0] - s.a[0], dy = s.b[1] - s.a[1], length = dx * dx + dy * dy;
            const double t = length == 0 ? 0 : std::clamp(((x - s.a[0]) * dx + (y - s.a[1]) * dy) / length, 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(x - s.a[0] - t * dx, y - s.a[1] - t * dy));
        }
        return nearest;
    };
    // The road band reaches as far from the road's middle as the road's edges do at the map's
    // scale, and at least 1.2 texels (at the step's own scale the road is a texel wide): a car on
    // the loop's inner lane, where its line runs, stands on the band.
    const double road_band =
        std::max(1.2, map_texels_a_metre * map_scale(closed) * static_cast<double>(road_half_width) / double{metre});
    constexpr std::uint32_t tile = 16;
    constexpr double reach = 50;  // texels: the disc's radius at its scale, and a margin
    PackedMapBuilder map;
    const auto first = [](double t) { return static_cast<std::size_t>(std::max(0.0, std::floor(t / tile))); };
    const auto last = [](double t) { return std::min<std::size_t>(127, static_cast<std::size_t>(std::floor(t / tile))); };
    for (std::size_t row = first(y0 - reach); row <= last(y1 + reach); ++row)
        for (std::size_t column = first(x0 - reach); column <= last(x1 + reach); ++column) {
            std::array<std::uint32_t, 256> texels{};
            for (std::uint32_t k = 0; k < texels.size(); ++k) {
                const double x = static_cast<double>(column * tile + k % tile) + 0.5, y = static_cast<double>(row * tile + k / tile) + 0.5;
                const double d = from_road(x, y);
                texels[k] = d < road_band ? map_road_colour
                            : d < road_band + 1 ? map_verge_colour
                                                : map_land_colours[(k / tile / 4 + k % tile / 4) % 2];
            }
            map.add_tile_texels(row * 128 + column, texels);
        }
    return map.bytes();
}


}  // namespace

// The players' tables come first, one a line, and the pages' table after them, so that a cut of
// the file in its middle leaves the third line (the third player's table) unfinished. Every
// player watches the race from the nearest chase view (camera view 4, behind and over the car),
// so that each view of the race's frames shows its car, and sees the whole HUD (its HUD bits
// built from its display switches, all on but the rear mirror and the metric units): the same
// for each of the four players, the project's choice, so that a race of two, three or four
// players shows each its own. The first player drives with the demo's keys on the automatic
// gearbox, the others with keys of their own (no key shared) on the gearbox the game gives them.
// The race is kept as an automatic replay when it ends. The graphics page's lens flare is word 4
// of the pages' switches (the other pages' words as a fresh game holds them): on, the race draws
// the flare wherever the stage's sun stands in the view.
std::string demo_options(bool lens_flare, bool for_tests) {
    std::string switches;
    for (std::string_view key : {"map_area", "rev_counter", "car_info", "message_display", "progress_bar",
                                 "driver_info", "pace_notes"})
        switches += fmt::format(", {} = 1", key);
    const auto player = [&](int n, std::string_view controls) {
        return fmt::format("players.player_{} = {{view = 4, hud_bits = -1{}{}}}\n", n, controls, switches);
    };
    std::string players =
        player(1, fmt::format(", gearing = {}, key_scan_codes = [{}]", demo_gearing, fmt::join(demo_player_keys, ", ")));
    for (int n = 2; n <= 4; ++n)
        players += player(n, fmt::format(", key_scan_codes = [{}]", fmt::join(demo_other_players_keys[n - 2], ", ")));
    const std::string pages =
        fmt::format("pages = {{switches = [0, 0, 0, 0, {}, 0, 0, 0, 0, 0, 0], audio = [0, 0, 0, 0, 0, 0], services = 0, "
                    "event_kept = 0, race_settings = 0, arcade_levels_won = [0, 0, 0, 0, 0, 0]}}\n",
                    lens_flare ? 1 : 0);
    // The car lists: the kept cars the folder's one car and the extra car, as the game lists them
    // once it has added the extra car at its start, and the cars the arcade's levels give, in the
    // order they are won.
    const std::string cars = fmt::format("cars = {{first_numbers = [0, 33], second_numbers = [{}]}}\n",
                                         fmt::join(demo_cars_to_win, ", "));
    return players + pages + cars +
           "display.auto_save_replays = true\ndisplay.discord_status = false\n" +
           (for_tests ? "display.frame_limit = 20\n" : "") + "version = 2\n";
}

namespace {

void add(std::vector<FolderFile>& files, std::string path, Bytes bytes, FolderReader reader) {
    files.push_back({std::move(path), std::move(bytes), reader});
}

// The standings' column heads: the six rallies' titles as the folder's language gives them.
demo::ColumnHeads standings_column_heads() {
    demo::ColumnHeads heads;
    for (std::uint32_t k = 0; k < demo::column_heads; ++k)
        heads[k] = demo_message_shown(records::built_in_texts::first_rally_title + k);
    return heads;
}

void add_start_files(std::vector<FolderFile>& files) {
    add(files, "files/d/gfx/jade.bun", text_bytes("zelk demo data\n"), FolderReader::marker);
    // The lobby's backdrop: a slate 800 x 600 picture with a darker band where the table stands.
    add(files, "files/d/gfx/chatzone.pcx", demo::lobby_picture(), FolderReader::texture);
    // The replay viewer's panel sheet its items, render button and time bar are cut from.
    add(files, "files/d/gfx/rplpanel.pcx", viewer_panel_sheet(), FolderReader::texture);
    add(files, "var/install.cfg", text_bytes("status=1\r\n"), FolderReader::start_text);
    // The game log of the network steps (level 2, which holds level 1's lines) and the screenshot
    // key (keypad 0) of the menus and the lobby.
    add(files, "var/tov.cfg", text_bytes("logfile 2\r\nscreensnapshot 1\r\n"), FolderReader::start_text);
    add(files, "lang.cfg", text_bytes("lang1=English:english\\\r\n"), FolderReader::start_text);
    add(files, std::string(language_folder) + "locale/lexicon.txt", text_bytes(checked_lexicon_source(demo_language_message)),
        FolderReader::lexicon);
    add(files, std::string(language_folder) + "locale/english.loc", text_bytes(locale_file()), FolderReader::locale);
    // The keyboard layout the questions' answers (texts 195 to 197) are typed through.
    add(files, std::string(language_folder) + "locale/english.kim", keyboard_file(), FolderReader::keyboard);
    // The options: the first player shows the HUD (every display switch on but the rear mirror,
    // which would show the road in the upper half; the HUD bits built from the switches). The lens
    // flare is off, as it costs the software renderer's race frames a good part of their time: the
    // folder made for a player (tools/make-demo-folder.sh) and the tests of the flare turn it on.
    add(files, "var/zelk.toml", text_bytes(demo_options(false)), FolderReader::options);
    // The front end's fonts and the race's font picture (read in pairs: a sheet of each glyph's
    // alpha, then its colours), drawn from a real typeface.
    for (demo::FontFile& sheet : demo::front_end_font_files()) add(files, std::string(sheet.path), std::move(sheet.bytes), FolderReader::font_sheet);
    for (demo::FontFile& sheet : demo::font_picture_files())
        add(files, std::string(sheet.path), std::move(sheet.bytes), FolderReader::font_picture);
    // The menus' sprites, up to the backdrop's sprite 160: the cars' badges in the models' paints.
    add(files, "files/g/graphics/sprites/mbuts00.pcx", demo::menu_sprite_sheet(demo_car_paints(), standings_column_heads()),
        FolderReader::menu_sprites);
}

// The menu pictures the menus' texts name, ".png" names that the game takes as ".pcx".
void add_menu_pictures(std::vector<FolderFile>& files) {
    const auto plain = [](std::uint8_t ink) { return pcx_8bit(80, 60, std::vector<Bytes>(60, Bytes(80, ink))); };
    constexpr std::string_view screens = "files/g/graphics/screens/";
    // The welcome screen's pictures of the championship's rallies, one set for each kind of
    // championship.
    for (std::uint32_t section = 0; section < 6; ++section) {
        const Bytes welcome = demo::welcome_picture(section, welcome_words(section));
        add(files, fmt::format("{}welcome{}.pcx", screens, section), Bytes(welcome), FolderReader::menu_picture);
        add(files, fmt::format("{}chwelc{}.pcx", screens, section), Bytes(welcome), FolderReader::menu_picture);
    }
    for (std::string_view name : {"intro", "a8wait"})
        add(files, fmt::format("{}{}.pcx", screens, name), plain(menu_picture_ink), FolderReader::menu_picture);
    // A picture's game path as the folder holds its file: in the lower case, a ".pcx" for ".png".
    const auto folder_path = [](menu::BackdropRecord& record) {
        std::string path = record.read_text().value();
        std::replace(path.begin(), path.end(), '\\', '/');
        for (char& c : path) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (path.ends_with(".png")) path.replace(path.size() - 4, 4, ".pcx");
        return path;
    };
    // The screens' backdrops, as the menus name them: bands of colour at the top and bottom, one
    // calm colour where the screens print.
    std::set<std::string> backdrops;
    for (menu::BackdropRecord& record : menu::build_backdrops().records) {
        const std::string path = folder_path(record);
        if (backdrops.insert(path).second)
            add(files, path, demo::backdrop_picture(path.substr(path.rfind('/') + 1)), FolderReader::menu_picture);
    }
    // The car figures screen's backdrops, one a page and car as the menus' texts name them: the
    // car screens' backdrop on every page, so that paging keeps the screen's look.
    const Bytes car_page = demo::backdrop_picture("cspecs.pcx");
    for (menu::BackdropRecord& text : menu::built_in_menu_texts())
        if (const std::string path = folder_path(text); path.starts_with("files/g/graphics/cars/"))
            add(files, path, Bytes(car_page), FolderReader::menu_picture);
    // Slide 01 of every carousel car's slideshow: the car's sides in its paint on the backdrops'
    // calm colour. Car 33 (the figures car) shows car 23's slides, as it takes every picture of
    // car 23's.
    for (std::uint32_t car = 0; car < 24; ++car)
        add(files, fmt::format("files/g/graphics/slides/car{:02}_{:02}.pcx", car, demo_slide),
            demo::car_slide_picture(paint_of(car == 23 ? figures_car_model : static_cast<std::int32_t>(car)),
                                    demo::backdrop_body),
            FolderReader::menu_picture);
    // The six rallies' stage maps, the stage choices' backdrops.
    for (std::uint32_t rally = 1; rally <= 6; ++rally)
        add(files, fmt::format("{}maps/rally{}.pcx", screens, rally), demo::stage_map_picture(rally),
            FolderReader::menu_picture);
}

// A course's own files: its packed course, its preferences (the same for every course), its error
// list and its stage map.
void add_course_files(std::vector<FolderFile>& files, const DemoCourse& course) {
    const bool loop = course.road == DemoRoad::loop || course.road == DemoRoad::dense;
    const bool loose = course.road == DemoRoad::loose;
    // Packed once for each road and way its line is marked (the loose stage's only forwards).
    using Packed = std::map<std::pair<DemoRoad, std::uint8_t>, Bytes>;
    static const Packed courses = [] {
        Packed all;
        for (const std::uint8_t tag : {race::best_line::forward_tag, race::best_line::reverse_tag}) {
            all[{DemoRoad::loop, tag}] = pack_words(demo_course(tag));
            all[{DemoRoad::sprint, tag}] = pack_words(sprint_course({}, tag));
            all[{DemoRoad::dense, tag}] = pack_words(dense_course(tag));
        }
        all[{DemoRoad::loose, race::best_line::forward_tag}] = pack_words(loose_course());
        return all;
    }();
    add(files, packed_course_path(course.course), courses.at({course.road, demo_line_tag(course.course)}),
        FolderReader::course);
    add(files, fmt::format("files/levels/level{:02}/localdat", course.course),
        loose ? loose_preferences(preferences()) : preferences(), FolderReader::stage_data);
    add(files, fmt::format("files/r/error{:02}", course.course), pattern(error_list_size, 1), FolderReader::stage_data);
    static const Bytes loop_map = course_map(loop_road(), true), sprint_map = course_map(sprint_road(), false);
    add(files, fmt::format("files/maps/map{:02}.sq", course.course), loop ? loop_map : sprint_map, FolderReader::stage_map);
}

// The trackside objects' kind records: each its material's contact class, the rest zeros.
void set_trackside_kinds(Bytes& kinds) {
    for (const TracksideKind& kind : trackside_kinds) {
        const std::size_t at = kind_record_size * kind.object;
        std::fill_n(kinds.begin() + static_cast<std::ptrdiff_t>(at), kind_record_size, std::uint8_t{0});
        kinds.at(at + material_class_at) = kind.material_class;
    }
}

// The cars' kind records (files/b/carsinfo, kinds 400 to 599, its whole room): zeros, so that the
// objects of every car model are still ones (no motion kind, swap, fade, light or sound) whichever
// car a screen draws. A pattern here would make some car's body a moving or flat object, and which
// one by the count of the files added before it.
Bytes car_kind_records() {
    return Bytes(car_kind_count * kind_record_size, 0);
}

void add_stage_files(std::vector<FolderFile>& files) {
    add_course_files(files, demo_courses.front());
    // The info files: texture info (a and b), marks info, the objects' and cars' kind records.
    add(files, "files/a/textinfo", with_loose_infos(texture_infos(static_cast<std::uint8_t>(files.size()))),
        FolderReader::stage_data);
    add(files, "files/m/markinfo", marks_info(), FolderReader::stage_data);
    for (const auto& [path, size] : {std::pair{"files/b/textinfo", 4096}, {"files/a/objsinfo", 2048}}) {
        Bytes bytes = pattern(static_cast<std::size_t>(size), static_cast<std::uint8_t>(files.size()));
        if (std::string_view(path) == "files/a/objsinfo") set_trackside_kinds(bytes);
        add(files, path, std::move(bytes), FolderReader::stage_data);
    }
    add(files, "files/b/carsinfo", car_kind_records(), FolderReader::stage_data);
    for (std::size_t k = 0; k < trackside_kinds.size(); ++k)
        add(files, object_path(trackside_kinds[k].object), trackside_object(static_cast<Trackside>(k)), FolderReader::object);
    add(files, texture_path(trackside_texture), demo::trackside_picture(), FolderReader::texture);
    // No lamps: a light table of zeros.
    add(files, "files/s/data/ldata", Bytes(race::course_cell::light_table_size, 0), FolderReader::stage_data);
    for (std::uint32_t number : fixed_objects) add(files, object_path(number), box_object(metre, 0), FolderReader::object);
    add(files, object_path(sky_object), sky_box(), FolderReader::object);
    add(files, texture_path(course_texture), demo::road_picture(), FolderReader::texture);
    add(files, texture_path(sky_texture), demo::sky_picture(), FolderReader::texture);
    add(files, texture_path(shine_texture), shine_picture(), FolderReader::texture);
    // A plate is at least as large as the texture of its slot's level (the largest 256 x 256), so
    // that its halvings reach each of the texture's levels: the HUD's sheets, the countdown's
    // plates, the car's shadows (the plane's and the course's) and the dust plate drawn, the others
    // in squares of 32.
    for (std::uint32_t number : fixed_plates)
        add(files, texture_path(number),
            number == demo::shadow_plate          ? demo::shadow_picture()
            : number == demo::course_shadow.plate ? demo::course_shadow_picture()
            : number == demo::dust_plate          ? demo::dust_plate_picture()
                                                  : demo::hud_plate_picture(number).value_or(texture(number, plate_side, 32)),
            FolderReader::texture);
}

// The other stages' courses, each read only by its own stage.
void add_other_courses(DemoFolder& demo) {
    for (const DemoCourse& course : std::span(demo_courses).subspan(1)) {
        const std::size_t first = demo.files.size();
        add_course_files(demo.files, course);
        for (std::size_t k = first; k < demo.files.size(); ++k) demo.other_course_paths.push_back(demo.files[k].path);
    }
}

// A car's eight pictures from its first plate: picture n + 1 is picture n's mask, the odd plates
// masks that leave the even ones opaque (their colour 0 has no blue).
Bytes car_plate(std::uint32_t k, std::int32_t model) {
    static const Bytes opaque_mask =
        pcx_8bit(car_plate_side, car_plate_side, std::vector<Bytes>(car_plate_side, Bytes(car_plate_side, 0)));
    return k % 2 == 0 ? car_picture(model) : opaque_mask;
}

// The car figures screens show the car of the last model (its own car, whose figures page has its
// own texts), the car screens' second car: a car as every model's is, with a box the front end
// shows (car_object); its pictures in its own paint.
void add_figures_car_files(std::vector<FolderFile>& files) {
    namespace cm = race::car_models;
    add(files, object_path(static_cast<std::uint32_t>(cm::value(1, figures_car_model))), car_object(figures_car_model),
        FolderReader::front_end_object);
    const auto first_plate = static_cast<std::uint32_t>(cm::value(cm::first_plate, figures_car_model));
    for (std::uint32_t k = 0; k < 8; ++k)
        add(files, texture_path(first_plate + k), car_plate(k, figures_car_model), FolderReader::texture);
}

// The marks' pictures the demo draws: the ground masks, which hold the particles' cells, and the
// stage surface; the stage picture and the ground picture stay the plain ones of marks_files.
Bytes demo_marks_picture(MarksFile& f) {
    const std::string_view name = std::string_view(f.path).substr(f.path.rfind('/') + 1);
    if (name.starts_with("mask") || name.starts_with("bmask")) return demo::ground_mask_picture();
    if (name == "surfdata.pcx") return demo::surface_data_picture();
    if (name == "surfmask.pcx") return demo::surface_mask_picture();
    return std::move(f.bytes);
}

// A car model's files: its three objects, its plates, its mud file and its marks kind's pictures,
// each written once (models share objects and marks kinds where the model table says so).
void add_car_files(std::vector<FolderFile>& files, std::int32_t model, std::set<std::string>& written) {
    namespace cm = race::car_models;
    const auto once = [&](std::string path, const auto& bytes_of, FolderReader reader) {
        if (written.insert(path).second) add(files, std::move(path), bytes_of(), reader);
    };
    for (std::size_t row = 1; row <= 3; ++row) {
        // Rows 1 and 2 are the car's body and the body its marks morph it toward: one face layout.
        once(object_path(static_cast<std::uint32_t>(cm::value(row, model))),
             [row, model] {
                 return row == 1   ? car_object(model)
                        : row == 2 ? car_object(model, 5 * metre)
                                   : box_object(metre, static_cast<std::uint8_t>(row - 1));
             },
             FolderReader::object);
    }
    // Models whose plates overlap another's share the ones written first.
    const auto first_plate = static_cast<std::uint32_t>(cm::value(cm::first_plate, model));
    for (std::uint32_t k = 0; k < 8; ++k)
        once(texture_path(first_plate + k), [&] { return car_plate(k, model); }, FolderReader::texture);
    once(fmt::format("files/b/mudfile.0{:02}", cm::value(4, model)), [] { return pattern(race::mud_map_size, 5); },
         FolderReader::stage_data);
    // The marks' pictures of the car's marks kind: the stage picture, the ground masks and the surface.
    for (MarksFile& f : marks_files(static_cast<std::uint32_t>(cm::value(4, model)))) {
        const FolderReader reader = f.path.ends_with(".pcx") ? FolderReader::marks_picture : FolderReader::marks_table;
        const std::string path = f.path;
        once(path, [&f] { return demo_marks_picture(f); }, reader);
    }
}

std::set<std::string> written_paths(const std::vector<FolderFile>& files) {
    std::set<std::string> written;
    for (const FolderFile& f : files) written.insert(f.path);
    return written;
}

// Every other model's files after the demo car's and the figures car's, so that each car the car
// screens offer can be raced.
// A model's first plate is its body's picture. Some models' first plates lie among another model's
// eight (the model table has them so): every model's body picture is written before any other
// plate, so that each body shows its own paint (once a black mask stood in a body's place).
void add_other_cars(DemoFolder& demo) {
    namespace cm = race::car_models;
    std::set<std::string> written = written_paths(demo.files);
    const std::size_t first = demo.files.size();
    for (std::int32_t model = 0; model < static_cast<std::int32_t>(cm::model_count); ++model)
        if (const std::string path = texture_path(static_cast<std::uint32_t>(cm::value(cm::first_plate, model)));
            written.insert(path).second)
            add(demo.files, path, car_plate(0, model), FolderReader::texture);
    for (std::int32_t model = 0; model < static_cast<std::int32_t>(race::car_models::model_count); ++model)
        if (model != car_model) add_car_files(demo.files, model, written);
    for (std::size_t k = first; k < demo.files.size(); ++k) demo.other_car_paths.push_back(demo.files[k].path);
}

}  // namespace

const FolderFile& DemoFolder::file(std::string_view path) const {
    for (const FolderFile& f : files)
        if (f.path == path) return f;
    throw std::out_of_range("the demo folder has no file " + std::string(path));
}

bool DemoFolder::read_by_others_alone(std::string_view path) const {
    return std::ranges::find(other_course_paths, path) != other_course_paths.end() ||
           std::ranges::find(other_car_paths, path) != other_car_paths.end();
}

std::vector<const FolderFile*> DemoFolder::read_by(FolderReader reader) const {
    std::vector<const FolderFile*> found;
    for (const FolderFile& f : files)
        if (f.reader == reader) found.push_back(&f);
    return found;
}

DemoFolder demo_folder(const std::vector<std::string>& sound_names) {
    DemoFolder demo;
    demo.track = track;
    demo.car_model = car_model;
    demo.car_paint = car_paint;
    demo.figures_car_paint = paint_of(figures_car_model);
    demo.shine_colours = shine_colours;
    // The built-in stage tables race stage 1-1 on the course of the folder's one stage, and the
    // first car list's first car is the folder's one car.
    static_assert(track == 21, "stage 1-1 of the built-in tables races course 21");
    demo.stage_switch = "1-1";
    demo.car_switch = "1";
    add_start_files(demo.files);
    add_menu_pictures(demo.files);
    for (FolderFile& file : menu_model_files()) demo.files.push_back(std::move(file));
    add_stage_files(demo.files);
    add_other_courses(demo);
    {
        std::set<std::string> written = written_paths(demo.files);
        add_car_files(demo.files, car_model, written);
    }
    add_figures_car_files(demo.files);
    add_other_cars(demo);
    std::set<std::string> written = written_paths(demo.files);
    for (std::size_t k = 0; k < sound_names.size(); ++k) {
        const std::string path = folder_path(sound_names[k]);
        if (written.insert(path).second) add(demo.files, path, sound(k), FolderReader::sound);
    }
    return demo;
}

DemoFolder build_demo_folder() {
    std::vector<std::string> names;
    const std::vector<std::uint8_t>& store = audio::names_store_bytes();
    for (const audio::SampleRecord& record : audio::sample_records_table()) {
        if (record.kind < 0 || record.name_key == 0) continue;
        auto name = audio::sample_name(store, record.name_key);
        if (name && !name->empty()) names.emplace_back(*name);
    }
    return demo_folder(names);
}

std::vector<FolderFile> roadside_object_files(const DemoFolder& demo, const RoadsideObject& object,
                                              std::uint8_t material_class) {
    namespace prefs = race::prefs;
    std::vector<FolderFile> files;
    add(files, packed_course_path(demo.track), pack_words(demo_course(object)), FolderReader::course);
    Bytes preferences = demo.file(fmt::format("files/levels/level{:02}/localdat", demo.track)).bytes;
    put_u32(preferences, prefs::slot_kind_defaults + 4 * std::size_t{object.kind}, object.object);
    add(files, fmt::format("files/levels/level{:02}/localdat", demo.track), std::move(preferences), FolderReader::stage_data);
    Bytes kinds = demo.file("files/a/objsinfo").bytes;
    kinds.at(kind_record_size * object.object + material_class_at) = material_class;
    add(files, "files/a/objsinfo", std::move(kinds), FolderReader::stage_data);
    add(files, object_path(object.object), box_object(object.half_side, 0), FolderReader::object);
    return files;
}

void write_folder(const std::filesystem::path& folder, const DemoFolder& demo) {
    for (const FolderFile& f : demo.files) {
        const std::filesystem::path target = folder / f.path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + target.string());
    }
}

std::string start_command(const std::filesystem::path& program, const std::filesystem::path& folder,
                          const DemoFolder& demo) {
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    return fmt::format("cd {} && {} --stage {} --car {}", quoted(folder.string()), quoted(program.string()),
                       demo.stage_switch, demo.car_switch);
}

}  // namespace zelk::test
