// The shared car state that the frame drawing reads instead of the car blocks: a car kind's file
// number, the viewed car's matrices, its lamp figures in 16.16 and its lamp points in view space,
// and for every shown car one draw item (impact marks, heat and engine damage levels, wheels,
// the model's vector) that also hands what the last drawing left in it back to the car; and the
// answer whether the sound objects are shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/car_projections.hpp"
#include "zelk/base/memory/marks_settings.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t unset_window_count = 0x80000000;
inline constexpr std::string_view file_number_past = "a car file number above 0x21 (past g_lightRecords)";
inline constexpr std::string_view light_figure_leaves =
    "a light record figure whose times 65536 / 1000 leaves 32 bits";

// The car file number of a car kind (kinds held to 0..33).
std::uint32_t car_file_number(std::int32_t kind);
// A file number past 33 is refused.
Status check_file_number(std::uint32_t file);

// A light figure in thousandths as 16.16: f 65,536 / 1,000 truncated toward zero.
Result<std::int32_t> light_figure(std::int32_t thousandths);
// The six figures of a model (lamp pair 1 x, y, z, lamp pair 2 x, y, z, its words 16 to 21) in
// 16.16, the two y lowered by 45,875 (0.7).
Result<std::array<std::int32_t, 6>> lamp_figures(std::span<const std::int32_t, 6> words);
// The four lamp points (-x1, y1, z1), (x1, y1, z1), (-x2, y2, z2), (x2, y2, z2) turned by the
// car-to-view matrix in extended precision and rounded to integers in the active mode.
std::array<std::array<std::int32_t, 3>, 4> lamp_points(const std::array<std::int32_t, 6>& figures,
                                                       const x87::Matrix4& car_to_view);

// 0 for NaN or a value below 75; else (value - 75) / step as an integer in the active mode,
// held to 0..7.
std::uint32_t heat_level(float value, float step);

// Each unset count takes the next set count after it, wrapping; all unset stay unset.
std::array<std::uint32_t, 6> fill_window_counts(const std::array<std::uint32_t, 6>& counts);

struct SoundObjectsAnswer {
    bool shown = false;
    bool count_present = false;
    std::uint32_t count = 0;
};
// File 33 never shows them; otherwise the viewed car's sound count (0 with the sound off),
// shown above 9.
SoundObjectsAnswer share_all_cars(std::uint32_t file, std::uint32_t sound_count, bool sound_off);

inline constexpr std::string_view null_car_block = "a null car block or record";
inline constexpr std::string_view viewed_car_past = "a viewed car past the eight blocks";
inline constexpr std::string_view viewed_car_null = "the viewed car's block is null";

// Byte positions of the car block's fields that the sharing reads and writes.
namespace shared_fields {
inline constexpr std::size_t car_kind = 48;
inline constexpr std::size_t octants = 80;  // 8 words
inline constexpr std::size_t position = 216;
inline constexpr std::size_t sideways_speed = 324, forward_speed = 332;
inline constexpr std::size_t front_wheels_speed = 336, rear_wheels_speed = 340;
inline constexpr std::size_t engine_speed = 368;
inline constexpr std::size_t light_colour = 460;
inline constexpr std::size_t coolant = 548, engine_damage = 552;  // f32
inline constexpr std::size_t window_counts = 1584;                // 6 words
inline constexpr std::size_t handed_back = 1952;                  // 8 words before the animation words
inline constexpr std::size_t animation = 1984;                    // 17 words
inline constexpr std::size_t flags_byte = 32;         // bits 1, 2, 4, 8: wheels 1 to 4 lose group A in the air
inline constexpr std::size_t squeeze = 1352;          // 4 words, 0 while the wheel is off the ground
inline constexpr std::size_t handbrake = 1416;
inline constexpr std::size_t wheel_surfaces = 1672;   // group A: one word a wheel
inline constexpr std::size_t camera_view = 1480;      // "Pending 2"
inline constexpr std::size_t camera_position = 1508;  // x, y words, z float
inline constexpr std::size_t camera_turns = 1520;     // start heading, roll, pitch (floats)
inline constexpr std::size_t camera_flag = 3387;      // byte
// The crash countdown the sharing reads and counts down is the physics' hit timer
// (physics::car::hit_timer), which the contacts set.
// The viewed car's two further drawing words, the extra wheel and the lit byte, in the words
// 1208..1243 that nothing else of the car block uses.
inline constexpr std::size_t scaled_word = 1208;      // i32: shared times 2^-29 plus the session's offset
inline constexpr std::size_t viewed_float_word = 1212;  // f32
inline constexpr std::size_t fifth_wheel_words = 1216;  // 3 words, then 3 floats
inline constexpr std::size_t fifth_wheel_floats = 1228;
inline constexpr std::size_t extra_wheel = 1240;      // byte: the car has a fifth wheel
inline constexpr std::size_t lit = 1241;              // byte: set until the sharing has passed it on
}  // namespace shared_fields

