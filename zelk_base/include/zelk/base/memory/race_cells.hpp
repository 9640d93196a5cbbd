// The race's inline cells of the Session: records of the race's variables, each behind its own
// borrow flag, with the byte layout of each record. The race reaches them only through its
// owners' accessors (zelk/core/race/owners.hpp), so a borrow conflict names the accessor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/computer_driving_record.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/notice_queue_record.hpp"
#include "zelk/base/memory/race_camera_records.hpp"
#include "zelk/base/memory/time_code_key.hpp"

namespace zelk::race {

// The race settings: the mud's per-car counts, the best line's checkpoint count, ticks, the split
// mode, the race's copy of the front end's choices, the race's own words (player slots, gearboxes,
// race and mode words, the local car, the finish and stage objects, the drawing words, the freeze
// pair and the one car, three bytes) and, last, the pause byte. The car and player counts are the
// race view cell's.
namespace settings_cell {
// The mud step's counts, one a mud texture (a to d): the texels to throw ("mtoadd", f32), the
// splashes to try ("btoadd", f32), the texels thrown ("moncar", stops at 0x60000) and the
// splashes made ("boncar", stops at 0x1000). The level load clears all sixteen.
inline constexpr std::size_t mud_to_add = 0;        // four f32
inline constexpr std::size_t splashes_to_add = 16;  // four f32
inline constexpr std::size_t mud_on_car = 32;       // four words
inline constexpr std::size_t splashes_on_car = 48;  // four words
inline constexpr std::size_t mud_counts_size = 64;
inline constexpr std::size_t numsorted = 64;        // "numsortd": the best line's checkpoints
inline constexpr std::size_t race_ticks = 68;
inline constexpr std::size_t split_mode = 72;  // morvasplitmode
inline constexpr std::size_t track = 76;
inline constexpr std::size_t direction = 80;
inline constexpr std::size_t rally = 84;
inline constexpr std::size_t stage = 88;
inline constexpr std::size_t game_mode = 92;  // morvagmode
inline constexpr std::size_t mipmapping = 96;
inline constexpr std::size_t lens_flare = 100;
inline constexpr std::size_t reflections = 104;
inline constexpr std::size_t car_shadow = 108;
inline constexpr std::size_t car_detail = 112;
inline constexpr std::size_t headlights = 116;
inline constexpr std::size_t league = 120;
inline constexpr std::size_t further = 124;
inline constexpr std::size_t car_kinds = 128;     // eight words: car kind n of car block n
inline constexpr std::size_t player_slots = 160;  // four words: each player's tyre choice
inline constexpr std::size_t player_words = 176;  // four words, one a player
inline constexpr std::size_t gearboxes = 192;     // four words, one a player
inline constexpr std::size_t race_words = 208;    // five words the credits and test launches set
inline constexpr std::size_t mode_word = 228;     // 1 in the arcade and the editor's free play
inline constexpr std::size_t local_car = 232;     // the local player's car in a networked race
inline constexpr std::size_t finish_object = 236;  // 1 + the slot of object 122 (else 121), 0: none
inline constexpr std::size_t stage_object = 240;   // the object of object slot 64
inline constexpr std::size_t word_1480 = 244;      // -1 before the last replay plays
inline constexpr std::size_t word_1512 = 248;      // cleared before every race loop
inline constexpr std::size_t word_1980 = 252;      // cleared by a developer launch before its race
inline constexpr std::size_t cheat_switch = 256;   // the word the lasting race cheats turn on
// The finish routine's race variables 0, 1, 3 and 13 (1 and 13 switches) and its fade switch.
inline constexpr std::size_t finish_word_0 = 260;
inline constexpr std::size_t finish_flag_1 = 264;
inline constexpr std::size_t finish_word_3 = 268;
inline constexpr std::size_t finish_flag_13 = 272;
inline constexpr std::size_t finish_fade_on = 276;
// The words a view's objects and cars are drawn with beside the shine switch, which is the
// reflections word above: the view kind and view mode, the shine distance and the gauge word.
// Nothing in a race's set-up or its steps gives any of the four a value, so each keeps its first
// value, 0, in every race: the objects' lamps count the cars as view kind 0 and view mode 0 ask,
// the cars shine at 261,344/262,144 of their level and the gauge shows its first picture. Byte
// 280 is free.
inline constexpr std::size_t view_kind = 284;
inline constexpr std::size_t view_mode = 288;
inline constexpr std::size_t shine_distance = 292;  // i32
inline constexpr std::size_t gauge_word = 296;
// The pair the keyboard step stores every turn (a zero word, then the race-frozen flag), and
// beside it the one car's number (0..7) and the one-car mode byte.
inline constexpr std::size_t freeze_word = 300;
inline constexpr std::size_t frozen = 304;
inline constexpr std::size_t one_car = 308;
inline constexpr std::size_t one_car_mode = 312;     // byte
inline constexpr std::size_t colour_ramps_on = 313;  // byte: the colour ramps follow the course's lamps
inline constexpr std::size_t extra_plates = 314;     // byte: the race asks for the extra plates
inline constexpr std::size_t credits_byte = 315;     // byte: set by the credits race's settings
// The glow-freezing byte (set: the lamps' glow stays as it is and no skids are laid) and the
// skids' own switch (set: no skid is laid or drawn). Nothing in a race sets either; both start 0.
inline constexpr std::size_t glow_frozen = 316;      // byte
inline constexpr std::size_t skids_off = 317;        // byte
inline constexpr std::size_t paused = 318;           // byte "gmpaused", the last field
inline constexpr std::size_t size = 319;

constexpr std::size_t car_kind(std::size_t car) {
    return car_kinds + 4 * car;
}
constexpr std::size_t player_slot(std::size_t player) {
    return player_slots + 4 * player;
}
constexpr std::size_t gearbox(std::size_t player) {
    return gearboxes + 4 * player;
}
static_assert(car_kind(8) == player_slots && gearbox(4) == race_words && paused + 1 == size);
}  // namespace settings_cell

// The race view cell: view switches, the views' cars (car-block handles or 0), the counts, the
// race's own option value and g_currentCar.
namespace view_cell {
inline constexpr std::size_t view1_on = 0;
inline constexpr std::size_t view2_on = 4;
inline constexpr std::size_t view1_car = 8;
inline constexpr std::size_t view2_car = 12;
inline constexpr std::size_t lamps_wanted = 16;
inline constexpr std::size_t after_credits = 20;
inline constexpr std::size_t view_switch = 24;
inline constexpr std::size_t car_count = 28;
inline constexpr std::size_t players = 32;
inline constexpr std::size_t views = 36;
inline constexpr std::size_t race_option = 40;
inline constexpr std::size_t current_car = 44;
inline constexpr std::size_t option_bits_1 = 48;  // players 1 and 2
inline constexpr std::size_t option_bits_2 = 52;
// The replay viewer's hold: set by the viewer's panel drawing, cleared when its race starts and
// ends; while it is set the view strips are not drawn.
inline constexpr std::size_t viewer_hold = 56;
// Read by the race frame's views: the camera code (a replay camera layout below 256), the view
// being drawn, the car base of the third and fourth views (their cars are places base + 2 and
// base + 3) and the car places of players 0 and 1. (The two-view layout is the race settings'
// split mode.)
inline constexpr std::size_t camera_code = 60;
inline constexpr std::size_t current_view = 64;
inline constexpr std::size_t car_base = 68;
inline constexpr std::size_t player_places = 72;  // two words
// The layout the players chose for three or four views (the hot key steps it).
inline constexpr std::size_t split_choice = 80;
inline constexpr std::size_t size = 84;
}  // namespace view_cell

// The front end's race settings (the race state store): the race-settings option word as an
// enumeration (tag 0: the value 0, tag 1: the value 1, tag 2: the carried value), the wanted
// players and split mode, the overlay's steering, the event's choices, and per player its option
// bits, car-parts-left bits and a word of its own, its car record (67 words: damage, tyre choice,
// set-up percentages, option flags) and its race record (29 words: a car value, times, floats).
namespace state_cell {
inline constexpr std::size_t race_settings_tag = 0;
inline constexpr std::size_t race_settings_value = 4;
inline constexpr std::size_t players_wanted = 8;
inline constexpr std::size_t split_mode_wanted = 12;
inline constexpr std::size_t steering = 16;
inline constexpr std::size_t game_mode = 20;
inline constexpr std::size_t league = 24;
inline constexpr std::size_t track = 28;
inline constexpr std::size_t further_switch = 32;
inline constexpr std::size_t car_kind_1 = 36;
inline constexpr std::size_t car_kind_2 = 40;
inline constexpr std::size_t direction = 44;
inline constexpr std::size_t lens_flare = 48;
inline constexpr std::size_t reflections = 52;
inline constexpr std::size_t car_shadow = 56;
inline constexpr std::size_t car_detail = 60;
inline constexpr std::size_t headlights = 64;
inline constexpr std::size_t stage_number = 68;  // counted from 1
inline constexpr std::size_t rally_number = 72;
inline constexpr std::size_t car1_word_mode2 = 76;
inline constexpr std::size_t arcade_start = 80;
inline constexpr std::size_t option_bits = 84;   // four words
inline constexpr std::size_t parts_left = 100;   // four words
inline constexpr std::size_t car_kind_3 = 116;
inline constexpr std::size_t car_kind_4 = 120;
inline constexpr std::size_t tune_choice = 124;
inline constexpr std::size_t player_words = 128;  // four words
inline constexpr std::size_t car_record_size = 268;
inline constexpr std::size_t car_records = 144;
inline constexpr std::size_t race_record_size = 116;
inline constexpr std::size_t race_records = car_records + 4 * car_record_size;
// The words the event actions read: the simulation unlock word (1: the simulation is open; no
// step sets it, so it stays locked) and the single-rally launch word (1 while one player of a
// several-player event races alone, as the launch sets it).
inline constexpr std::size_t simulation_unlock = race_records + 4 * race_record_size;
inline constexpr std::size_t single_rally_launch = simulation_unlock + 4;
inline constexpr std::size_t size = single_rally_launch + 4;
}  // namespace state_cell

// The shared owner's input cell: the joystick's three axes and the steering input.
namespace input_cell {
inline constexpr std::size_t joy_x = 0;
inline constexpr std::size_t joy_y = 4;
inline constexpr std::size_t joy_z = 8;
inline constexpr std::size_t steering_input = 12;
inline constexpr std::size_t size = 16;
}  // namespace input_cell

// The shared owner's course place: the course's place, then the eight cars' places on the course.
namespace course_place_cell {
inline constexpr std::size_t course_place = 0;
inline constexpr std::size_t car_places = 4;  // eight words
inline constexpr std::size_t size = car_places + 8 * 4;
}  // namespace course_place_cell

// The physics owner's cells: the car offsets and start heading, the dyno's times and top speed,
// the splits' colours and the stage's total time, and the current car's 53 physics words.
namespace car_offsets_cell {
inline constexpr std::size_t offset_x = 0;
inline constexpr std::size_t offset_y = 4;
inline constexpr std::size_t offset_z = 8;
inline constexpr std::size_t start_heading = 12;
inline constexpr std::size_t size = 16;
}  // namespace car_offsets_cell
namespace dyno_cell {
inline constexpr std::size_t time_0_60 = 0;
inline constexpr std::size_t time_0_100 = 4;
inline constexpr std::size_t top_speed = 8;
inline constexpr std::size_t size = 12;
}  // namespace dyno_cell
namespace splits_cell {
inline constexpr std::size_t split_colours = 0;
inline constexpr std::size_t total_time = 4;
inline constexpr std::size_t size = 8;
}  // namespace splits_cell
// The current car's physics words, in the developer window's order; word n lies at byte 4 n.
namespace car_physics_cell {
inline constexpr std::array<std::string_view, 53> words{
    "framernd", "colcrnr",  "collamt",  "landamt1", "landamt2", "landamt3",    "landamt4",      "landamt",
    "susph",    "susps",    "hardsusp", "softsusp", "speed",    "fwhlspd",     "rwhlspd",       "fwhlspin",
    "rwhlspin", "water",    "surface",  "wetness",  "ruffspd",  "ruffhardspd", "rufflosoftspd", "lowmul",
    "gearch",   "gearin",   "brakeon",  "turboon",  "drivetype", "rlim",       "revs",          "rexp",
    "rexs",     "brkbal",   "chncnoel", "chncnol1", "chncnol2", "chncnol3",    "chncnol4",      "chncnolf",
    "chncnolb", "chncyoel", "chncyol1", "chncyol2", "chncyol3", "chncyol4",    "chncyolf",      "chncyolb",
    "tyref",    "tyrer",    "tyretype", "tyrecontact", "tyremiles"};
constexpr std::size_t word(std::size_t n) {
    return 4 * n;
}
inline constexpr std::size_t size = 4 * words.size();
}  // namespace car_physics_cell

// The replay owner's cells: the finish time (rounded and not), the play-back's seconds, ticks and
// two camera words, and the replay's six sizes.
namespace finish_time_cell {
inline constexpr std::size_t timer = 0;
inline constexpr std::size_t unrounded = 4;
inline constexpr std::size_t size = 8;
}  // namespace finish_time_cell
namespace play_back_cell {
inline constexpr std::size_t seconds = 0;
inline constexpr std::size_t ticks = 4;
inline constexpr std::size_t cameras = 8;  // two words
inline constexpr std::size_t size = 16;
}  // namespace play_back_cell
namespace replay_sizes_cell {
inline constexpr std::size_t sizes = 0;  // six words
inline constexpr std::size_t size = 24;
}  // namespace replay_sizes_cell

// The frame owner's cell: the frame step's scratch word "stemp" (its developer switch: the frame
// rate shown), then the camera block's values E and A that the finish routine sets.
namespace frame_cell {
inline constexpr std::size_t scratch = 0;
inline constexpr std::size_t camera_e = 4;
inline constexpr std::size_t camera_a = 8;
inline constexpr std::size_t size = 12;
}  // namespace frame_cell

// The race set-up record: start tables, arcade places, the view share (3,120 bytes). The game
// starts it with the arcade's time percentages (36 words, entry 6g + s being 25 - 3g - 2s) and
// its time factors (23 f32, one per car model).
namespace setup_cell {
inline constexpr std::size_t size = 3120;
// The arcade's computer car count of each rally (the set-up tables' first piece).
inline constexpr std::size_t arcade_car_counts = 320;
inline constexpr std::size_t rally_count = 6;
// The computer car count N of the race being set up, taken from the rally's.
inline constexpr std::size_t arcade_car_count = 3064;
inline constexpr std::size_t time_percentages = 128;
inline constexpr std::size_t time_factors = 2576;
inline constexpr std::size_t percentage_count = 36, factor_count = 23;
}

// The error list (the Session's error_list, which the level load reads from the stage's files):
// 256 records of 32 bytes (u32, f32, f64, u32, two words, u32 flag).
namespace error_list {
inline constexpr std::size_t record_size = 32;
inline constexpr std::size_t record_count = 256;
inline constexpr std::size_t size = record_size * record_count;
}  // namespace error_list

// The league table: ten names, then sixteen rows of ten words.
namespace league_cell {
inline constexpr std::size_t names = 0;
inline constexpr std::size_t rows = 40;
inline constexpr std::size_t size = rows + 16 * 10 * 4;
}  // namespace league_cell

// The tyre-change record: the holder's 32-byte name, then the time word.
namespace tyre_change {
inline constexpr std::size_t holder = 0;
inline constexpr std::size_t time = 32;
inline constexpr std::size_t size = 36;
}  // namespace tyre_change

// The course cell: the car light table (34 records of 36 words), the split car time, then what the
// level load leaves: the mud colours, the best line's surface shares, camera counts, ground blends,
// "numblo", "numsortedm1", line tag and map anchor count.
namespace course_cell {
inline constexpr std::size_t light_record_words = 36;
inline constexpr std::size_t light_record_size = light_record_words * 4;
inline constexpr std::size_t light_table = 0;
inline constexpr std::size_t light_table_size = 34 * light_record_size;  // 4,896
inline constexpr std::size_t split_car_time = light_table_size;
inline constexpr std::size_t mud_colours = split_car_time + 4;     // 256 words
inline constexpr std::size_t surface_shares = mud_colours + 1024;  // 16 i32
inline constexpr std::size_t camera_1_count = surface_shares + 64;
inline constexpr std::size_t camera_2_count = camera_1_count + 4;
inline constexpr std::size_t ground_blend_1 = camera_2_count + 4;  // point 4's ground blends, from the wheel surfaces
inline constexpr std::size_t ground_blend_0 = ground_blend_1 + 4;
inline constexpr std::size_t numblo = ground_blend_0 + 4;
inline constexpr std::size_t numsortedm1 = numblo + 4;
inline constexpr std::size_t line_tag = numsortedm1 + 4;
inline constexpr std::size_t map_anchor_count = line_tag + 4;
// The mud step's running state: the two mud tallies, each of the running period and of the
// last (f32); the running step's texel and splash counts, its nibble counter (only the top four
// bits count), colour (0x00RRGGBB) and pool texture; the frame counter (0..13) with the current
// mud texture (0..3) after it; the state of the mud's random generator and the mud floor (f32).
// The level load clears the two running tallies, the frame counter and the current texture.
inline constexpr std::size_t mud_tally_1 = map_anchor_count + 4;  // running, then last
inline constexpr std::size_t mud_tally_2 = mud_tally_1 + 8;       // running, then last
inline constexpr std::size_t mud_texel_count = mud_tally_2 + 8;
inline constexpr std::size_t mud_splash_count = mud_texel_count + 4;
inline constexpr std::size_t mud_nibble = mud_splash_count + 4;
inline constexpr std::size_t mud_colour = mud_nibble + 4;
inline constexpr std::size_t mud_pool_texture = mud_colour + 4;
inline constexpr std::size_t mud_frame_counter = mud_pool_texture + 4;
inline constexpr std::size_t mud_texture = mud_frame_counter + 4;
inline constexpr std::size_t mud_random = mud_texture + 4;
inline constexpr std::size_t mud_floor = mud_random + 4;
// The place of the flare the game's mode 8 draws at a car light: x, y, z (16.16).
inline constexpr std::size_t flare_place = mud_floor + 4;
inline constexpr std::size_t size = flare_place + 12;
}  // namespace course_cell

// The kept places of the game's mode 7: 256 records of 32 bytes, each a car's view kind, its
// position x, y, z (16.16), one more word of the car, two words nothing reads and the in-use word
// (1 in use, 0 free). A stage load empties them.
namespace kept_place {
inline constexpr std::size_t view_kind = 0;
inline constexpr std::size_t position = 4;  // three i32
inline constexpr std::size_t car_word = 16;
inline constexpr std::size_t in_use = 28;
inline constexpr std::size_t record_size = 32;
inline constexpr std::size_t record_count = 256;
inline constexpr std::size_t size = record_size * record_count;
constexpr std::size_t record(std::size_t n) {
    return n * record_size;
}
}  // namespace kept_place

// The views' face-group switches (0 or 1): the game's mode 5 draws only the cars' ticked groups.
inline constexpr std::size_t face_group_count = 72;
using FaceGroupSwitches = std::array<std::uint32_t, face_group_count>;

// The automatic set-ups of the 36 arcade courses: ride height "h", stiffness "s", the optional
// tyre word "g" (the wheels' surface table, 0..5; -1 none) and the gearing word plus one; the
// middle values until game data fills them, on dry-gravel tyres (3): a car set up without a tyre
// has no grip column for its wheels, and its race is refused at its first physics step.
inline constexpr std::size_t auto_setup_count = 36;
inline constexpr std::int32_t auto_setup_tyre = 3;
using AutoSetupTable = std::array<std::array<std::int32_t, 4>, auto_setup_count>;
constexpr AutoSetupTable middle_auto_setups() {
    AutoSetupTable table{};
    for (auto& entry : table) entry = {128, 128, auto_setup_tyre, 3};
    return table;
}

// The credits' scroll over the credits race: the row position of the script's first line, the
// game-clock time of the last pixel moved and the flag set once the credits have rolled off.
struct CreditsState {
    std::int32_t y = 0;
    std::uint32_t t = 0;
    std::uint8_t done = 0;
};

// The special-race word: what kind of race runs besides the ordinary ones.
enum class SpecialRace : std::uint32_t { Ordinary = 0, DeveloperCourse = 1, LastReplay = 2 };

// The replay owner's input record: the current car's input as its device or its tape gives it,
// throttle A, key bits, steering B, brake C, and 96 bytes further the controls record (steering,
// throttle, brake and handbrake requests, gear up, gear down, direction).
struct InputRecord {
    std::int32_t a = 0;
    std::uint32_t keys = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    std::array<std::int32_t, 7> controls{};
};
namespace controls {
inline constexpr std::size_t steering = 0, throttle = 1, brake = 2, handbrake = 3, gear_up = 4, gear_down = 5,
                             direction = 6;
}

// The front end's words of an arcade race beside the race state: the record flag written before
// the race (0 when the stage's records are not to be kept), the course's best time copied from
// its best-times entry (the time, the word after the total, the car, the name and the 8-byte
// figure after the row's extra word), and what the car display of a won level sets beside the
// player's car and set-up in the race state: the course-best word and the level slot (5 - level).
struct ArcadeRaceWords {
    std::uint32_t record_flag = 0;
    std::int32_t best_time = 0;
    std::uint32_t best_after_total = 0, best_car = 0;
    std::array<std::uint8_t, 32> best_name{};
    std::array<std::uint8_t, 8> best_figure{};
    std::uint32_t course_best = 0, level_slot = 0;
};

using SettingsRecord = Image<settings_cell::size>;
using ViewRecord = Image<view_cell::size>;
using StateRecord = Image<state_cell::size>;
// The front end's race settings as the game starts with them.
StateRecord starting_state_record();
using SetupRecord = Image<setup_cell::size>;
// The set-up record as the game starts with it.
SetupRecord starting_setup_record();
using TyreChangeRecord = Image<tyre_change::size>;
using CourseRecord = Image<course_cell::size>;
using LeagueRecord = Image<league_cell::size>;


struct RaceCells {
    InlineSection<SettingsRecord> settings;
    InlineSection<ViewRecord> view;
    InlineSection<StateRecord> state;
    InlineSection<SetupRecord> setup;
    InlineSection<TyreChangeRecord> tyre_change;
    InlineSection<CourseRecord> course;
    InlineSection<LeagueRecord> league;
    InlineSection<Image<input_cell::size>> input;
    InlineSection<Image<course_place_cell::size>> course_place;
    // The physics owner's, the replay owner's and the frame owner's cells.
    InlineSection<Image<car_offsets_cell::size>> car_offsets;
    InlineSection<Image<dyno_cell::size>> dyno;
    InlineSection<Image<splits_cell::size>> splits;
    InlineSection<Image<car_physics_cell::size>> car_physics;
    // The race camera's records, which the car steps of the players' cars move.
    InlineSection<RaceCameraRecords> race_camera;
    // The cars' damage notice queues, which the car steps fill and empty; a race's start empties
    // them.
    InlineSection<NoticeQueues> notice_queues;
    InlineSection<Image<finish_time_cell::size>> finish_time;
    InlineSection<Image<play_back_cell::size>> play_back;
    InlineSection<Image<replay_sizes_cell::size>> replay_sizes;
    InlineSection<Image<frame_cell::size>> frame;
    // The frame's hold byte: while its bit 0 is set the credits do not end when they have rolled
    // off. Nothing in the game sets it.
    InlineSection<std::uint8_t> frame_hold;
    // The game's own debug mode (5, 6, 7, 8, 0xC, 0x11 and 0x12 draw differently; 0 none), and
    // the views' switch 9 "View marks" (the effects on the view), which a stage load sets on.
    InlineSection<std::uint32_t> debug_mode;
    InlineSection<std::uint8_t> view_marks{1};
    InlineSection<Image<kept_place::size>> kept_places;
    InlineSection<FaceGroupSwitches> face_groups;
    // The replay owner's plain words "rpchunk" and "rpframe": the block and the frame being played.
    std::uint32_t replay_chunk = 0;
    std::uint32_t replay_frame = 0;
    // The replay owner's time-code key, under its lock.
    GuardedSlot<std::uint64_t> time_code_key{default_time_code_key};
    // The replay owner's input record, which the drive step fills car by car; the settings text's
    // replay keys (the viewer's direct keys) and season code (kept in a replay's header).
    InputRecord input_record;
    std::uint32_t replay_keys = 0;
    std::uint32_t season_code = 0;
    // The race messages' text buffer: 16 bytes of text, then 16 bytes of marks.
    InlineSection<Image<32>> message_texts;
    InlineSection<CreditsState> credits;
    // The race set-up's computer-driving record and drive settings.
    InlineSection<ComputerDrivingRecord> computer_driving;
    InlineSection<DriveSettings> drive_settings;
    InlineSection<SpecialRace> special_race;
    InlineSection<ArcadeRaceWords> arcade;
    // The shared owner's no-replay byte (the settings text's `noreplay`: no race is recorded) and
    // its byte two after it, which the credits race clears.
    std::uint8_t no_replay = 0;
    std::uint8_t shared_byte_2 = 0;
    // Set by the race frame step to whether the race shows more than two views.
    std::uint8_t more_than_two_views = 0;
    // Plain words of the race's start: the scale of the set-up percentages, the arcade start
    // position, the arcade seed, the byte that allows a race without a best line, the stage time
    // the copy out reads in game mode 0, the two model words of the chosen cars and the eight
    // per-car words of the car parts.
    float percent_scale = 2.56f;
    std::uint32_t arcade_start = 0;
    std::uint32_t arcade_seed = 0;
    std::uint32_t arcade_cars = 0;  // the arcade race's computer cars, as a replay's header gives them
    // The game's random state: three words the start-up's seed step sets alike and a pending race
    // seed sets again at a level load. Word 0 is the game's own generator and the arcade draws'
    // first (generator A), word 1 the race's shared generator (B), word 2 the engine tables'
    // (their fill starts it from 1,234,567 and draws from it).
    std::array<std::uint32_t, 3> random_state{};
    // The fourth word a pending race seed sets.
    std::uint32_t generator_d = 0;
    std::uint8_t no_best_line = 0;
    std::uint32_t stage_time = 0;
    std::array<std::uint32_t, 2> model_words{};
    std::array<std::uint32_t, 8> car_part_words{};
    AutoSetupTable auto_setups = middle_auto_setups();
    // The start grid's push of the kept cars' pace per checkpoint apart.
    float pace_push = 0.0f;
    // The race start's own words: set to 1 while the chosen cars are checked and the race is
    // started; the byte the level load clears as it begins; the record each car's start place
    // works in (cleared after every car); the settling word, 1 while a settling round steps the
    // cars' frame; the game clock at the race's start, three times.
    std::uint32_t race_started = 0;
    std::uint8_t level_byte = 0;
    std::array<std::uint8_t, 100> start_record{};
    std::uint32_t settling = 0;
    std::array<std::uint32_t, 3> start_times{};
};

}  // namespace zelk::race
