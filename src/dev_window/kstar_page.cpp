/*
 * Draws a debug page in immediate mode: each call of `draw_kstar_page` runs the sections in turn,
 * and an open section reads the session's blocks, shows widgets and writes a value back when a
 * widget reports a change. The lights section also writes the flare place on each call while it is
 * open. What the page remembers outside the session is the light choice, the sun mark and the last
 * kept place, each reached through a function that returns a reference. Car 0 ties the sections
 * together: its view kind selects the camera record, its model the light record and its checkpoint
 * the middle of the height plot.
 */
#include "dev_window/kstar_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "debug/checkpoint_point.hpp"
#include "dev_window/dev_frame.hpp"
#include "drive/car_fields.hpp"
#include "physics/course/camera_records.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::dev_window {

namespace {

namespace kstar_kept = race::kept_place;
namespace kstar_camera = physics::camera_block;

// Car 0's fields the page reads and a kept place keeps.
namespace kstar_car {
inline constexpr std::size_t model = physics::car::model;
inline constexpr std::size_t checkpoint = drive::car::checkpoint;
inline constexpr std::size_t position = physics::camera_car::position;  // three 16.16 words
inline constexpr std::size_t view_kind = physics::camera_car::camera_view;
inline constexpr std::size_t kept_word = physics::camera_car::car_heading;
}  // namespace kstar_car

struct ModeChoice {
    const char* label;
    std::uint32_t mode;
};
constexpr ModeChoice mode_choices[] = {
    {"Off", 0},
    {"5: only the groups ticked", 5},
    {"8: a flare at the light", 8},
};

void draw_mode_choice(Session& session) {
    ImGui::TextUnformatted("The game's own mode:");
    const std::uint32_t mode = race::owner_frame::debug_mode(session);
    // A mode other than 0, 5 or 8 matches no choice, so no button is lit and the value stays as it
    // is until one is clicked.
    for (const ModeChoice& choice : mode_choices) {
        ImGui::SameLine();
        if (ImGui::RadioButton(choice.label, mode == choice.mode))
            race::owner_frame::debug_mode.set(session, choice.mode);
    }
}

// Switches 0..31 of the face groups at one value; the others keep theirs.
constexpr std::size_t face_groups_shown = 32;
void set_face_groups_shown(Session& session, std::uint32_t value) {
    auto groups = race::owner_views::face_groups::write(session);
    std::fill_n(groups->begin(), face_groups_shown, value);
}

void draw_face_groups_section(Session& session) {
    if (!ImGui::CollapsingHeader("Car's faces by group (mode 5)", 0)) return;
    ImGui::TextDisabled("Takes effect with the game's mode at 5; all start unticked (no car)");
    if (ImGui::Button("Tick all")) set_face_groups_shown(session, 1);
    ImGui::SameLine();
    if (ImGui::Button("Untick all")) set_face_groups_shown(session, 0);
    // The copy is taken after the two buttons, so a press of either shows in the boxes of the same
    // frame.
    const race::FaceGroupSwitches groups = *race::owner_views::face_groups::read(session);
    for (std::size_t g = 0; g < face_groups_shown; ++g) {
        // Eight boxes to a row: 0, 8, 16 and 24 each start a new line.
        if (g % 8 != 0) ImGui::SameLine();
        // Any nonzero switch shows as ticked, but a click stores just 1 or 0. A switch holding
        // another value keeps it until its own box is clicked or one of the two buttons is used.
        bool ticked = groups[g] != 0;
        if (ImGui::Checkbox(fmt::format("{:2}", g).c_str(), &ticked))
            (*race::owner_views::face_groups::write(session))[g] = ticked ? 1 : 0;
    }
}

constexpr std::string_view camera_kind_names[camera_kind_count] = {
    "bumper",        "bonnet",       "driver",         "drivermid",       "chase",           "medchase",
    "farchase",      "fixedreplay",  "zoomreplay",     "fixedreplayroad", "zoomreplayroad",  "overhead1",
    "overhead2",     "overhead3",    "overhead4",      "overhead5",       "frontlow",        "frontmed",
    "leftlow",       "leftmid",      "rightlow",       "rightmid",        "frontleft34",     "frontright34",
    "backleft34",    "backright34",  "rearbumper",     "roofrear",        "flwheel",         "frwheel",
    "blwheel",       "brwheel",      "intowindscreen", "intoleftwindow",  "intorightwindow", "random",
    "randomdynamic", "randomfixed",  "fronttoback",    "backtofront",     "rotfromback",     "rotfromfront",
    "freproadud",    "freproadudz",  "freproaddu",     "freproadduz",     "freptrackud",     "freptrackudz",
    "freptrackdu",   "freptrackduz", "widezoomin",     "widezoomout",
};

// The camera record's float fields in the page's order, by their word in the record.
struct KstarCameraField {
    const char* label;
    std::size_t word;
};
constexpr KstarCameraField camera_floats[] = {
    {"xfoc", kstar_camera::anchor}, {"yfoc", kstar_camera::anchor + 1}, {"zfoc", kstar_camera::anchor + 2},
    {"xoff", kstar_camera::offset}, {"yoff", kstar_camera::offset + 1}, {"zoff", kstar_camera::offset + 2},
    {"xang", kstar_camera::turns},  {"yang", kstar_camera::turns + 1},  {"zang", kstar_camera::turns + 2},
    {"mspx", kstar_camera::ease},   {"mspy", kstar_camera::ease + 1},   {"mspz", kstar_camera::ease + 2},
};
constexpr KstarCameraField camera_fish = {"fish", kstar_camera::zoom};

void draw_camera_section(Session& session) {
    if (!ImGui::CollapsingHeader("Camera (mode 6)", 0)) return;
    // The kind is clamped before it picks a record, so a view kind outside the table edits the
    // first or last record instead of reaching beyond the 52.
    const std::uint32_t kind =
        camera_kind_of(race::blocks_store::car_blocks_ref(session)->i32(kstar_car::view_kind));
    ImGui::TextUnformatted(fmt::format("View {}: {}", kind, camera_kind_name(kind)).c_str());
    ImGui::TextDisabled("Changes the view's record until the stage is loaded again");
    for (const KstarCameraField& field : camera_floats) {
        const std::size_t at = kstar_camera::record(kind, field.word);
        float value = session::read(session.view_block)->f32(at);
        // The record is written only on a frame in which the drag changed the value. One step is
        // 1/64, or 0.015625.
        if (ImGui::DragScalar(field.label, ImGuiDataType_Float, &value, 1.0f / 64.0f))
            session::write(session.view_block)->set_f32(at, value);
    }
    const std::size_t at = kstar_camera::record(kind, camera_fish.word);
    // This field is an integer in the same record, so it is read, dragged and stored as one, in
    // steps of 1, apart from the float loop.
    std::int32_t fish = session::read(session.view_block)->i32(at);
    if (ImGui::DragScalar(camera_fish.label, ImGuiDataType_S32, &fish, 1.0f))
        session::write(session.view_block)->set_i32(at, fish);
}

void draw_kept_places_section(Session& session) {
    KeptPlacesState& state = kept_places_state();
    // The lock is held for the whole section, including the calls to `keep_car_place` and
    // `go_to_kept_place`. Those take the state by reference and must not lock it themselves, since
    // a `std::mutex` cannot be taken twice by one thread.
    std::lock_guard hold(state.lock);
    if (!ImGui::CollapsingHeader("Kept places (mode 7)", 0)) return;
    if (ImGui::Button("Keep the car's place")) keep_car_place(session, state);
    ImGui::TextDisabled("Kept in memory only, until the stage is loaded again");
    // A copy made after the keep button, so a place just kept is listed at once. The loop reads
    // this copy alone, so Go and Forget can write to the session without disturbing the rows still
    // to be drawn.
    const Image<kstar_kept::size> places = *race::owner_frame::kept_places::read(session);
    for (std::uint32_t n = 0; n < kstar_kept::record_count; ++n) {
        const std::size_t at = kstar_kept::record(n);
        if (places.u32(at + kstar_kept::in_use) == 0) continue;
        // Each row repeats the labels "Go" and "Forget", and ImGui tells widgets apart by label
        // and ID stack, so the place's number is pushed to keep them distinct. Free places are
        // skipped before the push, which keeps it paired with the pop below.
        ImGui::PushID(static_cast<int>(n));
        // An empty `last_index` compares unequal to every number, so no row is marked until a
        // place has been kept or gone to.
        const char* mark = state.last_index == n ? "*" : " ";
        // The shift drops the fraction of a 16.16 word and rounds down: 98304 (1.5) shows as 1,
        // and -98304 (-1.5) as -2.
        ImGui::TextUnformatted(fmt::format("{:3}{} at ({}, {}, {})", n, mark,
                                           places.i32(at + kstar_kept::position) >> 16,
                                           places.i32(at + kstar_kept::position + 4) >> 16,
                                           places.i32(at + kstar_kept::position + 8) >> 16)
                                   .c_str());
        ImGui::SameLine();
        if (ImGui::Button("Go")) go_to_kept_place(session, state, n);
        ImGui::SameLine();
        // Forgetting clears only the in-use word. The rest of the record stays until
        // `keep_car_place` fills it again, and the place becomes free for that search.
        if (ImGui::Button("Forget"))
            race::owner_frame::kept_places::write(session)->set_u32(at + kstar_kept::in_use, 0);
        ImGui::PopID();
    }
}

constexpr const char* light_names[light_choices] = {
    "right head",   "right spot 1", "right spot 2",  "right spot 3", "right brake",
    "centre brake", "right side",   "right reverse", "right fog",
};
constexpr const char* axis_names[3] = {"xoff", "yoff", "zoff"};

void draw_lights_section(Session& session) {
    if (!ImGui::CollapsingHeader("Car's lights (mode 8)", 0)) return;
    const std::uint32_t model = race::blocks_store::car_blocks_ref(session)->u32(kstar_car::model);
    ImGui::TextUnformatted(fmt::format("Car model {}", model).c_str());
    std::atomic<std::uint32_t>& choice = light_choice();
    // The remainder bounds the number whatever the atomic holds; the buttons themselves store
    // 0..8.
    const std::uint32_t chosen = choice.load() % 12;
    for (std::uint32_t c = 0; c < light_choices; ++c) {
        if (c % 3 != 0) ImGui::SameLine();
        if (ImGui::RadioButton(light_names[c], chosen == c)) choice.store(c);
    }
    ImGui::SameLine();
    if (ImGui::Button("Apply to the car's real lights")) race::owner_course::set_car_lights(session);
    ImGui::TextDisabled("One place a pair: the left light is the right's x negated");
    // Loaded again after the buttons, so the fields below already belong to a light picked in this
    // frame.
    const std::uint32_t light = choice.load() % 12;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::optional<std::size_t> place = light_place(model, light, axis);
        // Without a place in the table the word is 0: the field then shows 0, and a drag on it is
        // discarded by the test of `place` below.
        std::int32_t word = place ? race::owner_course::course::read(session)->i32(*place) : 0;
        float value = fixed_to_float(word);
        if (ImGui::DragScalar(axis_names[axis], ImGuiDataType_Float, &value, 1.0f / 64.0f) && place) {
            // Only an edited value goes through the float and back. A float has 24 significant
            // bits, so converting an untouched word as well could change its low bits.
            word = float_to_fixed(value);
            race::owner_course::course::write(session)->set_i32(*place, word);
        }
        // Written for all three axes whether or not anything was dragged, so the flare place
        // follows the chosen light, the model and each edit. It gets 0 when the light has no
        // place.
        race::owner_course::course::write(session)->set_i32(race::course_cell::flare_place + 4 * axis, word);
    }
}

