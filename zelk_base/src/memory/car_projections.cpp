// The race-start reset, the wheel-state copy and the camera copy.
#include "zelk/base/memory/car_projections.hpp"

namespace zelk::fields {

namespace {

// The places of the reset list, in its order; the values are set per car below.
struct ResetField {
    ResetKind kind;
    std::uint32_t field;
};
constexpr std::array<ResetField, race_start_entry_count> reset_fields = {{
    {ResetKind::ThreeByte, 3394},  // driver mode
    {ResetKind::Flag, 3391},
    {ResetKind::Word, 148},
    {ResetKind::Word, 112},  // time penalty
    {ResetKind::Word, 144},  // finish flag
    {ResetKind::Word, 140},  // standing after go
    {ResetKind::Word, 136},  // standing timer started
    {ResetKind::Flag, 3374},
    {ResetKind::Word, 128},   // nearest checkpoint
    {ResetKind::Float, 540},  // brake temperature front, rear
    {ResetKind::Float, 544},
    {ResetKind::Float, 532},  // damper wear front, rear
    {ResetKind::Float, 536},
    {ResetKind::Float, 548},  // coolant temperature
    {ResetKind::Float, 528},  // brakes wet
    {ResetKind::Flag, 3382},  // handbrake failed
    {ResetKind::Flag, 3375},  // off flags: electrics, lights FL, FR, RL, RR, spots, brake lights
    {ResetKind::Flag, 3376},
    {ResetKind::Flag, 3377},
    {ResetKind::Flag, 3378},
    {ResetKind::Flag, 3379},
    {ResetKind::Flag, 3380},
    {ResetKind::Flag, 3381},
    {ResetKind::ThreeByteOther, 3392},  // gearbox
    {ResetKind::Word, 116},             // time left
}};

constexpr std::size_t driver_entry = 0;
constexpr std::size_t gearbox_entry = 23;
constexpr std::size_t time_left_entry = 24;

std::uint8_t three_byte(std::uint32_t value) {
    return value <= 1 ? static_cast<std::uint8_t>(value) : 2;
}
std::uint8_t three_byte_other(std::uint32_t value) {
    return value == 0 || value == 2 ? static_cast<std::uint8_t>(value) : 1;
}

}  // namespace

std::array<ResetEntry, race_start_entry_count> race_start_entries(std::uint32_t car,
                                                                  std::uint32_t cars_in_race,
                                                                  std::uint32_t time_allowance) {
    std::array<ResetEntry, race_start_entry_count> entries{};
    for (std::size_t k = 0; k < entries.size(); ++k)
        entries[k] = {reset_fields[k].kind, reset_fields[k].field, 0};
    entries[driver_entry].value = car < cars_in_race ? 1 : 0;
    entries[gearbox_entry].value = 1;
    entries[time_left_entry].value = time_allowance * 100u;
    return entries;
}

void store_reset_entry(physics::CarRef car, const ResetEntry& entry) {
    switch (entry.kind) {
        case ResetKind::Word:
            car.set_u32(entry.field, entry.value);
            return;
        case ResetKind::Flag:
            car.set_u8(entry.field, entry.value != 0 ? 1 : 0);
            return;
        case ResetKind::ThreeByte:
            car.set_u8(entry.field, three_byte(entry.value));
            return;
        case ResetKind::ThreeByteOther:
            car.set_u8(entry.field, three_byte_other(entry.value));
            return;
        case ResetKind::Float:
            car.set_u32(entry.field, entry.value);
            return;  // the float's bits
    }
}

void reset_cars_for_start(ImageRef<blocks::CarBlocks::size> cars, std::uint32_t cars_in_race,
                          std::uint32_t time_allowance) {
    for (std::uint32_t car = 0; car < blocks::car_count; ++car) {
        physics::CarRef record(cars.data() + car * blocks::car_size);
        for (const auto& entry : race_start_entries(car, cars_in_race, time_allowance))
            store_reset_entry(record, entry);
    }
}

namespace {
constexpr std::array<WheelCopyEntry, 20> make_wheel_copy_entries() {
    // The arrays in copy order, and the wheel-entry field each goes to (the third is not copied).
    constexpr std::uint32_t arrays[] = {1732, 1772, 1752, 1792, 1812};
    constexpr std::uint32_t fields[] = {0, 1, 3, 4, 5};
    std::array<WheelCopyEntry, 20> entries{};
    for (std::size_t a = 0; a < 5; ++a) {
        for (std::uint32_t wheel = 0; wheel < 4; ++wheel) {
            entries[a * 4 + wheel] = {a == 4, arrays[a] + 4 * wheel,
                                      static_cast<std::uint32_t>(wheel * wheel_entry_size + 4 * fields[a])};
        }
    }
    return entries;
}
}  // namespace

const std::array<WheelCopyEntry, 20> wheel_copy_entries = make_wheel_copy_entries();

void copy_wheel_states(physics::CarCRef car, WheelStates& wheels) {
    for (const auto& entry : wheel_copy_entries) {
        // A float moves as its 32 bits, exactly as a word does.
        wheels.set_u32(entry.destination, car.u32(entry.source));
    }
}

void copy_camera_back(physics::CarRef car, InlineSection<CameraRecord>& camera_section) {
    auto record = camera_section.read();
    car.set_u32(1480, record->u32(camera::pending_view));
    car.set_u64(1508, record->u64(camera::position_xy));
    car.set_f32(1516, record->f32(camera::position_z));
    car.set_u32(1528, record->u32(camera::start_pitch));
    car.set_u64(1520, record->u64(camera::start_heading_roll));
    car.set_u8(3387, record->u32(camera::flag) != 0 ? 1 : 0);
}

}  // namespace zelk::fields
