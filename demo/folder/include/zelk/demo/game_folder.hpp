// The smallest complete game folder: every file that starting one single rally reads, made from
// the formats the loaders read (nothing from any real game) with deterministic bytes. The start-up
// files (the data marker, the installed status, the settings text, the language list and one
// language, the options, the fonts' sheets), one stage (a short closed loop of road: its packed
// course file with the racing line and pace-note bytes, preferences, info and kind files, error
// list, packed stage map, lights data, the course's objects and textures), one car (model 0: its
// three objects, eight plates and mud file) and every race sound as a short WAV. Each file says
// which loader reads it, so that a test can cut it and call that loader.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "race/best_line/best_line.hpp"
#include "zelk/demo/effects_pictures.hpp"
#include "zelk/demo/menu_pictures.hpp"

namespace zelk::test {

// Which of the game's loaders reads a file of the folder.
enum class FolderReader : std::uint8_t {
    marker,      // the data check: the file must be there (its bytes are not read)
    start_text,  // the start-up's texts: the settings text, the installed status, the language list
    lexicon,     // the language's lexicon source
    locale,      // the language's locale record
    options,     // var/zelk.toml
    font_sheet,    // a sheet of the front end's fonts (8-bit PCX)
    font_picture,  // a sheet of the race's font picture (8-bit PCX, in pairs)
    course,      // the packed course file
    stage_data,  // a file read whole over a zeroed room: preferences, info and kind files, error list,
                 // lights data, mud map (a short file leaves the rest of the room zero)
    stage_map,   // the packed stage map
    object,      // an object file (.ro3)
    texture,     // a texture picture (8-bit PCX)
    marks_picture,  // a picture of the marks' set-up: stage, ground masks, ground, surface (24-bit PCX)
    marks_table,    // the splines' blend table, read whole (a short one fails the load)
    sound,       // a sample (WAV)
    menu_sprites,  // the menus' sprite sheet (24-bit PCX)
    keyboard,      // the language's keyboard file (1,024 bytes): the question keys and key names
    menu_picture,  // a picture the menus' texts name (8-bit PCX)
    front_end_object,  // an object file (.ro3) the front end's scene load reads and no stage load
    saves,         // a player's saves (demo_saves.hpp): saved games, set-ups, the best times file
    installer,     // the installer's pages (installer_files.hpp): its bar glyphs, palette and backdrop
};

// The demo language's four default player names (its texts 396 to 399), the project's own.
inline constexpr std::array<std::string_view, 4> demo_player_names = {"Adelaide", "Benedikt", "Cordelia", "Dietrich"};

struct FolderFile {
    std::string path;  // below the folder, with "/" and in lower case
    std::vector<std::uint8_t> bytes;
    FolderReader reader;
};

struct DemoFolder {
    std::uint32_t track = 0;     // the stage's course number
    std::int32_t car_model = 0;  // the car's model in the car model table
    // The two colours (red, green, blue) the car's body is painted in: its upper half and its lower
    // (demo/car_pictures.hpp).
    std::array<std::array<std::uint8_t, 3>, 2> car_paint{};
    // The paint of the car screens' second car (the last model, whose figures page has its own
    // texts): its own pictures, raced and shown on its figures page alike.
    std::array<std::array<std::uint8_t, 3>, 2> figures_car_paint{};
    std::array<std::array<std::uint8_t, 3>, 2> shine_colours{};  // the shine texture's two
    // The values of --stage and --car that start a race in the folder: the stage's place and the
    // car's place in the car list the launch chooses from.
    std::string stage_switch;
    std::string car_switch;
    std::vector<FolderFile> files;
    // The files only the stages past 1-1 read (each course's own course, preferences, error list
    // and map).
    std::vector<std::string> other_course_paths;
    // The files only a race of another car model reads (its objects, plates, mud file and marks).
    std::vector<std::string> other_car_paths;
    // Whether the race of stage 1-1 with the demo car leaves the file unread: another stage's or
    // another car's.
    bool read_by_others_alone(std::string_view path) const;