void draw_heights_section(Session& session) {
    if (!ImGui::CollapsingHeader("Road's height ahead and behind (mode 0xC)", 0)) return;
    const std::uint32_t n = race::owner_shared::numsorted(session);
    const std::uint32_t c = race::blocks_store::car_blocks_ref(session)->u32(kstar_car::checkpoint);
    // Less than 25 values come back near either end of the course, so checkpoint c is not always
    // in the middle of the plot.
    const std::optional<std::vector<float>> heights = heights_around(session, c, n);
    if (!heights) {
        ImGui::TextUnformatted("No checkpoints");
        return;
    }
    ImGui::TextUnformatted(fmt::format("Checkpoint {} of {}", c, n).c_str());
    // The two `FLT_MAX` limits ask ImGui to scale the plot to the values given, and the width of
    // -1 stretches it to the right edge.
    ImGui::PlotLines("##heights", heights->data(), static_cast<int>(heights->size()), 0,
                     "12 checkpoints behind .. 12 ahead", FLT_MAX, FLT_MAX,
                     ImVec2(-1.0f, ImGui::GetFontSize() * 80.0f / 13.0f));
}

void draw_course_section(Session& session) {
    if (!ImGui::CollapsingHeader("Course from above (mode 0x12)", 0)) return;
    const std::vector<race::scene_points::Point> points =
        course_from_above(session, race::owner_shared::numsorted(session));
    // A line needs two points; this also guards the read of `points[0]` below.
    if (points.size() < 2) {
        ImGui::TextUnformatted("No checkpoints");
        return;
    }
    // The extremes are 64-bit because the difference of two 32-bit coordinates can exceed 32 bits.
    std::int64_t least_x = points[0][0], most_x = least_x, least_z = points[0][2], most_z = least_z;
    for (const auto& p : points) {
        least_x = std::min<std::int64_t>(least_x, p[0]);
        most_x = std::max<std::int64_t>(most_x, p[0]);
        least_z = std::min<std::int64_t>(least_z, p[2]);
        most_z = std::max<std::int64_t>(most_z, p[2]);
    }
    const float w = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float h = std::min(ImGui::GetFontSize() * 300.0f / 13.0f, w);
    // The corner is read before `Dummy` moves the cursor. `Dummy` reserves the area in the layout,
    // which drawing through the draw list does not do.
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(w, h));
    // One range serves both axes, so the course keeps its proportions. The floor of 1 avoids a
    // division by zero when all the points coincide.
    const double range = static_cast<double>(std::max<std::int64_t>({most_x - least_x, most_z - least_z, 1}));
    // The 8 pixels are a margin of 4 on each side. With h = 300 and a range of 1168, q is 292 /
    // 1168 = 0.25, so the farthest point lies 292 pixels from the nearest edge's margin. As h is
    // never more than w, the width fits too.
    const double q = (static_cast<double>(h) - 8.0) / range;
    // Screen y grows downwards, so z is subtracted from the bottom edge and the greatest z ends up
    // highest.
    const auto place = [&](std::int32_t x, std::int32_t z) {
        return ImVec2(p.x + 4.0f + static_cast<float>(static_cast<double>(x - least_x) * q),
                      p.y + h - 4.0f - static_cast<float>(static_cast<double>(z - least_z) * q));
    };
    std::vector<ImVec2> line;
    line.reserve(points.size());
    for (const auto& point : points) line.push_back(place(point[0], point[2]));
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Without the closed flag the last point is not joined to the first.
    draw->AddPolyline(line.data(), static_cast<int>(line.size()),
                      ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 0.4f, 1.0f)), ImDrawFlags_None, 1.5f);
    std::int32_t car_x = 0, car_z = 0;
    {
        // The inner block ends this handle's life before the drawing that follows. The range came
        // from the checkpoints alone, so a car beyond them is placed outside the reserved area.
        auto cars = race::blocks_store::car_blocks_ref(session);
        car_x = cars->i32(kstar_car::position);
        car_z = cars->i32(kstar_car::position + 8);
    }
    draw->AddCircleFilled(place(car_x, car_z), 4.0f, ImGui::GetColorU32(ImVec4(1.0f, 0.2f, 0.2f, 1.0f)));
}

