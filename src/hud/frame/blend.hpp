// The frame blend: when frames are smoothed, every car's drawable state is moved part of the way
// from its second-to-last towards its last fixed step for the drawing of one frame, and put back
// before the frame ends. The blend list keeps what undoes it and restores the cars when it is
// released, so an error or the fatal path leaves every block as the fixed steps left it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::blend {

// A car's drawable state (276 bytes of chosen car block words) and its blend record half: a
// present word, then the state. The fixed-step runner writes a car's previous half (present when
// byte 0 is non-zero) and its current half (present when word 0 is 1).
inline constexpr std::size_t state_size = 276;
inline constexpr std::size_t half_size = 4 + state_size;
using DrawableState = Image<state_size>;
using RecordHalf = Image<half_size>;
using CarRecord = std::array<RecordHalf, 2>;  // [0] previous, [1] current

// The blend records shared with the fixed-step runner under its lock.
struct BlendRecords {
    std::mutex& lock;
    std::array<CarRecord, blocks::car_count>& records;
};

// The rows of the drawable state: (state offset, car block offset, bytes).
struct StateRow {
    std::size_t state, car, bytes;
};
// The car's drawable state from its block, and written back into it (every word but camera_view).
DrawableState state_of(ImageCRef<blocks::car_size> car);
void write_state(ImageRef<blocks::car_size> car, const DrawableState& state);

// The two rules, with t the blend fraction. Integer: prev + round(wrapping(cur - prev) * t),
// halves away from zero, saturated to i32, NaN as 0, in the processor's own arithmetic. Float:
// prev + (cur - prev) * t in f32 when both are finite, else cur.
std::int32_t blend_int(std::int32_t previous, std::int32_t current, float t);
float blend_float(float previous, float current, float t);
// The 16 floats of a 4x4 matrix by the float rule, in row order.
void blend_matrix(float* out, const float* previous, const float* current, float t);

// The blended state of a car, or none when the records do not allow it: both halves present and
// the block equal to the current half. Group 1 (position, wheels, matrices) and group 2 (the
// camera words) each blend only when their own jump limits hold.
DrawableState blend_state(const DrawableState& previous, const DrawableState& current, float t);

struct BlendEntry {
    std::uint64_t car = 0;
    DrawableState own;      // the block's state before blending
    DrawableState written;  // the blended state put into the block
};

// The cars a frame blends, in car order, with what undoes each. Eight entries stay in place.
class BlendList {
  public:
    explicit BlendList(Session& session) : session_(&session) {}
    BlendList(BlendList&& other) noexcept;
    BlendList& operator=(BlendList&&) = delete;
    BlendList(const BlendList&) = delete;
    ~BlendList();  // restores every listed car

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const BlendEntry& operator[](std::size_t n) const { return n < inline_room ? inline_[n] : heap_[n - inline_room]; }
    void push(BlendEntry entry);
    // Writes each entry's own state back into its car's block, in order, and empties the list.
    void restore_cars();

  private:
    static constexpr std::size_t inline_room = 8;
    Session* session_;
    std::array<BlendEntry, inline_room> inline_{};
    std::vector<BlendEntry> heap_;
    std::size_t count_ = 0;
};

// Blends every car the records allow with fraction t, under the records' lock and a write
// borrow of the car blocks; the list holds the blended cars.
BlendList blend_cars(Session& session, const BlendRecords& records, float t);

// The fraction the records' runner left, exchanged with 1.0 so it serves one frame.
float take_fraction(float& fraction);

}  // namespace zelk::race::blend
