/*
 * Puts cars into a state between two recorded ones for a while, then puts their own state back.
 * blend_cars copies each car's fields into a packed DrawableState, blends the two recorded states
 * by t, writes the result into the car block and notes the car's own state in a BlendList. That
 * list restores the cars through restore_cars or on destruction, so it has to live as long as the
 * blended cars are needed, and the session has to outlive it.
 */
#include "hud/frame/blend.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "zelk/base/math/blend_finite.hpp"
#include "zelk/base/math/saturate.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::blend {
namespace {

// Each row gives the offset in the state, the offset in the car block and the byte count.
constexpr StateRow state_rows[] = {
    {0, 1520, 4},   {4, 1528, 4},    {8, 1524, 4},    {12, 1532, 4},   {16, 1536, 4},   {20, 1540, 4},
    {24, 1480, 4},  {28, 1508, 12},  {40, 1544, 4},   {44, 1504, 4},   {48, 152, 64},   {112, 1844, 64},
    {176, 1352, 16}, {192, 1656, 16}, {208, 3156, 48}, {256, 400, 8},   {264, 216, 12},
};
// Proves at compile time that the rows follow each other without gap or overlap and end exactly at
// state_size, so a changed row cannot leave state bytes unset.
constexpr bool rows_fill_the_state() {
    std::size_t at = 0;
    for (const StateRow& row : state_rows) {
        if (row.state != at) return false;
        at += row.bytes;
    }
    return at == state_size;
}
static_assert(rows_fill_the_state());

// State offsets of the groups.
constexpr std::size_t camera_view = 24;
constexpr std::size_t words_a_to_f = 0, words_a_to_f_count = 6;
constexpr std::size_t place_words = 28, values_g_h = 40;
constexpr std::size_t crash_matrix = 48, inverse_matrix = 112, wheel_squeeze = 176;
constexpr std::size_t spring_force = 192, ground_words = 208, wheel_turns = 256, position = 264;

constexpr std::int64_t place_jump = 524'288;
constexpr std::int64_t angle_jump = 1'073'741'824;

bool within(std::int32_t previous, std::int32_t current, std::int64_t limit) {
    // Widened to 64 bits because two i32 values can differ by up to 4294967295. A difference equal
    // to the limit still passes.
    const std::int64_t difference = std::int64_t{current} - previous;
    return difference >= -limit && difference <= limit;
}

bool ints_within(const DrawableState& a, const DrawableState& b, std::size_t at, std::size_t count,
                 std::int64_t limit) {
    for (std::size_t i = 0; i < count; ++i)
        if (!within(a.i32(at + 4 * i), b.i32(at + 4 * i), limit)) return false;
    return true;
}

// Any element that is not finite or moves by more than 1.0 refuses the blend.
bool matrix_steady(const DrawableState& a, const DrawableState& b) {
    for (std::size_t i = 0; i < 16; ++i) {
        const float p = a.f32(crash_matrix + 4 * i), c = b.f32(crash_matrix + 4 * i);
        if (!std::isfinite(p) || !std::isfinite(c)) return false;
        if (std::fabs(double{c} - double{p}) > 1.0) return false;
    }
    return true;
}

void blend_ints(DrawableState& out, const DrawableState& a, const DrawableState& b, std::size_t at,
                std::size_t count, float t) {
    for (std::size_t i = 0; i < count; ++i) out.set_i32(at + 4 * i, blend_int(a.i32(at + 4 * i), b.i32(at + 4 * i), t));
}

void blend_floats(DrawableState& out, const DrawableState& a, const DrawableState& b, std::size_t at,
                  std::size_t count, float t) {
    for (std::size_t i = 0; i < count; ++i)
        out.set_f32(at + 4 * i, blend_float(a.f32(at + 4 * i), b.f32(at + 4 * i), t));
}

}  // namespace

DrawableState state_of(ImageCRef<blocks::car_size> car) {
    DrawableState state;
    for (const StateRow& row : state_rows) state.put_bytes(row.state, car.bytes(row.car, row.bytes));
    return state;
}

void write_state(ImageRef<blocks::car_size> car, const DrawableState& state) {
    for (const StateRow& row : state_rows)
        if (row.state != camera_view) car.put_bytes(row.car, state.bytes(row.state, row.bytes));
}

std::int32_t blend_int(std::int32_t previous, std::int32_t current, float t) {
    const auto difference =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(current) - static_cast<std::uint32_t>(previous));
    const double step = std::round(static_cast<double>(difference) * static_cast<double>(t));
    const std::int32_t r = math::saturating_i32(step);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(previous) + static_cast<std::uint32_t>(r));
}

