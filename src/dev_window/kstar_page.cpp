#include "dev_window/kstar_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "dev_window/dev_frame.hpp"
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

void draw_sun_section(const SunReading& sun) {
    if (!ImGui::CollapsingHeader("Sun (mode 0x11)", 0)) return;
    std::atomic<std::uint8_t>& mark = mark_sun_point();
    bool ticked = mark.load() != 0;
    if (ImGui::Checkbox("Mark the sun's point on the screen", &ticked)) mark.store(ticked ? 1 : 0);
    ImGui::TextUnformatted(fmt::format("On the screen: {}; at ({}, {})", sun.on_screen, sun.place[0], sun.place[1])
                               .c_str());
}

}  // namespace

SunReading sun_reading(const std::optional<std::array<std::int32_t, 2>>& noted) {
    return noted ? SunReading{true, *noted} : SunReading{};
}

void draw_kstar_page(Session& session, const SunReading& sun) {
    draw_mode_choice(session);
    draw_sun_section(sun);
}

}  // namespace zelk::dev_window
