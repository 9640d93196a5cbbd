/*
 * Works out a stage time for the computer drivers from the stage record's class times.
 * cpu_times_for_stage finds the record, has calc_cpu_times check it, puts the class times, factors
 * and length into the shared stores, then goes through the classes and, within each, the drivers
 * in slot order. A driver's time is the scaled class time, a rank step that grows down the class
 * and a bounded random part. Refusals come before the first driver's time is written. The draws
 * advance the session's random state, so their order and number affect later draws from it.
 */
#include "menu/standings/calc_cpu_times.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game_data/drivers_store.hpp"
#include "game_data/event_store.hpp"
#include "logfile/game_log.hpp"
#include "owners/access.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::menu {

namespace {

namespace rf = records::record_field;
namespace df = driver_field;

constexpr std::uint32_t stage_length_mask = 0x3FFFFFF;

struct StageFigures {
    std::array<std::int32_t, 4> class_times{}, scaled{};
    float factor = 0, a8_factor = 0;
    std::size_t index = 0;
    std::int32_t number = 0;
    std::uint32_t stage_length = 0;
};

std::vector<std::int32_t> driver_classes(Owners& owners, std::uint32_t count) {
    std::vector<std::int32_t> classes;
    system::owner::read(owners.players->drivers, [&](const DriversTable& t) {
        for (std::uint32_t slot = 0; slot < count; ++slot) classes.push_back(t.i32(slot * driver_record_size + df::driver_class));
    });
    return classes;
}

Result<StageFigures> stage_figures(Owners& owners, const records::StageTableRef& ref) {
    const std::size_t end = ref.stage_table() ? records::stage_table_records : records::championship_records;
    if (ref.record < 0 || static_cast<std::size_t>(ref.record) >= end)
        return Error::bad_input("a table's end mark read as a record");
    const std::int32_t section =
        static_cast<std::int32_t>(system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; }));
    return system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& store) -> Result<StageFigures> {
        const std::span<const std::uint8_t> record = ZELK_TRY(records::stages_store::record_of(store, ref));
        StageFigures f;
        for (std::size_t c = 0; c < 4; ++c) f.class_times[c] = records::stages_store::field_i32(record, rf::class_times + 4 * c);
        f.index = factor_index(section);
        f.factor = stage_factors[f.index];
        f.a8_factor = a8_stage_factors[f.index];
        f.scaled[0] = scaled_time(f.class_times[0], f.a8_factor);
        for (std::size_t c = 1; c < 4; ++c) f.scaled[c] = scaled_time(f.class_times[c], f.factor);
        f.number = records::stages_store::field_i32(record, rf::number);
        // The record must carry the same pack id as the store's header; a mismatch is fatal and no
        // figures are returned.
        if (static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::pack_id)) != store.header.u32(4))
            return Error::fatal(invalid_header, std::string(invalid_header_text));
        const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::track));
        const std::uint32_t length =
            ZELK_TRY(records::stages_store::track_entry_word(store, track, records::track_word::stage_length));
        f.stage_length = length & stage_length_mask;
        return f;
    });
}

void log_value(std::string_view text, std::uint8_t level = 0) { logfile::write_line(text, true, level); }
void log_number(std::int32_t value, std::uint8_t level = 0) {
    log_value(strings::format::signed_number_text(value, 0, 0), level);
}
void log_factor(float factor) {
    const strings::format::FloatText text = strings::format::float_text(std::bit_cast<std::uint32_t>(factor), 2);
    log_value(std::string_view(text.text).substr(0, text.length));
}

}  // namespace

// Both factor tables have six entries, so the clamp keeps the index inside them: -1 gives 0 and 9
// gives 5.
std::size_t factor_index(std::int32_t section) {
    return static_cast<std::size_t>(std::clamp(section, 0, 5));
}

// With 20 drivers the reach is 2,999 + 19 * 999 = 21,980. For a class time of 10,990 a spread of
// 5,000 becomes 2,500; from a class time of 21,980 up it is returned unchanged. The product is
// taken in 64 bits because it can pass 32. The reach is above the class time where it divides, so
// it is never 0 there.
std::uint32_t bounded_spread(std::uint32_t extra, std::uint32_t class_time, std::uint32_t drivers) {
    const std::uint64_t reach = (rank_random_range - 1) + std::uint64_t{drivers > 0 ? drivers - 1 : 0} * (spread_random_range - 1);
    if (reach <= class_time) return extra;
    return static_cast<std::uint32_t>(std::uint64_t{extra} * class_time / reach);
}

