#include "records/default_stage_records.hpp"

#include <algorithm>
#include <vector>

#include "zelk/base/math/random.hpp"

namespace zelk::records::default_stage_records {

namespace {

namespace rf = record_field;

// The records before the table's end: the first record from 1 on whose tag is -1 (the end word
// standing as the tag of the record past the last).
Result<std::size_t> counted_records(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 1; i < most_records; ++i) {
        if (i * stage_record_size + 4 > bytes.size()) return Error::bad_input("a record past the record table");
        if (stages_store::field_i32(std::span(bytes).subspan(i * stage_record_size), rf::tag) == record_tag::table_end)
            return i;
    }
    return Error::bad_input("a record table without its end");
}

// Whether the first record of the table's `count` whose tag is a stage's holds a fastest holder.
bool first_stage_held(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    for (std::size_t r = 0; r < count; ++r) {
        const auto record = std::span(bytes).subspan(r * stage_record_size, stage_record_size);
        if (stages_store::field_i32(record, rf::tag) == record_tag::stage) return record[rf::fastest_name] != 0;
    }
    return false;
}

Status put_holder(std::span<std::uint8_t> record, std::size_t name_at, std::size_t nation_at, std::size_t car_at,
                  std::size_t value_at, const DefaultHolder& holder, std::int32_t value) {
    if (holder.name.size() > rf::name_size) return Error::bad_input("a driver's name longer than its place");
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(name_at), rf::name_size, std::uint8_t{0});
    std::copy(holder.name.begin(), holder.name.end(), record.begin() + static_cast<std::ptrdiff_t>(name_at));
    stages_store::set_field(record, nation_at, holder.nationality);
    stages_store::set_field(record, car_at, holder.car_number);
    stages_store::set_field(record, value_at, static_cast<std::uint32_t>(value));
    return ok();
}

}  // namespace

Status fill_empty_tables(StagesStore& store, std::uint32_t& random_word, const DriverHolder& driver_of) {
    // The work goes on a copy, so that a refusal leaves the store as it was.
    StagesStore filled = store;
    const auto draw = [&] { return math::next_random(random_word) % draw_limit; };
    for (const StageTableRef& table : thirteen_tables) {
        const std::vector<std::uint8_t> bytes = stages_store::read_stage_records(filled, table.kind, table.slot);
        if (bytes[rf::fastest_name] != 0) continue;
        const std::size_t count = ZELK_TRY(counted_records(bytes));
        // A table whose first record is a welcome record (never given holders) was filled before
        // once its first stage holds one: filling it again would put new holders over the old
        // ones, and over a record a player set since.
        if (first_stage_held(bytes, count)) continue;
        for (std::size_t r = 0; r < count; ++r) {
            const StageTableRef ref{table.kind, table.slot, static_cast<std::int32_t>(r)};
            const std::span<std::uint8_t> record = ZELK_TRY(stages_store::record_mut(filled, ref));
            if (stages_store::field_i32(record, rf::tag) != record_tag::stage) continue;
            const std::uint32_t driver_a = draw();
            const std::int32_t value_a = first_value + static_cast<std::int32_t>(draw());
            const std::uint32_t driver_b = draw();
            const std::int32_t value_b = first_value + static_cast<std::int32_t>(draw());
            const DefaultHolder fastest = ZELK_TRY(driver_of(driver_a));
            const DefaultHolder time_trial = ZELK_TRY(driver_of(driver_b));
            ZELK_TRY(put_holder(record, rf::fastest_name, rf::fastest_nation, rf::fastest_car, rf::fastest_speed,
                                fastest, value_a));
            ZELK_TRY(put_holder(record, rf::time_trial_name, rf::time_trial_nation, rf::time_trial_car,
                                rf::time_trial_speed, time_trial, value_b));
        }
    }
    store = filled;
    return ok();
}

}  // namespace zelk::records::default_stage_records
