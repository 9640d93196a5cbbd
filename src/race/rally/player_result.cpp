/*
 * Turns the raw words and bytes of the race state into a player's result entry. slot_finish reads
 * a slot's race record and player_words_of a player's car record; both refuse a number past 3
 * before working out an offset. player_result_entry joins a finish with those words, and it
 * fetches the words first, so a refused player leaves the entry untouched. In what slot_finish
 * returns, finish_short and set_up are still zero.
 */
#include "race/rally/player_result.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/x87.hpp"

namespace zelk::race::rally {
namespace {

// The order here is the order of entry.kept: kept[4] is word 65.
constexpr std::array<std::size_t, 6> kept_words = {22, 27, 30, 35, 65, 66};

std::int32_t signed_word(std::uint32_t word) {
    return static_cast<std::int32_t>(word);
}

// (w10 + w11 + w12 + w13) / 10 + w14 * 6 / 10, the sums and product wrapping in 32 bits.
std::int32_t rating_of(const PlayerWords& w) {
    // Adding unsigned words makes the wrap well defined; the divisions are signed and cut towards
    // zero. Each part is cut before they are added: a sum of 105 gives 10 and a w14 of 9 gives 54
    // / 10 = 5, so the rating is 15.
    const std::int32_t sum = signed_word(w[10] + w[11] + w[12] + w[13]);
    const std::int32_t six = signed_word(w[14] * 6u);
    return signed_word(static_cast<std::uint32_t>(sum / 10) + static_cast<std::uint32_t>(six / 10));
}

std::int32_t result_tenths(float result) {
    const double rounded = x87::round_integer(static_cast<double>(result));
    // Tested before the clamp, which would let a NaN through to an integer conversion that is
    // undefined for it.
    if (std::isnan(rounded)) return 0;
    const double clamped = std::clamp(rounded, -2147483648.0, 2147483647.0);
    // The product wraps instead of saturating: 12 gives 120, but 300,000,000 gives -1,294,967,296.
    return signed_word(static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped)) * 10u);
}

}  // namespace

Result<PlayerFinish> slot_finish(const StateRecord& state, std::uint32_t slot) {
    if (slot > 3) return Error::bad_input("a player past 3");
    const std::size_t at = state_cell::race_records + slot * state_cell::race_record_size;
    PlayerFinish finish;
    finish.result.kind = state.u32(at);
    finish.result.time = state.u32(at + 8);
    finish.result.state = state.u32(at + 12);
    finish.result.result = state.f32(at + 16);
    const auto detail = state.bytes(at + 20, finish.result.detail.size());
    std::copy(detail.begin(), detail.end(), finish.result.detail.begin());
    // Counted back from the record's end, so this offset follows the record size and not the
    // fields before it.
    const auto last = state.bytes(at + state_cell::race_record_size - finish.finish.size(), finish.finish.size());
    std::copy(last.begin(), last.end(), finish.finish.begin());
    return finish;
}

Result<PlayerWords> player_words_of(const StateRecord& players, std::uint32_t player) {
    if (player > 3) return Error::bad_input("a player past 3");
    PlayerWords words{};
    const std::size_t at = state_cell::car_records + player * state_cell::car_record_size;
    for (std::size_t w = 0; w < player_words; ++w) words[w] = players.u32(at + 4 * w);
    return words;
}

Status player_result_entry(ResultEntry& entry, const StateRecord& players, const PlayerFinish& finish,
                           std::uint32_t player) {
    const PlayerWords words = ZELK_TRY(player_words_of(players, player));
    entry.finish = finish.finish;
    entry.finish_short = finish.finish_short;
    entry.word_9 = words[9];
    std::copy_n(words.begin(), entry.record.size(), entry.record.begin());
    entry.set_up = finish.set_up;
    entry.rating = rating_of(words);
    for (std::size_t k = 0; k < kept_words.size(); ++k) entry.kept[k] = words[kept_words[k]];
    const PlayerResult& result = finish.result;
    if (result.kind != result_kind) {
        entry.time = no_result_time;
        entry.state = no_result_state;
        return ok();
    }
    entry.time = result.time;
    entry.state = result.state;
    entry.detail = result.detail;
    entry.result = result_tenths(result.result);
    return ok();
}

}  // namespace zelk::race::rally
