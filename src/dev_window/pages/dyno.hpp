// The dyno's one point: the last car simulated put at a speed in the gear its record holds, run
// once through the physics' own gear, engine and drive steps at full throttle, and its drive read
// back. It moves no car and simulates no time, but it leaves the words it sets behind; `KeptWords`
// keeps them and puts them back.
#pragma once

#include <array>
#include <cstdint>

namespace zelk {
struct Session;
}

namespace zelk::dev_window::dyno {

struct DynoPoint {
    std::uint32_t valid = 0;  // 1: a drive was computed
    float drive = 0;          // at full throttle, in the gear of the car's record
    float fraction = 0;       // the engine speed as a share of the engine limit
};

// The drive at speed v in the current car's gear; none for a gear outside -1..7 or an engine
// speed below 0, not a number, or at or past the limit.
DynoPoint drive_at(Session& session, float v);

// The words a measurement changes: the current car's gear, its three speeds, engine speed and
// throttle, and the physics record's five working words of the drive. Kept when made, put back
// when it goes, whatever way the measurement is left.
class KeptWords {
  public:
    explicit KeptWords(Session& session);
    ~KeptWords();
    KeptWords(const KeptWords&) = delete;
    KeptWords& operator=(const KeptWords&) = delete;

  private:
    Session& session_;
    std::int32_t gear_ = 0, throttle_ = 0;
    std::array<float, 3> speeds_{};
    float engine_speed_ = 0;
    std::array<float, 5> working_{};
};

}  // namespace zelk::dev_window::dyno
