#include "drive/split_ranking_set_up.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "owners/access.hpp"
#include "race/closing/line_tables.hpp"
#include "race/launch/copy_rally_times.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"
#include "zelk/base/memory/plain_run.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/split_record.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::drive {

namespace {

constexpr std::int32_t rank_none = 0, rank_field = 1, rank_mode2 = 2, rank_league = 3;
constexpr std::uint32_t arcade_game_mode = 2;

// Each split's distance along the best line from the start line, up to the finish (split
// count − 1); none without a split. Without a best line in order, or with a split past its
// positions, every split lies at no distance (and so takes the whole time).
std::vector<std::int64_t> split_distances(Session& session) {
    namespace sr = sections::split_record;
    const sections::SplitRecord record = *session.split_record.read();
    const std::int32_t count = std::min<std::int32_t>(record.i32(sr::split_count), 64);
    if (count <= 0) return {};
    std::vector<std::int64_t> distances(static_cast<std::size_t>(count), 0);
    if (race::owner_shared::numsorted(session) < 2) return distances;
    const race::LineTables line = race::read_line_tables(session);
    // The reference run sets off where the cars do, at the start line (the list's first entry),
    // not at the best line's first face behind it.
    const std::uint32_t start = record.u32(sr::split_list);
    if (start > race::line_faces::last_entry) return distances;
    for (std::size_t s = 0; s < distances.size(); ++s) {
        const std::uint32_t at = record.u32(sr::split_list + 4 * s);
        if (at > race::line_faces::last_entry) return std::vector<std::int64_t>(distances.size(), 0);
        distances[s] = std::max(race::wrapping_difference(line.distance(at), line.distance(start)), 0);
    }
    return distances;
}

// The class times of the event's stage record; none when the event names no stage record.
std::optional<std::array<std::int32_t, 4>> stage_class_times(Owners& owners) {
    if (owners.screens == nullptr || owners.system == nullptr) return std::nullopt;
    const auto [group, stage, index] = system::owner::read(owners.screens->events, [](const EventStore& e) {
        return std::array<std::uint32_t, 3>{e.stage_group, e.stage, e.entry};
    });
    const Result<records::StageListEntry> listed = records::stage_list_entry(group, stage);
    if (!listed) return std::nullopt;
    const Result<race::rally::StagePlace> place = race::rally::stage_place(*listed, index);
    if (!place) return std::nullopt;
    return system::owner::read(owners.system->stage_tables,
                               [&](const records::StagesStore& tables) -> std::optional<std::array<std::int32_t, 4>> {
                                   const auto record = records::stages_store::record_of(tables, place->table);
                                   if (!record) return std::nullopt;
                                   std::array<std::int32_t, 4> times{};
                                   for (std::size_t c = 0; c < times.size(); ++c)
                                       times[c] = records::stages_store::field_i32(*record, records::record_field::class_times + 4 * c);
                                   return times;
                               });
}

}  // namespace

std::optional<std::array<physics::FieldDriver, physics::field_size>> stage_field(const std::array<std::int32_t, 4>& class_times) {
    const std::int64_t fastest = class_times.front(), slowest = class_times.back();
    if (fastest <= 0 || slowest < fastest) return std::nullopt;
    // The default field's names and logos, the stage's times.
    const plain_run::RankingTable named = plain_run::default_ranking_table();
    static_assert(std::tuple_size_v<plain_run::RankingTable> == physics::field_size);
    std::array<physics::FieldDriver, physics::field_size> field;
    const auto last = static_cast<std::int64_t>(field.size() - 1);
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto n = static_cast<std::int64_t>(i);
        field[i] = {named[i].first, named[i].second, static_cast<std::uint32_t>(fastest + (slowest - fastest) * n / last)};
    }
    return field;
}

std::int32_t ranking_mode(const RankedRace& race) {
    if (race.credits) return rank_none;
    if (race.league) return rank_league;
    if (race.game_mode == arcade_game_mode) return rank_mode2;
    return rank_field;
}

std::array<std::uint32_t, 64> reference_split_times(std::uint32_t best_time, std::span<const std::int64_t> distances) {
    std::array<std::uint32_t, 64> times{};
    if (distances.empty()) return times;
    const std::int64_t finish = distances.back();
    for (std::size_t s = 0; s < std::min(distances.size(), times.size()); ++s)
        times[s] = finish <= 0 ? best_time
                               : static_cast<std::uint32_t>(std::int64_t{best_time} * std::clamp(distances[s], std::int64_t{0}, finish) / finish);
    return times;
}

std::uint32_t best_start_entry_time(saves::BestTimesStore* store) {
    if (store == nullptr) return 0;
    std::uint32_t best = 0;
    const Status read = store->table(0).with_records([&best](const saves::TableRecords& entries) {
        for (std::size_t n = 0; n < entries.count; ++n) {
            std::int32_t time = 0;
            std::memcpy(&time, entries.record(n).data() + race::start_entry_time, sizeof time);
            if (time > 0 && (best == 0 || static_cast<std::uint32_t>(time) < best)) best = static_cast<std::uint32_t>(time);
        }
    });
    return read.ok() ? best : 0;
}

void fill_split_ranking(physics::SplitRanking& ranking, Owners& owners) {
    Session& session = *owners.session;
    {
        namespace sc = race::settings_cell;
        const auto settings = race::owner_shared::settings::read(session);
        ranking.ranking_mode =
            ranking_mode({settings->u32(sc::league) != 0, settings->u32(sc::game_mode), settings->u8(sc::credits_byte) != 0});
    }
    if (const auto times = stage_class_times(owners)) {
        if (const auto drivers = stage_field(*times)) {
            ranking.driver_table = *drivers;
            ranking.driver_table_on = true;
        }
    }
    const plain_run::RankingTable field = physics::race_field(ranking);
    physics::take_field(ranking, field);
    // Without a best time of the stage the reference run is the field's leader: only the shares
    // of the finish's time place a car among the field.
    std::uint32_t best = best_start_entry_time(owners.saves ? owners.saves->best_times_store.get() : nullptr);
    if (best == 0) best = field[0].third;
    ranking.reference_split_times = reference_split_times(best, split_distances(session));
    ranking.split_count = session.split_record.read()->u32(sections::split_record::split_count);
    if (best == 0 && ranking.ranking_mode == rank_field) ranking.ranking_mode = rank_none;
}

}  // namespace zelk::drive
