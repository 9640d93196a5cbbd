/*
 * Ranks the current car's time at a split and leaves the place and the gaps in the car's own
 * words. rank_split_time copies what a ranking needs out of the car into a SplitCar, hands it to
 * the ranking the mode selects, then copies the gap words back. rank_in_field first refreshes the
 * field arrays of the shared SplitRanking record and estimates split times from them, while
 * rank_in_league compares with stored records directly. write_split_fields reads the place word
 * back from the car, so it belongs after rank_split_time.
 */
#include "physics/course/split_ranking.hpp"

#include <bit>
#include <string>

#include "physics/contact_layout.hpp"
#include "physics/ground_probes.hpp"
#include "physics/race_fields.hpp"

namespace zelk::physics {

namespace {

namespace lc = race::league_cell;

constexpr std::uint32_t split_ranking_split_room = 0x40;
// Ten records a split make 10 * 27 + 9 = 279 the highest word the comparison asks for, which is
// inside the 322 that league_word accepts.
constexpr std::uint32_t last_league_split = 27;
constexpr std::size_t league_words = 322;
// The rows hold splits 0 to 15 at ten words each; from split 16 on, the word index falls in
// league_tail.
constexpr std::size_t league_row_words = 160;
constexpr std::size_t compared_word = 177;
constexpr std::size_t mode2_place_at = 1436;  // of a car block
constexpr std::int32_t ranking_none = 0, ranking_field = 1, ranking_mode2 = 2, ranking_league = 3, no_split_work = 4;

Error split_ranking_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Subtracts unsigned and reads the result as signed, so two times less than 2^31 apart keep their
// order across a wrap: 5 against 0xFFFFFFFB gives 10.
std::int32_t wrapping_difference(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b);
}

Status set_name(SplitRanking& ranking, std::string& text, const FieldName& entry) {
    // Without a lookup the text keeps the eight blanks rank_in_field has just put there.
    if (!ranking.entry_name) return ok();
    std::string name = ZELK_TRY(ranking.entry_name(entry));
    // Shorter names are padded and longer ones cut, so the text stays eight characters wide.
    name.resize(8, ' ');
    text = name;
    return ok();
}

// Word n of the league as the comparison addresses it.
Result<std::uint32_t> league_word(const SplitRanking& ranking, const race::LeagueRecord& league, std::size_t n) {
    if (n >= league_words) return split_ranking_refusal(kept_split_time);
    if (n < league_row_words) return league.u32(lc::rows + 4 * n);
    return ranking.league_tail[n - league_row_words];
}

struct Rival {
    std::int32_t gap;
    std::int32_t name;
};

}  // namespace

