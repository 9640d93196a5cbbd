// The race's cars as one view draws them: what the car drawing, the car lights and object
// lighting read of the cars (snapshots, car-parts records, models), taken from the session once
// a view; the car entries and flares the view files in its depth list; and each car entry drawn
// with its body and wheels when it lies in the view cone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "race/frame_draw/view_objects.hpp"
#include "scene/workers/car_lights.hpp"

namespace zelk::race::frame_draw {

// The race's car light settings (the light settings' words the car lights read).
struct CarLightSettings {
    bool car_lights = true;             // the car-lights switch: off, no car is filed or drawn
    std::uint32_t mode = 0;             // 8: the headlight mode
    std::array<std::int32_t, 3> headlight{};
    std::uint32_t extra_lights = 0;
    float view_light_distance = 0.0f;
    std::span<const std::uint8_t> light_records;  // the car models' 34 records of 308 bytes
    std::uint32_t lamp_object = 0;                // the object a lamp entry draws
};

// The race's objects every view draws: the objects' tables (each view sets its own fields in a
// copy), the car light settings and the pose table the cars' bodies are turned by.
struct RaceObjects {
    const scene::ObjectScene& tables;
    CarLightSettings lights;
    std::span<const scene::PoseEntry> poses{};  // the race's pose table; none: the cars unposed
};

// The cars of the race, read from the session for one view.
struct ViewCarTables {
    std::array<std::uint32_t, 8> handles{};
    std::vector<std::uint32_t> store_words;  // the blocks store: the number texture names, gauge words
    std::optional<std::array<scene::CarSnapshotFields, 8>> fields;  // none: no snapshots taken
    std::array<std::optional<scene::workers::CarLightSnapshot>, 8> lights{};
    std::vector<std::uint8_t> parts;  // eight car-parts records
    std::vector<scene::LampCar> lamp_cars = std::vector<scene::LampCar>(8);
    std::array<std::optional<std::uint32_t>, 8> models{};  // none: the car's place holds no block
    std::vector<float> sine_table;
};
ViewCarTables view_car_tables(Session& session, engine_tables::Payload tables);

// The view's cars: its tables, the car lights' work and flare tables, and what a car's drawing
// takes from the view (its matrix, the car it follows).
struct ViewCars {
    const ViewCarTables& cars;
    const CarLightSettings& settings;
    scene::workers::CarLightWork light_work;
    scene::workers::FlareTables flares;
    x87::Matrix4 view_matrix;
    std::optional<std::uint32_t> view_car;
    // The depth under a car cleared before it is drawn, when the car asks for it.
    scene::CarDepthClear depth_clear{};
    std::uint32_t depth_clear_word = 0;  // the plain slot's
    scene::NoteClear note_clear{};
    std::span<const scene::PoseEntry> poses{};  // the race's
};

// The cars drawn from outside filed in the depth list at their depths, with their flares.
Status file_car_entries(ViewCars& cars, std::uint32_t race_cars, PlainSlot& slot);

// Car `car` drawn through the view's objects (body and wheels).
Status draw_view_car(ViewCars& cars, ViewObjects& objects, std::uint32_t car);

// Flare n of the view's flare tables, placed at its point and drawn.
Status draw_flare(const ViewCars& cars, ViewObjects& objects, std::uint32_t flare);

}  // namespace zelk::race::frame_draw