// A car model record's lamp figures (words 16 to 21) and its vector (bytes 44 to 59); the
// viewed car's two matrices in its parts record.
inline constexpr std::size_t model_lamp_words = 16 * 4;
inline constexpr std::size_t model_vector_at = 44;
inline constexpr std::size_t parts_first_matrix = 256, parts_second_matrix = 320;
// The viewed car's two lamp fields in its parts record: the lamp state and the light bits.
inline constexpr std::size_t parts_lamp_a = 452, parts_lamp_b = 456;

// The viewed car's lamp words: lit only while the session's lamp switch is 1.
struct LampWords {
    std::uint32_t near_a = 0, near_b = 0;  // lamp_a * 4, lamp_b >> 3 (0 with the switch off)
    std::uint32_t far_a = 0, far_a_copy = 0, far_b = 0;  // lamp_a * 2 (twice), lamp_b << 3
    std::uint8_t off = 0;  // the switch is not 1, or both fields are 0
};
LampWords lamp_words(std::uint32_t lamp_a, std::uint32_t lamp_b, std::uint8_t lamp_switch);

// The view's words the drawing reads through the sharing: its position, four direction words,
// four floats and one more word, its lens-flare word and two further words.
struct ViewWords {
    std::array<std::int32_t, 3> position{};
    std::array<std::uint32_t, 4> direction{};
    std::array<float, 4> floats{};
    std::uint32_t extra = 0;
    std::uint32_t lens_flare = 0;
    std::array<std::uint32_t, 2> further{};
};
// The viewer words of the sharing: the view's position negated (wrapping as a 32-bit word), the
// lens-flare word only while the lens-flare option is on, the rest as the view holds them.
ViewWords viewer_words(const ViewWords& view, bool lens_flare_on);

struct CarDrawItem {
    std::array<std::uint32_t, 8> octants{};
    std::array<std::uint32_t, 7> parts_shown{};  // written by the drawing
    std::array<std::uint32_t, 8> handed_back{};  // into the car's eight words before its animation words
    std::array<std::uint8_t, 16> model_vector{};
    struct Wheel {
        float speed = 0.0f, spin_x = 0.0f;
        std::uint32_t zero = 0;
        float spin_z = 0.0f;
    };
    std::array<Wheel, 4> wheels{};
    struct FifthWheel {
        std::array<std::uint32_t, 3> words{};
        std::array<float, 3> floats{};
    };
    FifthWheel fifth;  // filled only for a car with the extra-wheel byte set
    std::uint8_t fifth_present = 0;  // the car's extra-wheel byte is set
    fields::WheelStates wheel_groups;            // groups B to F by the wheel-state copy, group A in field 2
    std::array<std::uint32_t, 6> window_counts{};  // written by the drawing, handed back to the car
    std::uint32_t heat_level = 0, engine_level = 0;
    std::uint32_t file_number = 0;
    float engine_speed = 0.0f;
    std::uint32_t light_colour = 0;
    std::uint32_t handle = 0, handle_copy = 0;
    std::uint32_t snapshot_word = 0;  // the snapshot's pending camera view, moved here
    std::uint32_t crashed = 0;        // 1 while the car's hit timer runs
    std::array<float, 4> zeros{};
    std::array<std::uint32_t, 17> animation{};  // handed back to the car's animation words
};

