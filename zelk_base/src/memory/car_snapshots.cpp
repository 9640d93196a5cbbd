/*
 * Copies selected fields of the car blocks into a table for the time of the drawing, and hands out
 * copies of its records by car number. take_car_snapshots fills the table, car_snapshot reads it,
 * and end_car_snapshots marks it absent again through a byte that no field covers. On request the
 * end step also compares the kept fields with the live car blocks and logs the names of those that
 * differ.
 */
#include "zelk/base/memory/car_snapshots.hpp"

#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "zelk/base/memory/session.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::race {

SnapshotTable absent_snapshot_table() {
    SnapshotTable table;
    table.set_u8(snapshot::absence_byte, snapshot::absent);
    return table;
}

namespace frame_view {
namespace {

// Every field inside its record, none overlapping, and only the last byte left over.
constexpr bool fields_fill_the_record() {
    std::size_t covered = 0;
    for (std::size_t i = 0; i < std::size(snapshot_fields); ++i) {
        const SnapshotField& a = snapshot_fields[i];
        if (a.at + a.width > snapshot::record_size - 1) return false;
        for (std::size_t j = i + 1; j < std::size(snapshot_fields); ++j) {
            const SnapshotField& b = snapshot_fields[j];
            // Ranges are half open, so fields that touch do not clash: one at 0 and one at 4, both
            // 4 wide, fail the test 4 < 4.
            if (a.at < b.at + b.width && b.at < a.at + a.width) return false;
        }
        covered += a.width;
    }
    // With no overlap and no field past the end, this sum can only match if the fields leave no
    // gap.
    return covered == snapshot::record_size - 1;
}
static_assert(fields_fill_the_record());
static_assert(snapshot_at::view_covered == snapshot::absence_byte);

std::string changed_fields(ImageCRef<snapshot::record_size> record, const std::uint8_t* car) {
    std::string names;
    for (const SnapshotField& field : snapshot_fields) {
        if (std::memcmp(record.data() + field.at, car + field.car_at, field.width) == 0) continue;
        if (!names.empty()) names += ", ";
        names += field.name;
    }
    return names;
}

}  // namespace

void take_car_snapshots(Session& session) {
    SnapshotTable taken;
    {
        // The inner scope ends the read of the car blocks before the snapshot table is opened for
        // writing.
        auto cars = session::read(session.car_blocks);
        for (std::size_t n = 0; n < blocks::car_count; ++n) {
            const std::uint8_t* car = cars->data() + n * blocks::car_size;
            for (const SnapshotField& field : snapshot_fields)
                taken.put_bytes(n * snapshot::record_size + field.at, {car + field.car_at, field.width});
        }
    }
    *session.frame.snapshots.write() = taken;
}

void end_car_snapshots(Session& session, bool check) {
    SnapshotTable kept;
    {
        auto table = session.frame.snapshots.write();
        // The copy is taken before the absence byte is set, so the presence test and the
        // comparison below still see the table as the drawing had it. The table is marked absent
        // whether or not a check was asked for.
        kept = *table;
        table->set_u8(snapshot::absence_byte, snapshot::absent);
    }
    if (!check || !snapshots_present(kept)) return;
    auto cars = session::read(session.car_blocks);
    for (std::size_t n = 0; n < blocks::car_count; ++n) {
        const ImageCRef<snapshot::record_size> record(kept.data() + n * snapshot::record_size);
        const std::string names = changed_fields(record, cars->data() + n * blocks::car_size);
        if (!names.empty()) program_log::write_line(fmt::format("frame_view: the drawing changed car {}'s {}", n, names));
    }
}

void end_car_snapshots(Session& session) {
    end_car_snapshots(session, frame_view_check());
}

bool frame_view_check() {
    // The environment is read once, at the first call; a variable set to any value, even an empty
    // one, turns the check on.
    static const bool on = std::getenv("ZELK_FRAME_VIEW_CHECK") != nullptr;
    return on;
}

bool snapshots_present(ImageCRef<snapshot::table_size> table) {
    return table.u8(snapshot::absence_byte) != snapshot::absent;
}

// The record returned points into the table, so it is good only while the table is held.
Result<ImageCRef<snapshot::record_size>> snapshot_in(ImageCRef<snapshot::table_size> table, std::uint32_t car) {
    if (!snapshots_present(table)) return Error::bad_input(std::string(snapshot_absent));
    if (car >= blocks::car_count) return Error::bad_input(std::string(car_past_blocks));
    return ImageCRef<snapshot::record_size>(table.data() + std::size_t{car} * snapshot::record_size);
}

Result<CarSnapshot> car_snapshot(Session& session, std::uint32_t car) {
    auto table = session.frame.snapshots.read();
    const auto record = ZELK_TRY(snapshot_in(*table, car));
    // Copied out while the table is still borrowed, so the result can outlive the borrow.
    CarSnapshot copy;
    copy.put_bytes(0, record.all());
    return copy;
}

}  // namespace frame_view
}  // namespace zelk::race
