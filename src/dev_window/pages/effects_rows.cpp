/*
 * Turns an EffectsRecord into labelled text rows and draws them with ImGui. Each row in the static
 * tables pairs a name with a small reader function made from a template, which picks one value out
 * of the record and tags it as integer or float. row_text answers for an absent car record before
 * calling the reader, and effect_text formats what comes back. read_effects_record fills the
 * record from the session, and draw_effects_page lays out the sections and the cracks from that
 * copy without touching the session.
 */
#include "dev_window/pages/effects_rows.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "zelk/base/memory/session.hpp"
#include "zelk/base/error.hpp"

namespace zelk::dev_window::effects_page {

namespace {

using Kind = EffectValue::Kind;

// The member is a template argument, so each use is a plain function that fits the read pointer of
// EffectRow and can stand in a constexpr table. With rain_hang = 3,
// whole<&EffectsRecord::rain_hang> returns an Integer 3, shown as "3".
template <std::int32_t EffectsRecord::*Field>
EffectValue whole(const EffectsRecord& r) {
    return {Kind::Integer, r.*Field, 0};
}
template <float EffectsRecord::*Field>
EffectValue real(const EffectsRecord& r) {
    return {Kind::Float, 0, r.*Field};
}
template <std::array<float, 3> EffectsRecord::*Field, std::size_t K>
EffectValue vector_part(const EffectsRecord& r) {
    return {Kind::Float, 0, (r.*Field)[K]};
}
template <std::size_t K>
EffectValue effect_clock(const EffectsRecord& r) {
    return {Kind::Float, 0, r.clocks[K]};
}
// This reader and the two after it follow r.car without a test. A row that uses one must have
// from_car set, so that row_text stops before the call when the pointer is null.
template <std::int32_t CarEffects::*Field>
EffectValue car_whole(const EffectsRecord& r) {
    return {Kind::Integer, r.car->*Field, 0};
}
template <std::size_t K>
EffectValue car_place(const EffectsRecord& r) {
    return {Kind::Float, 0, r.car->place[K]};
}
template <std::size_t K>
EffectValue car_window(const EffectsRecord& r) {
    return {Kind::Integer, r.car->windows[K], 0};
}

constexpr EffectRow weather_rows[] = {
    {"?rain.hang", false, &whole<&EffectsRecord::rain_hang>},
    {"?rain.total", false, &whole<&EffectsRecord::rain_total>},
    {"?snow3d.drawn", false, &whole<&EffectsRecord::snow_drawn>},
    {"splash amount", false, &whole<&EffectsRecord::splash_amount>},
    {"fworks amount", false, &whole<&EffectsRecord::fireworks_amount>},
    {"fworks run", false, &whole<&EffectsRecord::fireworks_run>},
};
// The flag says where a value lives, not what it describes: the angle, the direction and the wheel
// vectors are members of EffectsRecord itself and are readable without a car record.
constexpr EffectRow car_rows[] = {
    {"change_gear", true, &car_whole<&CarEffects::change_gear>},
    {"hand_brake", true, &car_whole<&CarEffects::hand_brake>},
    {"backfire", true, &car_whole<&CarEffects::backfire>},
    {"car angle", false, &real<&EffectsRecord::car_angle>},
    {"car direction of travel", false, &real<&EffectsRecord::car_direction>},
    {"car x", true, &car_place<0>},
    {"car y", true, &car_place<1>},
    {"car z", true, &car_place<2>},
    {"?wheels.vect1.x", false, &vector_part<&EffectsRecord::wheel_1, 0>},
    {"?wheels.vect1.y", false, &vector_part<&EffectsRecord::wheel_1, 1>},
    {"?wheels.vect1.z", false, &vector_part<&EffectsRecord::wheel_1, 2>},
    {"?wheels.vect4.x", false, &vector_part<&EffectsRecord::wheel_4, 0>},
    {"?wheels.vect4.y", false, &vector_part<&EffectsRecord::wheel_4, 1>},
    {"?wheels.vect4.z", false, &vector_part<&EffectsRecord::wheel_4, 2>},
};
constexpr EffectRow clock_rows[] = {
    {"?world.time_abs", false, &whole<&EffectsRecord::time_abs>},
    {"?world.time", false, &whole<&EffectsRecord::time>},
    {"clock0", false, &effect_clock<0>}, {"clock1", false, &effect_clock<1>}, {"clock2", false, &effect_clock<2>},
    {"clock3", false, &effect_clock<3>}, {"clock4", false, &effect_clock<4>}, {"clock5", false, &effect_clock<5>},
    {"clock6", false, &effect_clock<6>}, {"clock7", false, &effect_clock<7>},
};
constexpr EffectRow window_rows[] = {
    {"window 0", true, &car_window<0>}, {"window 1", true, &car_window<1>}, {"window 2", true, &car_window<2>},
    {"window 3", true, &car_window<3>}, {"window 4", true, &car_window<4>}, {"window 5", true, &car_window<5>},
};
// Keep this order in step with SectionNumber below, since the wide layout picks its sections by
// those indexes.
constexpr EffectSection sections_table[] = {
    {"Weather and splashes", weather_rows},
    {"The car", car_rows},
    {"Clocks", clock_rows},
    {"Windows", window_rows},
};
enum SectionNumber : std::size_t { WeatherSection, CarSection, ClocksSection, WindowsSection };

}  // namespace

std::string effect_text(const EffectValue& value) {
    switch (value.kind) {
        case Kind::Absent: return "?";
        case Kind::Float: return fmt::format("{:.3f}", value.real);
        case Kind::Integer: return fmt::format("{}", value.integer);
    }
    // Reached only if kind holds a number outside its three enumerators.
    return "?";
}

std::span<const EffectSection> effect_sections() {
    return sections_table;
}

std::string row_text(const EffectRow& row, const EffectsRecord& record) {
    // Must come before the read, because the readers of such rows dereference the car pointer.
    if (row.from_car && record.car == nullptr) return "?";
    return effect_text(row.read(record));
}

std::uint32_t crack_word(const CarEffects& car, std::size_t set, std::size_t column) {
    // Both indexes are checked before the array access, as operator[] of std::array makes no
    // promise to check. Valid sets are 0 to 2 and valid columns 0 to 16.
    if (set >= car.cracks.size() || column >= crack_columns) panic(fmt::format("a crack column past 16: {}", column));
    return car.cracks[set][column];
}

std::string crack_line(const EffectsRecord& record, std::size_t set) {
    std::string joined;
    for (std::size_t c = 0; c < crack_columns_shown; ++c) {
        if (c != 0) joined += "  ";
        // The words are stored unsigned and shown signed, so 0xFFFFFFFF reads -1. A set 1 that
        // starts with 5 and is otherwise zero gives "Set 1: 5  0  0  0  0  0".
        joined += record.car ? fmt::format("{}", static_cast<std::int32_t>(crack_word(*record.car, set, c))) : "?";
    }
    return fmt::format("Set {}: {}", set, joined);
}

void draw_effects_section(const EffectsRecord& record, const EffectSection& section) {
    // A string_view need not end in a zero byte, which ImGui's label parameters require, hence the
    // copy.
    const std::string name(section.name);
    if (!ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
    // EndTable may be called only after a BeginTable that returned true, so the false case leaves
    // here.
    if (!ImGui::BeginTable(name.c_str(), 2, 0, ImVec2(0, 0), 0)) return;
    for (const EffectRow& row : section.rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextDisabled("%s", std::string(row.name).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row_text(row, record).c_str());
    }
    ImGui::EndTable();
}

void draw_cracks(const EffectsRecord& record) {
    if (!ImGui::CollapsingHeader("Cracks", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::TextUnformatted(fmt::format("?crack.flag: {}", record.crack_flag).c_str());
    // The count matches the three sets in CarEffects; crack_word would panic on a fourth when a
    // car is present.
    for (std::size_t s = 0; s < 3; ++s) ImGui::TextUnformatted(crack_line(record, s).c_str());
}

EffectsRecord read_effects_record(Session& session) {
    EffectsRecord record;
    marks::MarksBlock& marks = session.marks;
    {
        // The braces end the rain view before the snow and the frame are read.
        auto rain = marks.rain.read();
        record.rain_hang = static_cast<std::int32_t>(rain->active);
        record.rain_total = rain->count;
    }
    record.snow_drawn = static_cast<std::int32_t>(marks.snow_box.read()->drawn);
    auto frame = marks.frame.read();
    record.time_abs = frame->this_frame;
    record.time = static_cast<std::int32_t>(frame->elapsed);
    // The first four clocks come from the frame block; clock4 to clock7 are set to zero and show
    // "0.000".
    record.clocks = {frame->rate, frame->scaled_rate, frame->spin, frame->clock_factor, 0, 0, 0, 0};
    // The members not set above keep their defaults: car stays null, so its rows and the cracks
    // show "?", and the two amounts are both 0, so the page draws no warning.
    return record;
}

void draw_effects_page(const EffectsRecord& record) {
    if (record.draw_amount != record.process_amount) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.4f, 0.3f, 1.0f));
        ImGui::TextUnformatted(fmt::format("draw amount not same as process amount: {} / {}", record.draw_amount,
                                           record.process_amount)
                                   .c_str());
        ImGui::PopStyleColor();
    }
    const std::span<const EffectSection> s = effect_sections();
    // From 900 pixels the weather and clocks stand on the left, with the car, windows and cracks
    // on the right.
    if (ImGui::GetContentRegionAvail().x >= 900.0f) {
        if (ImGui::BeginTable("effects", 2, 0)) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            draw_effects_section(record, s[WeatherSection]);
            draw_effects_section(record, s[ClocksSection]);
            ImGui::TableNextColumn();
            draw_effects_section(record, s[CarSection]);
            draw_effects_section(record, s[WindowsSection]);
            draw_cracks(record);
            ImGui::EndTable();
        }
        // Leaves even when the table was not opened, so the stacked layout below is not drawn in
        // its place.
        return;
    }
    for (const EffectSection& section : s) draw_effects_section(record, section);
    draw_cracks(record);
}

}  // namespace zelk::dev_window::effects_page
