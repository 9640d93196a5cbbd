/*
 * Copies the snapshot values that car drawing needs out of raw table records into plain fields,
 * for one car or for the eight in order, so the drawing reads no snapshot table itself.
 */
#include "scene/drawing/car_snapshot_fields.hpp"

#include "zelk/base/memory/car_snapshots.hpp"

namespace zelk::scene {

Result<CarSnapshotFields> car_snapshot_fields(SnapshotTableRef table, std::uint32_t car) {
    namespace at = race::frame_view::snapshot_at;
    const auto record = ZELK_TRY(race::frame_view::snapshot_in(table, car));
    CarSnapshotFields f;
    for (std::size_t k = 0; k < 3; ++k) f.position[k] = record.i32(at::position + 4 * k);
    f.parts_present = record.u32(at::parts_present);
    f.car_kind = record.u32(at::car_kind);
    f.light_colour = record.u32(at::light_colour);
    f.start_slot_value = record.u32(at::start_slot_value);
    f.drive_speed_a = record.f32(at::drive_speed_a);
    f.drive_speed_b = record.f32(at::drive_speed_b);
    f.electrics_damage = record.f32(at::electrics_damage);
    f.surface_noise_b = record.u32(at::surface_noise_b);
    return f;
}

Result<std::array<CarSnapshotFields, 8>> car_snapshot_table(SnapshotTableRef table) {
    std::array<CarSnapshotFields, 8> fields;
    // The first refused record ends the read and returns its error, so a caller gets eight filled
    // entries or none.
    for (std::uint32_t car = 0; car < 8; ++car) fields[car] = ZELK_TRY(car_snapshot_fields(table, car));
    return fields;
}

}  // namespace zelk::scene
