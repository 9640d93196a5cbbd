/*
 * Enters a player's score by overwriting the last row of a ten-row group and letting it climb past
 * its neighbours. lowest_score reads that same last row, the least of the group while the rows are
 * in rank order. enter_best_score compares nothing before it overwrites, so the old last row is
 * lost whatever its score.
 */
#include "game_data/best_scores.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::names_store {
namespace {

namespace bs = best_score_row;

std::int32_t score_word(std::span<const std::uint8_t> row, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, row.data() + at, 4);
    return value;
}
void put_score_word(std::span<std::uint8_t> row, std::size_t at, std::int32_t value) {
    std::memcpy(row.data() + at, &value, 4);
}

// Rows k and k + 1 change all but their name references.
void exchange_score_rows(saves::TableRecords& rows, std::size_t k) {
    // The swap starts at byte 4, so the reference in bytes 0 to 3 stays with its rank while the
    // 32-byte name text travels with the score.
    const auto upper = rows.record(k), lower = rows.record(k + 1);
    std::swap_ranges(upper.begin() + bs::player, upper.end(), lower.begin() + bs::player);
}

}  // namespace

saves::TypedTable& best_scores(Owners& owners) { return owners.saves->best_times_store->table(best_scores_table); }

Result<std::int32_t> lowest_score(Owners& owners, std::uint32_t group) {
    if (group >= bs::groups) return Error::bad_input(std::string(no_group_or_name));
    std::int32_t lowest = 0;
    ZELK_TRY(best_scores(owners).with_records([&](const saves::TableRecords& rows) {
        // Group 2 reads row 2 * 10 + 9 = 29; the test above keeps the row at 49 or below.
        lowest = score_word(rows.record(group * bs::rows_per_group + bs::rows_per_group - 1), bs::score);
    }));
    return lowest;
}

Status enter_best_score(Owners& owners, std::uint32_t p, bool overall, std::int32_t score) {
    if (p > 3) return Error::bad_input(std::string(player_past_three));
    const PlayerRecord player = players_store::record(owners, p);
    const std::uint32_t group = overall ? overall_group : player.u32(player_field::player_class);
    const std::uint32_t slot = player.u32(player_field::name_slot);
    // These tests and the name lookup come before with_records, so a refusal leaves the rows as
    // they were.
    if (!best_scores(owners).exists() || group > overall_group || slot < 1 || slot > 4)
        return Error::bad_input(std::string(no_group_or_name));
    const NameEntry name = ZELK_TRY(slot_name(owners.players->names, slot));
    return best_scores(owners).with_records([&](saves::TableRecords& rows) {
        const std::size_t first = std::size_t{group} * bs::rows_per_group, last = first + bs::rows_per_group - 1;
        const auto row = rows.record(last);
        put_score_word(row, bs::player, static_cast<std::int32_t>(p + 1));
        put_score_word(row, bs::nationality, player.i32(player_field::nationality));
        put_score_word(row, bs::car_number, player.i32(player_field::car_number));
        put_score_word(row, bs::score_class, player.i32(player_field::player_class));
        put_score_word(row, bs::highlight, 1);
        for (std::size_t k = 0; k < 32; ++k) row[bs::name + k] = name.u8(k);
        put_score_word(row, bs::score, score);
        if (last < rows.refs.size())
            rows.refs[last] = saves::PlayerNameRef{0, static_cast<std::uint8_t>(slot - 1), saves::names_address + 32 * (slot - 1)};
        // In group 1, k runs from 18 down to 10, so row 10 is the last one compared. The >= puts a
        // new score above an older equal one.
        for (std::size_t k = last; k-- > first;)
            if (score_word(rows.record(k + 1), bs::score) >= score_word(rows.record(k), bs::score)) exchange_score_rows(rows, k);
    });
}

}  // namespace zelk::names_store
