// The ranking of a car's time at a split, once per split crossed, for the head-up display: the
// car's place and the gaps to the nearest rivals ahead and behind, with who they are. By the
// race's ranking mode the rivals are a field of 90 drivers whose split times are estimated from
// their stage times, the place kept by mode-2 racing, or the course's ten league records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "physics/step.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_run.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::physics {

inline constexpr std::size_t field_size = plain_run::ranking_entries;
inline constexpr std::size_t league_records = 10;
inline constexpr std::uint32_t player_name_base = 0x755784;  // + 32 k: player k's name
inline constexpr std::int32_t no_rival = -1;
inline constexpr std::int32_t league_far = 999999;

inline constexpr std::string_view split_or_count_past = "a split or a split count past 0x40";
inline constexpr std::string_view division_fault = "a division the original's div would fault on";
inline constexpr std::string_view league_split_past = "a split past 27";
inline constexpr std::string_view kept_split_time = "a kept split time";
inline constexpr std::string_view result_split_past = "a split's time past the result's record";

// The seven words of a car's split gaps.
namespace gaps {
inline constexpr std::size_t place = 0, time_ahead = 1, time_behind = 2, logo_ahead = 3, logo_behind = 4,
                             name_ahead = 5, name_behind = 6, count = 7;
}

// A driver of the field: a name value (a text id, or a player's name reference), a logo and a
// stage time in steps.
struct FieldDriver {
    std::uint32_t name = 0;
    std::uint32_t logo = 0;
    std::uint32_t stage_time = 0;
};

// An 8-byte entry of the field's names: tag 1 a plain name value in bytes 4..7, tag 0 player k
// (byte 1).
using FieldName = std::array<std::uint8_t, 8>;
FieldName field_name(std::uint32_t name_value);
// The name value an entry stands for (a player's name reference for tag 0).
std::uint32_t name_value(const FieldName& entry);

// The race's split ranking record, one a race, held with the race's records from its start: the
// race's ranking mode, the ranking record, the league record's words that are not the rows, the
// result record's split times of cars 0 to 3, the head-up display's two split names and the name
// lookup of the texts. The race's set-up fills the mode, the reference split times, the field and
// the split count before the first car step (drive::fill_split_ranking); as made, it ranks nothing.
struct SplitRanking {
    std::int32_t ranking_mode = 0;  // 0 none, 1 the field, 2 mode-2 places, 3 the league, 4+ no split work
    bool driver_table_on = false;   // the race's driver table feeds the field
    std::array<FieldDriver, field_size> driver_table{};
    std::array<FieldName, field_size> field_names{};
    std::array<std::uint32_t, 64> reference_split_times{};
    std::uint32_t split_count = 0;
    std::array<std::uint32_t, field_size> field_stage_times{}, field_logos{}, field_split_times{};
    std::uint32_t ranked_time = 0;
    // League words 160..321 of the comparison: word 177 takes the compared time.
    std::array<std::uint32_t, 162> league_tail{};
    std::array<std::array<std::uint32_t, 24>, 4> result_split_times{};
    std::string name_behind = std::string(8, ' '), name_ahead = std::string(8, ' ');
    // The 8-character name of a field entry; none leaves the names blank.
    std::function<Result<std::string>(const FieldName&)> entry_name;
};

// What one ranking reads and writes of the car and the race besides the ranking record.
struct SplitCar {
    std::uint32_t number = 0;      // the current car
    std::uint32_t split = 0;       // splits_ranked: the split being ranked
    std::int32_t stage_time = 0;
    std::int32_t mode2_place = 0;  // of the first car block
    std::array<std::int32_t, gaps::count> gaps{};
};

// The race's field of 90 as (name value, logo, stage time) entries: the race's driver table when
// its flag is set, else the ranking table's default field.
plain_run::RankingTable race_field(const SplitRanking& ranking);
// The field's names, logos and stage times stored in the record.
void take_field(SplitRanking& ranking, const plain_run::RankingTable& field);

// The field of 90 (mode 1).
Status rank_in_field(SplitRanking& ranking, SplitCar& car);
// The league's ten records (mode 3).
Status rank_in_league(SplitRanking& ranking, const race::LeagueRecord& league, SplitCar& car);

// The physics step's parts: the ranking of the current car's split by the race's ranking mode,
// and the place it gave noted in the car's split times (splits 0 to 15; the 16 places hold no
// more, and the words after them are the car's other fields).
Status rank_split_time(StepContext& context);
Status write_split_fields(StepContext& context);

}  // namespace zelk::physics
