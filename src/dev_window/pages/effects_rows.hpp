// The Effects page's rows: the effects record's weather, splash and fireworks values, the car's
// effect values, the effects clocks and the windows' counts in four sections of static rows, and
// the windscreen's cracks. A row of the car's effects record shows "?" while that record is absent.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zelk {
struct Session;
}

namespace zelk::dev_window::effects_page {

inline constexpr std::size_t crack_columns = 17;
inline constexpr std::size_t crack_columns_shown = 6;

// The car's effects record, present only while a car's effects run.
struct CarEffects {
    std::int32_t change_gear = 0, hand_brake = 0, backfire = 0;
    std::array<float, 3> place{};
    std::array<std::int32_t, 6> windows{};
    std::array<std::array<std::uint32_t, crack_columns>, 3> cracks{};
};

// What the page reads of the effects: a copy made once a frame.
struct EffectsRecord {
    std::int32_t rain_hang = 0, rain_total = 0, snow_drawn = 0;
    std::int32_t splash_amount = 0, fireworks_amount = 0, fireworks_run = 0;
    float car_angle = 0, car_direction = 0;
    std::array<float, 3> wheel_1{}, wheel_4{};
    std::int32_t time_abs = 0, time = 0;
    std::array<float, 8> clocks{};
    std::uint8_t crack_flag = 0;
    const CarEffects* car = nullptr;  // absent: its rows show "?"
    // The effects' draw amount and process amount, shown when they differ.
    std::uint32_t draw_amount = 0, process_amount = 0;
};

struct EffectValue {
    enum class Kind : std::uint8_t { Absent, Integer, Float };
    Kind kind = Kind::Absent;
    std::int32_t integer = 0;
    float real = 0;
};
// "?" when absent, a float with three decimals, an integer as signed decimal.
std::string effect_text(const EffectValue& value);

struct EffectRow {
    std::string_view name;
    bool from_car;
    EffectValue (*read)(const EffectsRecord&);
};
struct EffectSection {
    std::string_view name;
    std::span<const EffectRow> rows;
};
// "Weather and splashes", "The car", "Clocks" and "Windows", in that order.
std::span<const EffectSection> effect_sections();
// A row's text: "?" for a row of the car's record while it is absent.
std::string row_text(const EffectRow& row, const EffectsRecord& record);

// Word c (0..16) of crack set s (0..2); a column or set past the table is a fault of the caller.
std::uint32_t crack_word(const CarEffects& car, std::size_t set, std::size_t column);
// "Set {s}: " and the first six words of the set joined by two spaces, each "?" without the car.
std::string crack_line(const EffectsRecord& record, std::size_t set);

void draw_effects_section(const EffectsRecord& record, const EffectSection& section);
void draw_cracks(const EffectsRecord& record);

// The effects record as the race's effects hold it: the rain, the snow and the effects clock from
// the marks; every value they do not hold reads 0, and no car effects record runs.
EffectsRecord read_effects_record(Session& session);

// The page: the amounts' warning, then the sections in two columns from a width of 900, else one
// under another, and the cracks.
void draw_effects_page(const EffectsRecord& record);

}  // namespace zelk::dev_window::effects_page