    // The file at the path; a test's fault (an exception) when there is none.
    const FolderFile& file(std::string_view path) const;
    std::vector<const FolderFile*> read_by(FolderReader reader) const;
};

// The stage's course file unpacked (the folder holds it packed): a closed loop of sixteen road
// quads of gravel, each in the record of its 32 m cell, and its racing line of sixteen faces,
// every fourth with a pace note; on the line from face 4, every second face a checkpoint: the
// start line, three splits, the finish and a stop board past it; and one trackside camera. The
// line's faces carry the mark of the way the race drives it: `line_tag`, the best line's forward
// mark, or its mark for the way back on a course the race drives reversed (demo_line_tag).
std::vector<std::uint8_t> demo_course(std::uint8_t line_tag = race::best_line::forward_tag);

// Every stage's course keeps one sound spot, a contact face of this kind (its spot voice's sample
// is 445), beside the start line, 4 m outside the road, in the run of the road's quad up to it.
inline constexpr std::uint8_t demo_sound_spot_kind = 13;
inline constexpr std::int32_t demo_sound_spot_sample = 445;

// A solid object beside the road: a box of object kind '7' (the preferences' slot 55) whose scene
// point stands half a metre outside the road's outer edge at the second split, its corners reaching
// over the road to its inner lane; its kind's object and material record are object 2's. The course
// then keeps its contact face in the road's run of that cell.
struct RoadsideObject {
    std::uint8_t kind = '7';
    std::uint32_t object = 2;
    std::int32_t x = 0, z = 0;   // the scene point
    std::int32_t half_side = 0;  // of the box
};
RoadsideObject demo_roadside_object();
std::vector<std::uint8_t> demo_course(const RoadsideObject& object);
// The sprint of stage 1-2: the loop's marks on a straight road 375 m long along x, its finish 200 m
// past the start line. Its sixteen road points lie 25 m apart from x = -150 m, the start line at
// point 4. Given a face texture for each of its fifteen quads, the road takes them in turn; its
// line is marked as the loop's is, with the loop's close line points in the quad after the start
// line (where the arcade grid places its two computer cars, on the road before the finish).
inline constexpr std::size_t demo_close_line_points = 199;
// The line points of the demo courses' start line (road point 4, before the close points) and
// finish line (road point 12, after them).
inline constexpr std::size_t demo_start_line_point = 4, demo_finish_line_point = 12 + demo_close_line_points;
// The loop's line has `demo_loop_between_line_points` more between each two of its road points
// past the close points (the road points lie 23 m apart round its bends), so a computer driver's
// look-ahead point, a few line points on, stays on the road; the line point of road point k.
inline constexpr std::size_t demo_loop_between_line_points = 3;
constexpr std::size_t demo_loop_line_point(std::size_t k) {
    return k <= demo_start_line_point
               ? k
               : demo_start_line_point + demo_close_line_points + 1 +
                     (k - demo_start_line_point - 1) * (demo_loop_between_line_points + 1);
}
std::vector<std::uint8_t> sprint_course(std::span<const std::uint8_t> quad_textures = {},
                                        std::uint8_t line_tag = race::best_line::forward_tag);
inline constexpr std::int32_t sprint_first_metre = -150, sprint_step_metres = 25;
// The sprint with a line point at each of its sixteen road points and none between: a line too
// short for the arcade grid's cars ahead, as another folder's course may be.
std::vector<std::uint8_t> short_line_sprint_course();
// The mark of a course's line: the forward one, or the way back's for a course the level load
// turns round.
std::uint8_t demo_line_tag(std::uint32_t course);
// The sprint's course number: stage 1-2's in the built-in tables.
inline constexpr std::uint32_t demo_sprint_track = 22;
// The loop's line points lie on a circle of this radius (metres) about the course's origin (0, 0);
// its start line is road point 4, on the +z side.
inline constexpr std::int32_t demo_loop_radius_metres = 60;

// The folder's courses: one for each stage the built-in stage tables offer (stage n of rally r
// races course 10 (r + 2) + n), so that every stage list, championship, demonstration and
// replay of the folder finds its course. Each is the loop or the sprint; the project's choice,
// one row a course (the first, stage 1-1, the folder's own stage). A course of its own shape
// takes a road of its own here: stage 1-3 is the loose stage (loose_stage.hpp). Stage 6-5 races
// the dense loop: the loop with each quad of its road and of its grass cut into
// dense_cuts_along x dense_cuts_across faces, so that a view of it holds a long list of course
// faces (more than the 96 that its drawing shares out in runs).
enum class DemoRoad : std::uint8_t { loop, sprint, loose, dense };
inline constexpr std::uint32_t dense_cuts_along = 4, dense_cuts_across = 2;
std::vector<std::uint8_t> dense_course(std::uint8_t line_tag = race::best_line::forward_tag);
struct DemoCourse {
    std::uint32_t course = 0;
    DemoRoad road = DemoRoad::loop;
};
inline constexpr std::array<DemoCourse, 36> demo_courses{{
    {21, DemoRoad::loop}, {22, DemoRoad::sprint}, {23, DemoRoad::loose},
    {24, DemoRoad::sprint}, {25, DemoRoad::loop}, {26, DemoRoad::sprint},
    {31, DemoRoad::loop}, {32, DemoRoad::sprint}, {33, DemoRoad::loop},
    {34, DemoRoad::sprint}, {35, DemoRoad::loop}, {36, DemoRoad::sprint},
    {41, DemoRoad::loop}, {42, DemoRoad::sprint}, {43, DemoRoad::loop},
    {44, DemoRoad::sprint}, {45, DemoRoad::loop}, {46, DemoRoad::sprint},
    {51, DemoRoad::loop}, {52, DemoRoad::sprint}, {53, DemoRoad::loop},
    {54, DemoRoad::sprint}, {55, DemoRoad::loop}, {56, DemoRoad::sprint},
    {61, DemoRoad::loop}, {62, DemoRoad::sprint}, {63, DemoRoad::loop},
    {64, DemoRoad::sprint}, {65, DemoRoad::loop}, {66, DemoRoad::sprint},
    {71, DemoRoad::loop}, {72, DemoRoad::sprint}, {73, DemoRoad::loop},
    {74, DemoRoad::sprint}, {75, DemoRoad::dense}, {76, DemoRoad::sprint}
}};

// The stage's one trackside camera, of the first camera set: its mark's tag and its place, beside
// the road outside the start line.
struct TracksideCamera {
    std::uint8_t tag = 0;
    std::int32_t x = 0, z = 0;
};
TracksideCamera demo_trackside_camera();

// Where the first texture info file ("files/a/textinfo") holds the road's record: the byte it
// starts at and its size.
struct InfoRecordPlace {
    std::size_t at = 0, size = 0;
};
InfoRecordPlace road_info_place();
// The marks info's cells (files/m/markinfo): each a square of 16 texels of the marks texture (the
// main HUD sheet's plate), cell n's top left here. Cell n is square n of a 16 x 16 grid over the
// texture, but the lens flare's ten cells (64 to 73) and the sparks' (88), which lie at the pieces
// the sheet draws for them in its corner the HUD leaves free.
inline constexpr std::size_t marks_cells = 256;
std::array<std::uint32_t, 2> marks_cell_place(std::size_t n);
// The road record's four ground kinds, one a quarter of a face, from this byte of the record: the
// demo's road is gravel (ground kind 2), loose ground that the wheels throw grit and dust off;
// tarmac is ground kind 1.
inline constexpr std::size_t road_ground_kinds_at = 32;
inline constexpr std::uint8_t road_ground_kind = 2, tarmac_ground_kind = 1;
// The grass beside the road (the project's choice): bands of ground faces from both edges of the
// road outwards, of ground kind 7 (grass), drawn with the road picture's grass verge. A car that
// runs off the road drives on over grass instead of meeting the course's edge at the road's; inside
// the loop the grass goes on to its middle.
// Their texture number in the faces; their texture info record is the one after the loose stage's.
inline constexpr std::uint8_t verge_texture = 5, grass_ground_kind = 7;
// Where the bands begin and end past the road's outer edge and past its inner edge, in metres: a
// face is kept with the road's quad beside it, so it reaches no farther from that quad's middle
// than the 32 m cells round the quad's own.
inline constexpr std::array<double, 2> outer_verge_edges{0, 20};
inline constexpr std::array<double, 2> inner_verge_edges{0, 20};
// The grass record's place in the first texture info file (the road's place's size).
InfoRecordPlace verge_info_place();
// The words the wheels' emitters throw by on loose ground, one a quarter: the dust word (bits 6
// and 7 the dust cloud's life, the low six a sprite cell) and the grit word (bits 6 and up the
// grit count's bound, the low six the cell whose sub-cells the stones take): the cells the demo's
// ground mask draws the gravel's dust and stones in.
inline constexpr std::size_t road_dust_words_at = 20, road_grit_words_at = 16;
inline constexpr std::uint8_t road_dust_word = 0x80 | demo::gravel_dust_cell, road_grit_word = 0xC0 | demo::stones_cell;
// The stage's sun, in 256ths of a turn: its turn against the sky's (ahead of the car at the start)
// and its height over the horizon.
inline constexpr std::uint32_t demo_sun_turn = 184, demo_sun_height = 8;

// The event flows' intro and wait pictures: one colour, 80 x 60 stretched over the screen. The
// slides of the cars' slideshows: slide 01 of each, the car's sides.
inline constexpr std::uint8_t menu_picture_ink = 90;
inline constexpr std::uint32_t demo_slide = 1;
// The six rallies' stage maps that the stage choices show (demo::stage_map_picture): the maps'
// own colour (red in bits 16..23) across most of their box in the picture's left half, whose
// middle row the route crosses at each stage's ends.
inline constexpr std::uint32_t stage_map_colour = demo::stage_map_colour;
using demo::stage_map_x0, demo::stage_map_x1, demo::stage_map_y0, demo::stage_map_y1, demo::stage_map_middle_row,
    demo::stage_map_route_x0, demo::stage_map_route_x1;

// The demo player's keys, as the player record holds them (the game's key codes, by place: left,
// right, accelerate, brake, handbrake, gear up, gear down, lights, a place of no control, camera,
// pause, reset; the race's controls take places 4 to 6 as the handbrake, gear up and gear down):
// the project's choice for a keyboard driver, which README names. Left and Right steer, Up
// accelerates, Down brakes; A and Z shift up and down, Space the handbrake; L the lights, C the
// camera, P the pause, R puts the car back on the road.
struct DemoKey {
    const char* name;
    std::uint8_t code;
};
inline constexpr std::array<DemoKey, 12> demo_keys{{{"Left", 0x68},  {"Right", 0x69}, {"Up", 0x66}, {"Down", 0x6B},
                                                   {"Space", 0x39}, {"A", 0x1E},     {"Z", 0x2C}, {"L", 0x26},
                                                   {"K", 0x25},     {"C", 0x2E},     {"P", 0x19},  {"R", 0x13}}};
// The key codes alone, in the record's order.
inline constexpr std::array<std::uint8_t, 12> demo_player_keys = [] {
    std::array<std::uint8_t, 12> codes{};
    for (std::size_t k = 0; k < codes.size(); ++k) codes[k] = demo_keys[k].code;
    return codes;
}();
// Players 2 to 4's keys, in the same order: the project's choice, so that four players share a
// keyboard with no key in common, and none of them a key the first player's set or the race's
// hot keys (the function keys, Escape, Return) use. Player 2 keeps the keypad the game starts him
// on (keypad 6 accelerates, + and . shift up and down, 0 is the handbrake); player 3 drives with
// the left hand's letters (E S D F to accelerate, steer and brake, W and X to shift, V the
// handbrake), player 4 with the right hand's (U N M J, I and O to shift, H the handbrake) and the
// digits.
inline constexpr std::array<std::array<std::uint8_t, 12>, 3> demo_other_players_keys{{
    // keypad 1 2 6 3 0 + . - 8 9 5 4
    {0x4F, 0x50, 0x4D, 0x51, 0x52, 0x4E, 0x53, 0x4A, 0x48, 0x49, 0x4C, 0x4B},
    // S F E D V W X T Q G B Y
    {0x1F, 0x21, 0x12, 0x20, 0x2F, 0x11, 0x2D, 0x14, 0x10, 0x22, 0x30, 0x15},
    // N M U J H I O 7 8 9 0 -
    {0x31, 0x32, 0x16, 0x24, 0x23, 0x17, 0x18, 0x08, 0x09, 0x0A, 0x0B, 0x0C},
}};

// The demo player's gearbox: 2, automatic (0 manual, 1 semi-automatic).
inline constexpr std::uint32_t demo_gearing = 2;

// The folder's options (var/zelk.toml), with the lens flare on (as the folder made for a player
// has it) or off (as the tests' folder has it). A tests' folder (`for_tests`) also limits the game
// to 20 frames a second, as a player's frame-limit option does: the same races, screens and keys
// for a third of the frames drawn at a display's 60.
// The cars a won arcade level gives (the options' second car list), the project's choice: the
// first level won gives car 1, the car screens' second car, in its own paint; the levels won after
// it find no car left to give.
inline constexpr std::array<std::uint32_t, 1> demo_cars_to_win{1};
std::string demo_options(bool lens_flare, bool for_tests = true);

// Message k of the demo language as a screen shows it (a numbered text, "Text {k}", or one of the
// demo's own words), its escaped blanks and line ends ("\s", "\n") as the characters they stand for.
std::string demo_message_shown(std::uint32_t k);

// The folder's files, given the game's sample file names (the audio engine's names store, each a
// game path with '\\' and "%" for the language's folder).
DemoFolder demo_folder(const std::vector<std::string>& sound_names);
// The same with the sound names the audio engine lists for the race, built afresh.
DemoFolder build_demo_folder();
// Its bytes as built_once keeps them for every process of the test program (built_once.hpp):
// what build_demo_folder gives, built once, and read once a process (a caller that changes it takes
// a copy).
const DemoFolder& demo_folder();
// The outside files the folder's bytes are built from (the typefaces its font sheets are drawn in).
std::vector<std::filesystem::path> demo_folder_inputs();
// Every car model's two paints by its car number, as its plates and the tables' car badges show them.
std::array<demo::CarPaint, demo::badged_car_count> demo_car_paints();

// The folder's files that change (or are added) to stand the object beside the road, its
// material's contact class the one given: the course, the preferences, the objects' kind records
// and the object's file.
std::vector<FolderFile> roadside_object_files(const DemoFolder& demo, const RoadsideObject& object,
                                              std::uint8_t material_class);

// Writes every file below the folder (making it and its folders); files already there are
// replaced, others are left alone.
void write_folder(const std::filesystem::path& folder, const DemoFolder& demo);

// The command that starts a race in the folder: `cd`, then the program with --stage and --car.
std::string start_command(const std::filesystem::path& program, const std::filesystem::path& folder,
                          const DemoFolder& demo);

}  // namespace zelk::test
