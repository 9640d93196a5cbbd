// The Developers page: the developer's launch choices (course, car and the race's settings) and
// the buttons that ask the menus, at their next frame, for a test race of the course, the finish
// sequence, the credits race or the last replay; and the search for the course files.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "race/credits/dev_launch.hpp"
#include "zelk/base/error.hpp"

namespace zelk::dev_window {

inline constexpr std::size_t car_name_room = 24;

// A drag field's new value as stored: read as signed, held to 0..most.
std::uint32_t clamp_choice(std::int32_t value, std::uint32_t most);
// A car's name in its 24-byte room: up to the first NUL or the 24th byte, ill-formed UTF-8
// shown as U+FFFD.
std::string car_name_text(std::string_view bytes);

struct DevelopersInputs {
    race::dev_launch::DevLaunchChoices& choices;
    std::atomic<std::uint32_t>& launch_request;
    // The course-present word of a course number, the name bytes of a car.
    std::function<std::uint32_t(std::uint32_t course)> course_present;
    std::function<std::string(std::uint32_t car)> car_name;
    // The search for the course files ("Find the courses").
    std::function<Status()> find_courses;
};

void draw_developers_page(const DevelopersInputs& inputs);

}  // namespace zelk::dev_window
