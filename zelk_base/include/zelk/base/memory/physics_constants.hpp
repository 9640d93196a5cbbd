// The physics constants: 82 f32 words of the Session from its byte 3,936 on, filled once when
// the Session is built and read by their Session byte. The car dynamics, the car in the course
// and the scene take their fixed factors from here rather than from literals, so that a value
// changed here changes every user at once.
#pragma once

#include <cstddef>

#include "zelk/base/memory/image.hpp"

namespace zelk {

class PhysicsConstants {
  public:
    static constexpr std::size_t first_byte = 3936;
    static constexpr std::size_t count = 82;
    static constexpr std::size_t end_byte = first_byte + 4 * count;  // 4,264: the next record begins here

    // The built-in values.
    PhysicsConstants();

    // The word at a Session byte in first_byte .. end_byte - 4 (a fault of the caller elsewhere).
    float at(std::size_t session_byte) const { return words_.f32(offset(session_byte)); }
    void set(std::size_t session_byte, float value) { words_.set_f32(offset(session_byte), value); }

  private:
    static std::size_t offset(std::size_t session_byte) {
        if (session_byte < first_byte) image_fault(end_byte, session_byte, 4);
        return session_byte - first_byte;
    }
    Image<4 * count> words_;
};

// Named constants by their Session byte.
namespace constants {
inline constexpr std::size_t full_mark = 3972;          // 100.0
inline constexpr std::size_t thousand = 3976;           // 1,000.0
inline constexpr std::size_t one = 3984;                // 1.0
inline constexpr std::size_t speed_factor = 3960;       // 2.25
inline constexpr std::size_t table_scale = 4008;        // 8.0
inline constexpr std::size_t sixty_four = 4024;         // 64.0
inline constexpr std::size_t unit_factor = 4056;        // 65,536.0
inline constexpr std::size_t turn_per_radian = 4084;    // 1 / 2 pi: with unit_factor, radians to a 16-bit turn
inline constexpr std::size_t quarter = 4064;            // 0.25: gearing step, reverse engine factor
inline constexpr std::size_t downshift_extra = 4088;    // 0.1
inline constexpr std::size_t throttle_scale = 4144;     // 256.0
inline constexpr std::size_t drive_divisor = 4148;      // 10,000.0
inline constexpr std::size_t half = 4152;               // 0.5: the axle average factor
inline constexpr std::size_t upshift_factor = 4184;     // 0.9
inline constexpr std::size_t torque_revs = 4188;        // 8,500.0
inline constexpr std::size_t car_copy = 4220;           // 0.85
inline constexpr std::size_t five = 4232;               // 5.0
inline constexpr std::size_t road_drag = 4236;          // 0.75
inline constexpr std::size_t engine_drag = 4240;        // 5.0
inline constexpr std::size_t drag_per_revs = 4244;      // 0.005
inline constexpr std::size_t highest_revs_factor = 4248;  // 1.2
inline constexpr std::size_t step_length = 4260;        // 0.01
// The car's wheels, turning and contacts.
inline constexpr std::size_t floor_allowance = 3956;       // 0.01: a contact's least closing speed
inline constexpr std::size_t reverse_slip_cap = 3988;      // 2.0
inline constexpr std::size_t brake_slide_gain = 4068;      // 1.5
inline constexpr std::size_t side_force_gain = 4064;       // 0.25 (the quarter)
inline constexpr std::size_t share_floor = 4080;           // 0.1
inline constexpr std::size_t turn_across = 4160;           // 0.85
inline constexpr std::size_t turn_up = 4164;               // 0.75: also the turn inertia divisor
inline constexpr std::size_t turn_along = 4168;            // 2.5
inline constexpr std::size_t spin_gain = 4172;             // 7.5
inline constexpr std::size_t spin_fade_speed = 4176;       // 5.0
inline constexpr std::size_t slip_limit = 4180;            // 10.0
inline constexpr std::size_t rolling_cap = 4192;           // 2.5
inline constexpr std::size_t slide_scale = 4196;           // 0.05
inline constexpr std::size_t excess_slide_gain = 4200;     // 0.5
inline constexpr std::size_t length_height_factor = 4204;  // 0.5
inline constexpr std::size_t side_skid_threshold = 4208;   // 1.5
inline constexpr std::size_t wheel_skid_threshold = 4212;  // 0.1
inline constexpr std::size_t handbrake_fade_speed = 4224;  // 2.0
inline constexpr std::size_t handbrake_gain = 4228;        // 0.25
}  // namespace constants

}  // namespace zelk