std::int32_t scaled_time(std::int32_t time, float factor) {
    const double value = std::nearbyint(static_cast<double>(time) * static_cast<double>(factor));
    // Written as a negated range so that a NaN, for which the comparisons are false, takes this
    // way out too. The test must precede the cast, which is undefined for a value that does not
    // fit.
    if (!(value >= -2147483648.0 && value < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

Result<CpuTimesCheck> calc_cpu_times(Owners& owners, const records::StageTableRef& record) {
    const std::uint32_t drivers = ZELK_TRY(drivers_store::count(owners));
    const StageFigures f = ZELK_TRY(stage_figures(owners, record));
    // The length has at most 26 bits, so the 32-bit product is 0 only when the length itself is.
    if (f.stage_length * 100u == 0) return Error::fatal(stage_times_fault, "");
    const std::vector<std::int32_t> classes = driver_classes(owners, drivers);
    for (std::size_t c = 0; c < 4; ++c) {
        // A class with no drivers may have a time of 0 or 1, since nobody would be given it.
        const bool has_drivers = std::find(classes.begin(), classes.end(), static_cast<std::int32_t>(c)) != classes.end();
        if (has_drivers && static_cast<std::uint32_t>(f.scaled[c]) < 2) return Error::fatal(stage_times_fault, "");
    }
    return CpuTimesCheck{drivers, 4, f.stage_length};
}

Status cpu_times_for_stage(Owners& owners) {
    const auto [section, section_record] = system::owner::read(
        owners.screens->events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    const records::StageTableRef ref = ZELK_TRY(system::owner::read(
        owners.system->stage_tables,
        [&](const records::StagesStore& store) { return event_store::section_for_event(store, section, section_record); }));
    const CpuTimesCheck check = ZELK_TRY(calc_cpu_times(owners, ref));
    log_value("CALCCPUTIMES:STARTED", 1);
    const StageFigures f = ZELK_TRY(stage_figures(owners, ref));
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.stage_class_times = f.class_times; });
    {
        // The block ends the mutable borrow before the event is written again.
        auto blocks = race::blocks_store::borrow_blocks_store_mut(*owners.session);
        blocks->set_f32(race::blocks_store::word_at(race::blocks_store::stage_factor_word), f.factor);
        blocks->set_f32(race::blocks_store::word_at(race::blocks_store::a8_stage_factor_word), f.a8_factor);
    }
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.stage_class_times = f.scaled; });
    log_value("stage times info");
    log_number(static_cast<std::int32_t>(f.index));
    log_number(f.number);
    log_value("a7x");
    log_factor(f.factor);
    log_value("a8x");
    log_factor(f.a8_factor);
    log_value("times a8-a5");
    for (std::size_t c = 0; c < 4; ++c) log_number(f.scaled[c], c == 3 ? 1 : 0);
    system::owner::write(owners.screens->events, [&](EventStore& e) {
        e.stage_length = check.stage_length;
        // Whole-number division: a length of 5,000 gives 500,000 / 2,410 = 207.
        e.scaled_stage_length = check.stage_length * 100u / 2410u;
    });

    const std::vector<std::int32_t> classes = driver_classes(owners, check.drivers);
    std::uint32_t& random = owners.session->race.random_state[0];
    // The spread counter restarts with each stage: carried on over the stages it grew the field's
    // times past an hour on short stages.
    system::owner::write(owners.screens->events, [](EventStore& e) { e.spread_counter = 0; });
    for (std::size_t c = 0; c < 4; ++c) {
        // The rank step starts again for each class, while the spread counter runs on from one
        // class to the next.
        std::uint32_t sum = 0;
        const auto base = static_cast<std::uint32_t>(f.scaled[c]);
        for (std::uint32_t slot = 0; slot < check.drivers; ++slot) {
            // A driver whose class is outside 0..3 matches no pass and gets no time.
            if (classes[slot] != static_cast<std::int32_t>(c)) continue;
            const std::uint32_t r1 = math::next_random(random) % rank_random_range;
            const std::uint32_t extra = system::owner::write(owners.screens->events, [&](EventStore& e) {
                // With this set the second draw is not made, so a driver uses up one random number
                // instead of two.
                if (e.random_spread != 0) {
                    e.spread_counter = 0;
                    return r1;
                }
                const std::uint32_t r2 = math::next_random(random) % spread_random_range;
                // The counter is taken before it is raised: the first driver's second draw counts
                // for nothing, while the tenth's can add up to 9 * 999 = 8,991.
                return r1 + e.spread_counter++ * r2;
            });
            const std::uint32_t spread = bounded_spread(extra, base, check.drivers);
            system::owner::write(owners.players->drivers, [&](DriversTable& t) {
                const std::size_t at = slot * driver_record_size;
                // A driver who is not running keeps his times, but his draws, counter step and
                // rank step are used up all the same, so the drivers after him are spaced as if he
                // had been timed.
                if (t.u32(at + df::state) != drivers_store::running) return;
                const std::uint32_t time = base + sum + spread;
                t.set_u32(at + df::stage_time, time);
                // Adds to what is there, so a second call for the same stage would count it twice
                // in the total.
                t.set_u32(at + df::total_time, t.u32(at + df::total_time) + time);
            });
            // Added after the driver's own time, so the first of a class has no step. For class 0
            // with a time of 180,000 it is 90,000 / 90 = 1,000, which puts the third driver 2,000
            // behind before the random part.
            sum += (base >> 1) / rank_divisors[c];
        }
    }
    log_value("CALCCPUTIMES:FINISHED", 1);
    return ok();
}

}  // namespace zelk::menu
