// Field projections of the Car record used by lists that other code walks: the race-start reset
// of every car, the wheel-state copy into the car's shared state record, and the camera copy
// back from that record. A projection gives a field's byte place in its record; the list entry's
// kind says how a value is stored there.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::fields {

// How a race-start reset entry stores its value.
enum class ResetKind : std::uint8_t {
    Word = 0,            // the 32-bit value
    Flag = 1,            // a byte: 1 for any value but 0
    ThreeByte = 2,       // a byte: 0 stays 0, 1 stays 1, anything else 2
    ThreeByteOther = 3,  // a byte: 0 stays 0, 2 stays 2, anything else 1
    Float = 4,           // the value's 32 bits, a float
};

struct ResetEntry {
    ResetKind kind;
    std::uint32_t field;  // byte place in the Car record
    std::uint32_t value;
};

inline constexpr std::size_t race_start_entry_count = 25;

// The reset list of one car (0..7): driver mode 1 for the cars in the race and 0 for the others,
// the finish, standing and timing words, the heat, failure and light-off fields cleared, the
// gearbox three-state set to 1 and the time left set to the allowance times 100.
std::array<ResetEntry, race_start_entry_count> race_start_entries(std::uint32_t car,
                                                                  std::uint32_t cars_in_race,
                                                                  std::uint32_t time_allowance);
void store_reset_entry(physics::CarRef car, const ResetEntry& entry);
// Applies each car's list, car by car and entry by entry.
void reset_cars_for_start(ImageRef<blocks::CarBlocks::size> cars, std::uint32_t cars_in_race,
                          std::uint32_t time_allowance);

// The wheel-state copy: five per-wheel arrays of the Car record into the six-field wheel entries
// of the car's shared state record (entry w at 24 w, field f at 4 f).
inline constexpr std::size_t wheel_entry_size = 24;
using WheelStates = Image<4 * wheel_entry_size>;
struct WheelCopyEntry {
    bool is_float;
    std::uint32_t source;       // byte place in the Car record (the value reader)
    std::uint32_t destination;  // byte place in the wheel entries (the projection)
};
extern const std::array<WheelCopyEntry, 20> wheel_copy_entries;
void copy_wheel_states(physics::CarCRef car, WheelStates& wheels);

// The car's camera record in its shared state record: pending view 2, camera position x, y, z,
// start pitch, start heading and roll, and the camera flag word.
namespace camera {
inline constexpr std::size_t pending_view = 0;
inline constexpr std::size_t position_xy = 4;
inline constexpr std::size_t position_z = 12;
inline constexpr std::size_t start_pitch = 16;
inline constexpr std::size_t start_heading_roll = 20;
inline constexpr std::size_t flag = 28;
inline constexpr std::size_t size = 32;
}  // namespace camera
using CameraRecord = Image<camera::size>;

// Copies the camera record back into the car's record (written in place: the caller holds the
// car blocks' write borrow). A camera section under a write borrow is fatal.
void copy_camera_back(physics::CarRef car, InlineSection<CameraRecord>& camera);

}  // namespace zelk::fields