void draw_sun_section(const SunReading& sun) {
    if (!ImGui::CollapsingHeader("Sun (mode 0x11)", 0)) return;
    std::atomic<std::uint8_t>& mark = mark_sun_point();
    bool ticked = mark.load() != 0;
    if (ImGui::Checkbox("Mark the sun's point on the screen", &ticked)) mark.store(ticked ? 1 : 0);
    ImGui::TextUnformatted(
        fmt::format("On the screen: {}; at ({}, {})", sun.on_screen, sun.place[0], sun.place[1]).c_str());
}

}  // namespace

std::atomic<std::uint32_t>& light_choice() {
    static std::atomic<std::uint32_t> choice{0};
    return choice;
}

// Each light takes three 4-byte words, so model 1, choice 2, axis 1 lies one record plus 2 * 12 +
// 4 = 28 bytes into the table. The factors are widened to `size_t` before multiplying, and the
// whole word must fit before the table's end.
std::optional<std::size_t> light_place(std::uint32_t model, std::uint32_t choice, std::size_t axis) {
    const std::size_t at = race::course_cell::light_table +
                           std::size_t{model} * race::course_cell::light_record_size +
                           std::size_t{choice} * 12 + 4 * axis;
    if (at + 4 > race::course_cell::light_table + race::course_cell::light_table_size) return std::nullopt;
    return at;
}