struct SharedCarState {
    std::array<CarDrawItem, 8> items{};
    std::array<float, 3> viewed_position{};
    std::array<std::int32_t, 6> lamp_figures{};
    ViewWords viewer;
    std::array<std::array<std::int32_t, 3>, 4> lamp_points{};
    x87::Matrix4 car_matrix{}, car_pose{}, car_to_view{};
    LampWords lamps;
    std::uint8_t lit = 0, handbrake = 0;
    float engine_speed = 0.0f;
    float scaled = 0.0f;       // 2^-29 times the car's scaled word, plus the session's offset
    float viewed_float = 0.0f;
    // The viewed car's camera words, handed back to the current car at the end.
    fields::CameraRecord camera;
    std::uint8_t listener_near = 0;
    std::uint8_t sound_objects_shown = 0;
};

struct ShareInputs {
    std::span<std::uint8_t> cars;                 // the eight car blocks
    std::array<std::uint32_t, 8> places{};        // the blocks store's car places
    std::uint32_t snapshots = 8;                  // shown-car slots with a snapshot, from slot 0
    std::uint32_t viewed_car = 0;                 // the view's car
    std::span<const std::uint8_t> models;         // the car model records
    std::span<const std::uint8_t> parts;          // the viewed car's parts record
    x87::Matrix4 view_matrix{};
    ViewWords view;
    bool lens_flare_on = false;                          // the race's lens-flare option
    std::array<std::int32_t, 6>* race_figures = nullptr;  // the race record's lamp figures in 16.16
    float level_step = 1.0f;
    std::uint32_t sound_count = 0;
    bool sound_off = false;
    std::uint8_t lamp_switch = 0;  // the session's lamp switch: 1 lights the near lamp words
    std::uint8_t flags_off = 0;    // 1: the lit and handbrake flags are cleared again
    std::uint32_t parts_count = 0;  // the viewed car's parts count: above 15 the listener is near
    // The current car: the view's car word from a worker's copy, car 0 from the live cell.
    std::uint32_t view_car_word = 0;
    bool live_cell = true;
    std::uint32_t* store_current_car = nullptr;  // the blocks store's current-car word, set slot by slot
    float scale_offset = 0.0f;  // the session's float added to the viewed car's scaled word
    // The frame's snapshot records (slot k at k * record size): each slot's pending camera view is
    // moved into its item and cleared here. Empty: no pending words.
    std::span<std::uint8_t> snapshot_table;
    // The marks settings, whose car record k each shown-car slot's item fills; none: not shared.
    Image<marks_settings::size>* marks_settings = nullptr;
};

// What a shown car's draw item reads of its block and model: its crash countdown (counted down),
// heat and engine levels, handle, file number and model vector, engine speed, colour, wheels with
// their surfaces and the fifth wheel.
void read_draw_item(CarDrawItem& item, ImageRef<blocks::car_size> car, std::uint32_t handle,
                    std::span<const std::uint8_t> models, float level_step);

// The car's record k of the marks settings from its draw item: colour, model, contact layout, the
// block handle as the matrix and vector car, the smoke input (the engine speed), the pause while
// the crash countdown runs, the two twin levels (heat and engine), the wheels' speeds and
// surfaces, and the fifth record's surface words and contact point while the car has one.
void share_marks_car(Image<marks_settings::size>& settings, std::uint32_t k, const CarDrawItem& item);

// The car the view's car word names: car 0 from the live cell or for a word past the eight.
std::uint32_t current_car(const ShareInputs& in);

// The whole sharing for one frame: the viewed car's figures, matrices, lamp points and words, its
// flags and camera words; then one draw item for each shown-car slot up to the first without a
// snapshot, the sound objects' answer, and the camera words back into the current car. A
// refusal leaves what was written before it.
Status share_car_state(SharedCarState& state, const ShareInputs& in);

}  // namespace zelk::drive
