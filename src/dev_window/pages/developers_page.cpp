/*
 * Draws the launch choices as drag fields and combos that edit the caller's `DevLaunchChoices` in
 * place, then a row of buttons that store a request number in a shared atomic. Nothing is launched
 * here: the choices and the request are left for whoever reads them. Course and car lookups and
 * the course search go through the callbacks in `DevelopersInputs`.
 */
#include "dev_window/pages/developers_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "install/import/zip_reader.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::dev_window {

namespace {

using race::dev_launch::DevLaunchChoices;
using race::dev_launch::Request;

constexpr std::string_view game_mode_tip =
    "Editor free play: the car is not put at the start (it stays where the last race left it, until the game "
    "closes), no timers, no split times, no collisions between cars";

// The member pointer lets one function draw a combo for any of the choices. An item's index is the
// value stored, so the order of a list is part of its meaning: "1 car" stores 0 and "8 cars"
// stores 7.
struct ComboChoice {
    const char* label;
    std::uint32_t DevLaunchChoices::*field;
    std::span<const char* const> items;
};
constexpr const char* direction_items[] = {"forwards", "backwards"};
constexpr const char* gears_items[] = {"manual", "semi-automatic", "automatic (\"bumper car\")"};
constexpr const char* cars_items[] = {"1 car", "2 cars", "3 cars", "4 cars", "5 cars", "6 cars", "7 cars", "8 cars"};
constexpr const char* screens_items[] = {"1 screen", "2 screens"};
constexpr const char* game_mode_items[] = {"single", "simulation", "arcade", "time trial", "editor free play"};
constexpr const char* mipmapping_items[] = {"no", "yes"};
constexpr ComboChoice race_combos[] = {
    {"Direction", &DevLaunchChoices::direction, direction_items},
    {"Gears", &DevLaunchChoices::gears, gears_items},
    {"Cars", &DevLaunchChoices::cars, cars_items},
    {"Screens", &DevLaunchChoices::screens, screens_items},
    {"Game mode", &DevLaunchChoices::game_mode, game_mode_items},
};
constexpr ComboChoice mipmapping_combo = {"Mipmapping", &DevLaunchChoices::mipmapping, mipmapping_items};

// The text goes through "%s" so that a percent sign in it is not read as a format, and through a
// string because a view need not end in a NUL.
void developers_grey(std::string_view text) {
    ImGui::TextDisabled("%s", std::string(text).c_str());
}

// The drag works on a signed copy, so pulling below zero gives a negative number that
// `clamp_choice` can turn into 0. The field is written only when the drag changed something.
void drag_choice(const char* label, std::uint32_t& field, std::uint32_t most) {
    ImGui::SetNextItemWidth(180);
    std::int32_t value = static_cast<std::int32_t>(field);
    if (ImGui::DragScalar(label, ImGuiDataType_S32, &value, 1.0f)) field = clamp_choice(value, most);
}

void combo_choice(const ComboChoice& combo, DevLaunchChoices& choices) {
    std::uint32_t& field = choices.*combo.field;
    // A stored value past the list shows an empty preview and is kept until an item is picked.
    const char* preview = field < combo.items.size() ? combo.items[field] : "";
    if (!ImGui::BeginCombo(combo.label, preview)) return;
    for (std::uint32_t i = 0; i < combo.items.size(); ++i) {
        const bool chosen = i == field;
        if (ImGui::Selectable(combo.items[i], chosen)) field = i;
        if (chosen) ImGui::SetItemDefaultFocus();
    }
    ImGui::EndCombo();
}

// There is one word for all requests, so a second press before it is read replaces the first.
void request_button(const char* label, Request request, std::atomic<std::uint32_t>& word) {
    if (ImGui::Button(label)) word.store(static_cast<std::uint32_t>(request), std::memory_order_release);
}

}  // namespace

// The sign is tested before the cast, which would make -1 the largest number and return `most`.
// With most = 99, -1 gives 0 and 120 gives 99.
std::uint32_t clamp_choice(std::int32_t value, std::uint32_t most) {
    if (value < 0) return 0;
    return std::min(static_cast<std::uint32_t>(value), most);
}

// Cut to the room first, so a NUL beyond it has no effect; with no NUL inside, `find` returns
// `npos` and the whole room is taken.
std::string car_name_text(std::string_view bytes) {
    const std::string_view room = bytes.substr(0, car_name_room);
    return files::lossy_text(room.substr(0, room.find('\0')));
}

// All three callbacks must be set, since calling an empty `std::function` throws.
void draw_developers_page(const DevelopersInputs& in) {
    DevLaunchChoices& c = in.choices;
    drag_choice("Course", c.course, 99);
    ImGui::SameLine();
    if (ImGui::Button("Find the courses")) {
        const Status found = in.find_courses();
        // A failed search is only logged, and the page goes on drawing.
        if (!found.ok()) logfile::write_program_line(fmt::format("debug: find the courses: {}", debug_form(found.error())));
    }
    ImGui::SameLine();
    developers_grey(in.course_present(c.course) != 0 ? "present" : "not found (or not looked for)");

    drag_choice("Car", c.car, 33);
    ImGui::SameLine();
    developers_grey(car_name_text(in.car_name(c.car)));

    for (const ComboChoice& combo : race_combos) {
        combo_choice(combo, c);
        // `IsItemHovered` asks about the last item drawn, so this test has to follow its combo
        // directly.
        if (combo.field == &DevLaunchChoices::game_mode && ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::TextUnformatted(game_mode_tip.data(), game_mode_tip.data() + game_mode_tip.size());
            ImGui::EndTooltip();
        }
    }
    combo_choice(mipmapping_combo, c);

    developers_grey("Rally and stage: only the arcade mode reads them (its cars' tables)");
    drag_choice("Rally", c.rally, 5);
    drag_choice("Stage", c.stage, 5);

    // Courses 0..20 get a grey line in place of the button, so the test request can be made only
    // for 21..99.
    if (c.course > 20) request_button("f1: test current course", Request::TestCourse, in.launch_request);
    else developers_grey("f1: a test course: cannot be raced");
    ImGui::SameLine();
    request_button("finish sequence", Request::FinishSequence, in.launch_request);
    ImGui::SameLine();
    request_button("credits race", Request::CreditsRace, in.launch_request);
    ImGui::SameLine();
    request_button("last replay", Request::LastReplay, in.launch_request);
    ImGui::NewLine();
    developers_grey("runs at the next menu's frame; a course or car not on disk ends the game");
}

}  // namespace zelk::dev_window