float fixed_to_float(std::int32_t word) {
    return static_cast<float>(word) / 65536.0f;
}

// The product is formed in double, which holds a float times 65536 exactly. 1.5 gives 98304, while
// 40000 gives 2621440000, which is past the 32-bit limit and saturates to 2147483647.
std::int32_t float_to_fixed(float value) {
    return math::saturating_i32(static_cast<double>(value) * 65536.0);
}

std::string_view camera_kind_name(std::uint32_t kind) {
    return camera_kind_names[std::min<std::size_t>(kind, camera_kind_count - 1)];
}

// Clamping happens while the number is still signed: -1 gives 0, whereas casting first would turn
// it into a huge number and select 51.
std::uint32_t camera_kind_of(std::int32_t view_kind) {
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(view_kind, 0, camera_kind_count - 1));
}

KeptPlacesState& kept_places_state() {
    static KeptPlacesState state;
    return state;
}

// The caller holds `state.lock`. The search takes the lowest free number, so a forgotten place is
// reused before higher free ones; when none is free, neither the places nor `last_index` change.
std::optional<std::uint32_t> keep_car_place(Session& session, KeptPlacesState& state) {
    auto places = race::owner_frame::kept_places::write(session);
    for (std::uint32_t n = 0; n < kstar_kept::record_count; ++n) {
        const std::size_t at = kstar_kept::record(n);
        if (places->u32(at + kstar_kept::in_use) != 0) continue;
        auto cars = race::blocks_store::car_blocks_ref(session);
        places->set_u32(at + kstar_kept::view_kind, cars->u32(kstar_car::view_kind));
        for (std::size_t axis = 0; axis < 3; ++axis)
            places->set_i32(at + kstar_kept::position + 4 * axis, cars->i32(kstar_car::position + 4 * axis));
        places->set_u32(at + kstar_kept::car_word, cars->u32(kstar_car::kept_word));
        // Set after the other words, so the record is marked in use only once it is filled.
        places->set_u32(at + kstar_kept::in_use, 1);
        state.last_index = n;
        return n;
    }
    return std::nullopt;
}

