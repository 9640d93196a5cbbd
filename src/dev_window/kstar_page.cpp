#include "dev_window/kstar_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "dev_window/dev_frame.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::dev_window {

namespace {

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
    const std::uint32_t mode = race::owner_shared::game_mode(session);
    for (const ModeChoice& choice : mode_choices) {
        ImGui::SameLine();
        if (ImGui::RadioButton(choice.label, mode == choice.mode)) race::owner_shared::game_mode.set(session, choice.mode);
    }
}

constexpr const char* light_names[light_choices] = {
    "right head",  "right spot 1", "right spot 2",  "right spot 3", "right brake",
    "centre brake", "right side",  "right reverse", "right fog",
};
constexpr const char* axis_names[3] = {"xoff", "yoff", "zoff"};

void draw_lights_section(Session& session) {
    if (!ImGui::CollapsingHeader("Car's lights (mode 8)", 0)) return;
    const std::uint32_t model = race::blocks_store::car_blocks_ref(session)->u32(physics::car::model);
    ImGui::TextUnformatted(fmt::format("Car model {}", model).c_str());
    std::atomic<std::uint32_t>& choice = light_choice();
    const std::uint32_t chosen = choice.load() % 12;
    for (std::uint32_t c = 0; c < light_choices; ++c) {
        if (c % 3 != 0) ImGui::SameLine();
        if (ImGui::RadioButton(light_names[c], chosen == c)) choice.store(c);
    }
    ImGui::SameLine();
    if (ImGui::Button("Apply to the car's real lights")) race::owner_course::set_car_lights(session);
    ImGui::TextDisabled("One place a pair: the left light is the right's x negated");
    const std::uint32_t light = choice.load() % 12;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::optional<std::size_t> place = light_place(model, light, axis);
        std::int32_t word = place ? race::owner_course::course::read(session)->i32(*place) : 0;
        float value = fixed_to_float(word);
        if (ImGui::DragScalar(axis_names[axis], ImGuiDataType_Float, &value, 1.0f / 64.0f) && place) {
            word = float_to_fixed(value);
            race::owner_course::course::write(session)->set_i32(*place, word);
        }
        race::owner_course::course::write(session)->set_i32(race::course_cell::flare_place + 4 * axis, word);
    }
}

void draw_sun_section(const SunReading& sun) {
    if (!ImGui::CollapsingHeader("Sun (mode 0x11)", 0)) return;
    std::atomic<std::uint8_t>& mark = mark_sun_point();
    bool ticked = mark.load() != 0;
    if (ImGui::Checkbox("Mark the sun's point on the screen", &ticked)) mark.store(ticked ? 1 : 0);
    ImGui::TextUnformatted(fmt::format("On the screen: {}; at ({}, {})", sun.on_screen, sun.place[0], sun.place[1])
                               .c_str());
}

}  // namespace

std::atomic<std::uint32_t>& light_choice() {
    static std::atomic<std::uint32_t> choice{0};
    return choice;
}

std::optional<std::size_t> light_place(std::uint32_t model, std::uint32_t choice, std::size_t axis) {
    const std::size_t at = race::course_cell::light_table + std::size_t{model} * race::course_cell::light_record_size +
                           std::size_t{choice} * 12 + 4 * axis;
    if (at + 4 > race::course_cell::light_table + race::course_cell::light_table_size) return std::nullopt;
    return at;
}

float fixed_to_float(std::int32_t word) {
    return static_cast<float>(word) / 65536.0f;
}

std::int32_t float_to_fixed(float value) {
    return math::saturating_i32(static_cast<double>(value) * 65536.0);
}

SunReading sun_reading(const std::optional<std::array<std::int32_t, 2>>& noted) {
    return noted ? SunReading{true, *noted} : SunReading{};
}

void draw_kstar_page(Session& session, const SunReading& sun) {
    draw_mode_choice(session);
    draw_lights_section(session);
    draw_sun_section(sun);
}

}  // namespace zelk::dev_window
