#include "dev_window/switches_page.hpp"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "debug/draw_switches.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::dev_window {

namespace {

namespace sc = race::settings_cell;

// The switches of the race settings the page writes back together, in the order read.
constexpr std::array<std::size_t, 6> switch_places = {sc::mipmapping, sc::car_shadow, sc::reflections,
                                                      sc::lens_flare, sc::car_detail, sc::headlights};
enum Switch : std::size_t { Mipmaps, CarShadows, FacesShine, Setting0, Windows, Lamps };

struct BoxSwitch {
    Switch which;
    std::string_view label;
    std::string_view note;
};
constexpr BoxSwitch mipmaps = {Mipmaps, "1: Mipmaps' setting",
                               "the mipmaps: the software rasteriser and the OpenGL renderer read smaller texture "
                               "levels when on (the GPU API renderer draws alike)"};
constexpr BoxSwitch middle_boxes[] = {
    {CarShadows, "4: Car shadows", "race::car_shadow"},
    {FacesShine, "5: Faces' shine", "scene::draw_object_face, a reading"},
    {Setting0, "6: Setting 0", "the lens flare: `listener_figures[0]` gates and fades `draw_lens_flare`"},
};
constexpr BoxSwitch lamps = {Lamps, "8: All cars' lamps light objects",
                             "scene::add_car_lights: only other cars' lamps change; needs rivals, at night"};

// A grey note, wrapped at the panel's right edge.
void grey(std::string_view text) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("%s", std::string(text).c_str());
    ImGui::PopTextWrapPos();
}

// A grey note after the item before it: on the item's line, wrapped in the room left there; on a
// line of its own below it, indented, when that room is too narrow for it (a word wider than the
// room would run past the edge).
void note_after(std::string_view text) {
    ImGui::SameLine();
    const std::string note(text);
    const float room = ImGui::GetContentRegionAvail().x;
    if (room >= ImGui::CalcTextSize(note.c_str()).x || room >= 16.0f * ImGui::GetFontSize()) {
        grey(text);
        return;
    }
    ImGui::NewLine();
    ImGui::Indent();
    grey(text);
    ImGui::Unindent();
}

// A box over a switch; gives whether it was changed.
bool box(const BoxSwitch& s, std::array<std::uint32_t, 6>& values) {
    bool ticked = values[s.which] != 0;
    const bool changed = ImGui::Checkbox(std::string(s.label).c_str(), &ticked);
    if (changed) values[s.which] = ticked ? 1 : 0;
    note_after(s.note);
    return changed;
}

}  // namespace

void draw_switches_page(Session& session) {
    grey("Numbered by the keypad key each had");
    std::array<std::uint32_t, 6> values{};
    {
        auto settings = race::owner_shared::settings::read(session);
        for (std::size_t i = 0; i < switch_places.size(); ++i) values[i] = settings->u32(switch_places[i]);
    }
    bool changed = box(mipmaps, values);
    grey("2: a switch nothing reads");
    grey("3: the processor's extensions: one path now, nothing to switch");
    for (const BoxSwitch& s : middle_boxes) changed |= box(s, values);

    ImGui::TextUnformatted("7: See-through windows: none, the viewed car, all cars");
    for (std::uint32_t choice = 0; choice < 3; ++choice) {
        ImGui::SameLine();
        if (ImGui::RadioButton(std::to_string(choice).c_str(), values[Windows] == choice)) {
            values[Windows] = choice;
            changed = true;
        }
    }
    note_after("light_word: 1 and 2 differ only with other cars");
    changed |= box(lamps, values);

    // Switch 9 lives in another block of the race and is written at once.
    bool marks = race::owner_frame::view_marks(session) != 0;
    if (ImGui::Checkbox("9: View marks", &marks)) race::owner_frame::view_marks.set(session, marks ? 1 : 0);
    note_after("the effects on the view (race::frame_views); a stage's load sets it on");

    if (changed) {
        auto settings = race::owner_shared::settings::write(session);
        for (std::size_t i = 0; i < switch_places.size(); ++i) settings->set_u32(switch_places[i], values[i]);
    }

    std::atomic<std::uint8_t>& plain = debug::light_kind_2_plain();
    bool on = plain.load() != 0;
    if (ImGui::Checkbox("O: Light kind 2 without its strength", &on)) plain.store(on ? 1 : 0);
    note_after("scene::set_object_light: those objects lit as kind 1 (the key O held, once)");
}

}  // namespace zelk::dev_window