FieldName field_name(std::uint32_t value) {
    FieldName entry{};
    // The rotation tests "base + 32 k with k up to 3" in one comparison. An offset of 64 becomes
    // 2, while an offset of 1 moves its low bit up to 0x08000000 and fails, as does a value below
    // the base, which wraps.
    const std::uint32_t k = std::rotr(value - player_name_base, 5);
    if (k <= 3) {
        entry[0] = 0;
        entry[1] = static_cast<std::uint8_t>(k);
    } else {
        entry[0] = 1;
        for (std::size_t b = 0; b < 4; ++b) entry[4 + b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    return entry;
}

std::uint32_t name_value(const FieldName& entry) {
    if (entry[0] == 0) return player_name_base + 32u * entry[1];
    // The top byte is widened before its shift because a byte promotes to signed int, where a
    // shift by 24 could reach the sign bit.
    return entry[4] | (entry[5] << 8) | (entry[6] << 16) | (static_cast<std::uint32_t>(entry[7]) << 24);
}

plain_run::RankingTable race_field(const SplitRanking& ranking) {
    if (!ranking.driver_table_on) return plain_run::default_ranking_table();
    plain_run::RankingTable field;
    for (std::size_t i = 0; i < field_size; ++i) {
        const FieldDriver& driver = ranking.driver_table[i];
        field[i] = {driver.name, driver.logo, driver.stage_time};
    }
    return field;
}

void take_field(SplitRanking& r, const plain_run::RankingTable& field) {
    // One index means the same driver in all the field arrays, including the split times estimated
    // later.
    for (std::size_t i = 0; i < field_size; ++i) {
        r.field_names[i] = field_name(field[i].first);
        r.field_logos[i] = field[i].second;
        r.field_stage_times[i] = field[i].third;
    }
}

Status rank_in_field(SplitRanking& r, SplitCar& car) {
    const std::uint32_t s = car.split, n = r.split_count;
    // The last reference time is read at n - 1, so a count of zero has to be refused. A split of
    // 64 passes and takes entry 63 below.
    if (s > split_ranking_split_room || n > split_ranking_split_room || n == 0) return split_ranking_refusal(split_or_count_past);
    take_field(r, race_field(r));
    // The two name words lie past this range, so on a side without a rival they keep what the car
    // held.
    for (std::size_t k = gaps::place; k <= gaps::logo_behind; ++k) car.gaps[k] = no_rival;
    r.name_behind = r.name_ahead = std::string(8, ' ');

    const std::uint64_t g = r.reference_split_times[n - 1];
    const std::uint64_t f = r.reference_split_times[s < 64 ? s : 63];
    if (g == 0) return split_ranking_refusal(division_fault);
    // The share of the stage done at this split, in thousandths and rounded down. With reference
    // times 3000 here and 12000 at the last split it is 250, so a stage time of 11000 gives an
    // estimate of 2750.
    const std::uint64_t q = f * 1000 / g;
    if (q >> 32 != 0) return split_ranking_refusal(division_fault);
    for (std::size_t i = 0; i < field_size; ++i) {
        const std::uint64_t estimate = std::uint64_t{r.field_stage_times[i]} * q / 1000;
        if (estimate >> 32 != 0) return split_ranking_refusal(division_fault);
        r.field_split_times[i] = static_cast<std::uint32_t>(estimate);
    }
    const auto t = static_cast<std::uint32_t>(car.stage_time);
    auto not_below = [&](std::size_t i) { return wrapping_difference(r.field_split_times[i], t) >= 0; };
    std::uint32_t place = 0;
    for (std::size_t i = 0; i < 88 && place == 0; ++i)
        if (not_below(i)) place = static_cast<std::uint32_t>(i + 1);
    // The place is one more than the index of the first driver whose estimate is not below the
    // car's time, so a driver on the same time counts as behind. Entry 89 is not compared: a car
    // slower than entries 0 to 88 is 90th.
    if (place == 0) place = not_below(88) ? 89 : 90;
    car.gaps[gaps::place] = static_cast<std::int32_t>(place);
    r.ranked_time = t;
    if (place > 1) {
        const std::size_t a = place - 2;
        // In this mode both gaps come out as positive numbers or zero when the estimates ascend;
        // the league ranking uses other signs.
        car.gaps[gaps::time_ahead] = wrapping_difference(t, r.field_split_times[a]) * 10;
        car.gaps[gaps::logo_ahead] = static_cast<std::int32_t>(r.field_logos[a]);
        car.gaps[gaps::name_ahead] = static_cast<std::int32_t>(name_value(r.field_names[a]));
        ZELK_TRY(set_name(r, r.name_ahead, r.field_names[a]));
    }
    if (place != 90) {
        const std::size_t b = place - 1;
        car.gaps[gaps::time_behind] = wrapping_difference(r.field_split_times[b], t) * 10;
        car.gaps[gaps::logo_behind] = static_cast<std::int32_t>(r.field_logos[b]);
        car.gaps[gaps::name_behind] = static_cast<std::int32_t>(name_value(r.field_names[b]));
        ZELK_TRY(set_name(r, r.name_behind, r.field_names[b]));
    }
    return ok();
}

Status rank_in_league(SplitRanking& r, const race::LeagueRecord& league, SplitCar& car) {
    const std::uint32_t s = car.split;
    if (s > last_league_split) return split_ranking_refusal(league_split_past);
    const auto t = static_cast<std::uint32_t>(car.stage_time);
    // Stored before the loop because split 17 reads it: word 177 is 10 * 17 + 7, so record 7 of
    // that split compares the time with itself and differs by 0.
    r.league_tail[compared_word - league_row_words] = t;
    Rival ahead{league_far, no_rival}, behind{-league_far, no_rival};
    std::int32_t slower = 0;
    for (std::size_t c = 0; c < league_records; ++c) {
        const std::uint32_t record = ZELK_TRY(league_word(r, league, 10 * s + c));
        const std::int32_t difference = wrapping_difference(t, record);
        // Multiplied as unsigned so that a large difference wraps instead of overflowing a signed
        // integer.
        const std::int32_t d = static_cast<std::int32_t>(static_cast<std::uint32_t>(difference) * 10u);
        const auto name = static_cast<std::int32_t>(league.u32(lc::names + 4 * c));
        if (difference < 0) ++slower;
        if (c == 0) {
            if (difference >= 0) {
                if (d < 1000000) ahead = {d, name};
            } else if (d >= -999998) {
                behind = {d, name};
            }
            continue;
        }
        // On equal gaps the later record wins behind the car and the earlier one ahead of it. A
        // record equal to the car's time counts as ahead.
        if (difference < 0) {
            if (d >= behind.gap) behind = {d, name};
        } else if (d < ahead.gap) {
            ahead = {d, name};
        }
    }
    // Ten slower records give place 1 and one gives place 10; with none the result is 11, stored
    // as -1 for outside the league.
    const std::int32_t place = 11 - slower;
    car.gaps[gaps::place] = place == 11 ? -1 : place;
    // Both gaps are stored as zero or negative. A time of 500 between records 480 and 530 gives
    // -200 ahead and -300 behind, and a side without a rival gives -999999.
    car.gaps[gaps::time_ahead] = -ahead.gap;
    car.gaps[gaps::time_behind] = behind.gap;
    car.gaps[gaps::logo_ahead] = ahead.name;
    car.gaps[gaps::logo_behind] = behind.name;
    if (car.number <= 3) {
        // The result holds 24 splits while the league allows up to 27, so splits 24 to 27 are
        // refused here for cars 0 to 3, after the gaps are already set.
        if (s >= r.result_split_times[car.number].size()) return split_ranking_refusal(result_split_past);
        r.result_split_times[car.number][s] = t;
    }
    return ok();
}

Status rank_split_time(StepContext& c) {
    SplitRanking* ranking = c.caller.split_ranking;
    if (ranking == nullptr) return ok();
    const std::int32_t mode = ranking->ranking_mode;
    if (mode == ranking_none || mode >= no_split_work) return ok();
    SplitCar car;
    car.number = current_car_number(c.session);
    car.mode2_place = session::read(c.session.car_blocks)->i32(mode2_place_at);
    ZELK_TRY(on_work(c, [&](CarWork& w) -> Status {
        car.split = w.car.u32(car::splits_counted);
        if (car.split > 0x3F) return split_ranking_refusal("a split past 0x3F");
        car.stage_time = w.car.i32(car::race_time);
        for (std::size_t k = 0; k < gaps::count; ++k) car.gaps[k] = w.car.i32(car::split_field_word + 4 * k);
        return ok();
    }));
    // The status is held back instead of returned at once, so the write-back below still runs
    // after a refusal.
    Status ranked = ok();
    if (mode == ranking_field) {
        ranked = rank_in_field(*ranking, car);
    } else if (mode == ranking_mode2) {
        car.gaps[gaps::place] = car.mode2_place;
    } else if (mode == ranking_league) {
        const race::LeagueRecord league = *c.session.race.league.read();
        ranked = rank_in_league(*ranking, league, car);
    }
    // The gaps as far as the ranking wrote them, also when it was refused.
    ZELK_TRY(on_work(c, [&](CarWork& w) {
        for (std::size_t k = 0; k < gaps::count; ++k) w.car.set_i32(car::split_field_word + 4 * k, car.gaps[k]);
    }));
    return ranked;
}

Status write_split_fields(StepContext& c) {
    if (c.caller.split_ranking != nullptr && c.caller.split_ranking->ranking_mode >= no_split_work) return ok();
    return on_work(c, [](CarWork& w) -> Status {
        const std::uint32_t split = w.car.u32(car::splits_counted);
        // Past the sixteenth split this is a quiet success, not an error, so the step carries on.
        if (split >= 16) return ok();
        return write_car_dword(w.car, split, w.car.u32(car::split_field_word));
    });
}

}  // namespace zelk::physics
