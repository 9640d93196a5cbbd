// What the log says of a player's car each time the race pauses (P or Escape): its line
// "drive::race_loop: paused car N: time ..., at x ... z ... m, facing ...", read back.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace zelk::test {

inline std::string paused_line_of(int car) {
    return "drive::race_loop: paused car " + std::to_string(car) + ": ";
}

// The car's race time (s), speed (the player's units) and revs, gear, the check lines crossed,
// its place on the ground (metres) and the way it faces there (a unit vector along x and z).
struct PausedCar {
    double time = 0, speed = 0, revs = 0, x = 0, z = 0, facing_x = 0, facing_z = 0;
    int gear = 0, lines = 0;
};

// The last paused line of the car in the log; none when there is none or it does not read.
inline std::optional<PausedCar> last_paused_car(const std::string& log, int car = 0) {
    const std::string line = paused_line_of(car);
    const std::size_t at = log.rfind(line);
    if (at == std::string::npos) return std::nullopt;
    PausedCar c;
    char units[8] = {};
    const int read = std::sscanf(log.c_str() + at + line.size(),
                                 "time %lf s, speed %lf %7s revs %lf, gear %d, lines crossed %d, at x %lf z %lf m, "
                                 "facing %lf %lf",
                                 &c.time, &c.speed, units, &c.revs, &c.gear, &c.lines, &c.x, &c.z, &c.facing_x,
                                 &c.facing_z);
    if (read != 10) return std::nullopt;
    return c;
}

}  // namespace zelk::test