// The caller holds `state.lock` and passes a place that is in use, as the in-use word is not
// tested here. Only the view kind, position and kept word return to car 0; its other fields,
// speeds among them, stay as they are.
void go_to_kept_place(Session& session, KeptPlacesState& state, std::uint32_t place) {
    // The record is copied out first, so the read handle is gone before the car blocks are opened
    // for writing.
    const Image<kstar_kept::record_size> kept = [&] {
        Image<kstar_kept::record_size> record;
        record.put_bytes(0, race::owner_frame::kept_places::read(session)->bytes(kstar_kept::record(place),
                                                                                 kstar_kept::record_size));
        return record;
    }();
    auto cars = session::car_blocks_mut(session);
    cars->set_u32(kstar_car::view_kind, kept.u32(kstar_kept::view_kind));
    for (std::size_t axis = 0; axis < 3; ++axis)
        cars->set_i32(kstar_car::position + 4 * axis, kept.i32(kstar_kept::position + 4 * axis));
    cars->set_u32(kstar_car::kept_word, kept.u32(kstar_kept::car_word));
    state.last_index = place;
}

std::optional<std::vector<float>> heights_around(Session& session, std::uint32_t c, std::uint32_t n) {
    const auto own = debug::kstar::checkpoint_point(session, c);
    if (!own) return std::nullopt;
    std::vector<float> heights;
    // The index is signed and 64-bit so that it can pass below zero: for c = 3 and n = 100, k from
    // -12 to -4 is skipped and checkpoints 0..15 remain. One without a point is left out, not
    // replaced by a zero.
    for (std::int64_t k = -12; k <= 12; ++k) {
        const std::int64_t at = std::int64_t{c} + k;
        if (at < 0 || at >= std::int64_t{n}) continue;
        const auto point = debug::kstar::checkpoint_point(session, static_cast<std::uint32_t>(at));
        if (point)
            heights.push_back(
                static_cast<float>(static_cast<double>(std::int64_t{(*point)[1]} - (*own)[1]) / 65536.0));
    }
    return heights;
}

// The result is at least 1, which the loop in `course_from_above` needs to advance. 3999
// checkpoints give 1, and 5000 give 2, so at most 2500 are visited.
std::uint32_t course_step(std::uint32_t n) {
    return n / 2000 >= 2 ? n / 2000 : 1;
}

std::vector<race::scene_points::Point> course_from_above(Session& session, std::uint32_t n) {
    std::vector<race::scene_points::Point> points;
    const std::uint32_t step = course_step(n);
    // Past the tables' last checkpoint no checkpoint has a point.
    const std::uint32_t end = std::min(n, debug::kstar::last_checkpoint + 1);
    for (std::uint32_t c = 0; c < end; c += step)
        if (const auto point = debug::kstar::checkpoint_point(session, c)) points.push_back(*point);
    return points;
}

// With nothing noted the reading is off the screen with its place at (0, 0), and the sun section
// prints just that.
SunReading sun_reading(const std::optional<std::array<std::int32_t, 2>>& noted) {
    return noted ? SunReading{true, *noted} : SunReading{};
}

// The order matters within a frame: "Go" in the kept places moves car 0 before the course section
// reads its position for the dot.
void draw_kstar_page(Session& session, const SunReading& sun) {
    draw_mode_choice(session);
    draw_face_groups_section(session);
    draw_camera_section(session);
    draw_kept_places_section(session);
    draw_lights_section(session);
    draw_heights_section(session);
    draw_course_section(session);
    draw_sun_section(sun);
}

}  // namespace zelk::dev_window