float blend_float(float previous, float current, float t) {
    return blend_finite(previous, current, t);
}

void blend_matrix(float* out, const float* previous, const float* current, float t) {
    for (std::size_t i = 0; i < 16; ++i) out[i] = blend_float(previous[i], current[i], t);
}

DrawableState blend_state(const DrawableState& previous, const DrawableState& current, float t) {
    // Starting from the current state means a group that fails its test below simply shows its
    // current values.
    DrawableState out = current;
    // The car's body fields blend together or not at all, so a jump in position or matrix cannot
    // leave some of them between states and others not.
    if (ints_within(previous, current, position, 3, place_jump) && matrix_steady(previous, current)) {
        blend_ints(out, previous, current, position, 3, t);
        blend_ints(out, previous, current, wheel_turns, 2, t);
        blend_ints(out, previous, current, spring_force, 4, t);
        blend_ints(out, previous, current, ground_words, 12, t);
        float matrix[16];
        // The two matrices are blended separately, element by element; neither is worked out from
        // the other.
        for (const std::size_t at : {crash_matrix, inverse_matrix}) {
            float p[16], c[16];
            std::memcpy(p, previous.bytes(at, 64).data(), 64);
            std::memcpy(c, current.bytes(at, 64).data(), 64);
            blend_matrix(matrix, p, c, t);
            std::memcpy(out.bytes_mut(at, 64).data(), matrix, 64);
        }
        blend_floats(out, previous, current, wheel_squeeze, 4, t);
    }
    // This group is decided apart from the one above, and a change of camera view alone is enough
    // to keep it at its current values.
    if (previous.i32(camera_view) == current.i32(camera_view) &&
        ints_within(previous, current, place_words, 3, place_jump) &&
        ints_within(previous, current, words_a_to_f, words_a_to_f_count, angle_jump)) {
        blend_ints(out, previous, current, place_words, 3, t);
        blend_ints(out, previous, current, words_a_to_f, words_a_to_f_count, t);
        blend_floats(out, previous, current, values_g_h, 2, t);
    }
    return out;
}

BlendList::BlendList(BlendList&& other) noexcept
    : session_(other.session_), inline_(other.inline_), heap_(std::move(other.heap_)), count_(other.count_) {
    // The emptied source restores nothing when destroyed; otherwise its destructor would put the
    // cars back while the new list still needs them blended.
    other.count_ = 0;
    other.heap_.clear();
}

BlendList::~BlendList() {
    try {
        restore_cars();
    } catch (...) {
        // A borrow conflict here is already on the fatal path; nothing more can be put back.
    }
}

void BlendList::push(BlendEntry entry) {
    if (count_ < inline_room)
        inline_[count_] = std::move(entry);
    else
        heap_.push_back(std::move(entry));
    ++count_;
}

void BlendList::restore_cars() {
    for (std::size_t n = 0; n < count_; ++n) {
        const BlendEntry& entry = (*this)[n];
        if (entry.car >= blocks::car_count) continue;
        auto cars = session::car_blocks_mut(*session_);
        write_state(ImageRef<blocks::car_size>(cars->data() + entry.car * blocks::car_size), entry.own);
    }
    // Clearing the count makes a second call, including the destructor's, do nothing.
    count_ = 0;
    heap_.clear();
}

BlendList blend_cars(Session& session, const BlendRecords& records, float t) {
    // Declared before cars, so if something throws, cars is destroyed first and the list's
    // destructor can take the car blocks again to restore them.
    BlendList list(session);
    std::lock_guard hold(records.lock);
    auto cars = session::car_blocks_mut(session);
    for (std::size_t n = 0; n < blocks::car_count; ++n) {
        const CarRecord& record = records.records[n];
        // A car is blended only when both of its records carry their mark; the state itself starts
        // at byte 4 of each.
        if (record[0].u8(0) == 0 || record[1].u32(0) != 1) continue;
        ImageRef<blocks::car_size> car(cars->data() + n * blocks::car_size);
        const DrawableState own = state_of(car);
        DrawableState previous, current;
        previous.put_bytes(0, record[0].bytes(4, state_size));
        current.put_bytes(0, record[1].bytes(4, state_size));
        // The car has to match the newer record byte for byte or field for field as the comparison
        // defines; one that has changed since it was recorded is left alone.
        if (!(own == current)) continue;
        const DrawableState written = blend_state(previous, current, t);
        write_state(car, written);
        list.push({n, own, written});
    }
    return list;
}

float take_fraction(float& fraction) {
    // The fraction is used once: resetting it to 1 makes a later blend without a new fraction give
    // the current integers exactly.
    return std::exchange(fraction, 1.0f);
}

}  // namespace zelk::race::blend
