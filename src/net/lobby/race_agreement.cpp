/*
 * Runs the start and check agreements as steps polled once a turn, none of which waits for an
 * answer. The acknowledged flags in the net store carry a request from turn to turn: sync_pass
 * clears them when the players change, asks whoever is still at 0 and reports whether all have
 * answered. await_race_check puts this machine in the race and, on the host, drives that pass
 * until check_flag is set. post_result clears both agreement flags and publishes the time through
 * player_found.
 */
#include "net/lobby/race_agreement.hpp"

#include <algorithm>

#include "net/lobby/players_found.hpp"
#include "net/message.hpp"
#include "net/send.hpp"
#include "net/store.hpp"

namespace zelk::net {
namespace {

constexpr std::string_view synced_flag_past_eighth = "a player's synced flag past the eighth";
constexpr std::size_t record_last_time_at = 8;
constexpr std::size_t record_time_sum_at = 12;

// The unsigned difference survives the clock's wrap: since 0xFFFFFF00 and now 0x300 differ by
// 1024, so the interval has passed.
bool sync_interval_passed(std::uint32_t now, std::uint32_t since) {
    return static_cast<std::int32_t>(now - since) >= static_cast<std::int32_t>(sync_interval_ms);
}

// Stores the low byte first, which record_word reverses: 1000 becomes E8 03 00 00, and -1 four FF
// bytes.
void put_record_word(PlayerRecord& record, std::size_t at, std::int32_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    for (std::size_t k = 0; k < 4; ++k) record[at + k] = static_cast<std::uint8_t>(word >> (8 * k));
}
std::int32_t record_word(const PlayerRecord& record, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word |= std::uint32_t{record[at + k]} << (8 * k);
    return static_cast<std::int32_t>(word);
}

}  // namespace

Result<bool> sync_pass(NetStore& store, std::uint32_t now, std::uint8_t kind) {
    // The exchange takes the change mark, so one change restarts the request once; the own slot
    // counts as answered, as this machine need not ask itself.
    if (store.players_changed.exchange(0) != 0) {
        for (auto& acknowledged : store.acknowledged) acknowledged.store(0);
        const std::uint32_t own = store::own_slot(store);
        if (own >= player_slot_count) return Error::bad_input(std::string(synced_flag_past_eighth));
        store.acknowledged[own].store(1);
    }
    const std::uint32_t humans = store::human_players(store);
    if (sync_interval_passed(now, store::last_sync_send(store))) {
        store::set_last_sync_send(store, now);
        const Bytes request = encode_message(message::NumberedSignal{kind == sync_request::start, store.sync_token});
        // With no human players counted, slot 0 is still asked, matching the one answer required
        // below.
        for (std::uint32_t i = 0; i < std::max<std::uint32_t>(humans, 1); ++i) {
            if (i >= player_slot_count) return Error::bad_input(std::string(synced_flag_past_eighth));
            if (store.acknowledged[i].load() != 0) continue;
            const std::uint32_t id = store.players[i].id;
            send_to_player(store, id != 0 ? 1 : 0, id, request);
        }
    }
    // Repeated here because the loop above runs only on sending turns, and the flags below are
    // indexed by this count.
    if (humans > player_slot_count) return Error::bad_input(std::string(synced_flag_past_eighth));
    const std::uint32_t answering = humans < 2 ? 1 : humans;
    for (std::uint32_t i = 0; i < answering; ++i)
        if (store.acknowledged[i].load() == 0) return false;
    return true;
}

Result<bool> await_race_check(NetStore& store, std::uint32_t now) {
    std::uint8_t own_flags = 0;
    {
        // The block ends the lock before player_found, which reads the same record.
        auto own = store.own_record.lock();
        (*own)[0] = static_cast<std::uint8_t>(((*own)[0] & 0xFC) | player_flags::racing);
        put_record_word(*own, record_last_time_at, -1);
        own_flags = (*own)[0];
    }
    if (sync_interval_passed(now, store::last_list_refresh(store))) {
        store::set_last_list_refresh(store, now);
        ZELK_TRY(player_found(store));
    }
    const std::uint32_t humans = store::human_players(store);
    // The count is tested because all_players_flagged returns the wanted bits unchanged for no
    // players, which would look like agreement.
    if ((own_flags & player_flags::hosts) != 0 && humans >= 1 &&
        all_players_flagged(store, player_flags::racing, humans) == player_flags::racing) {
        if (ZELK_TRY(sync_pass(store, now, sync_request::check))) store.check_flag.store(1);
    }
    // Once set, the flag keeps the answer yes on later turns, until post_result clears it.
    return store.check_flag.load() != 0;
}

Status post_result(NetStore& store, std::int32_t stage_time) {
    store.start_flag.store(0);
    store.check_flag.store(0);
    {
        auto own = store.own_record.lock();
        put_record_word(*own, record_last_time_at, stage_time);
        // Added as unsigned, so an overflowing sum wraps instead of being undefined.
        put_record_word(*own, record_time_sum_at, static_cast<std::int32_t>(static_cast<std::uint32_t>(record_word(*own, record_time_sum_at)) +
                                                             static_cast<std::uint32_t>(stage_time)));
        (*own)[0] = static_cast<std::uint8_t>(((*own)[0] & 0xF8) | player_flags::posted);
    }
    store::set_result_posted(store, 1);
    return player_found(store);
}

}  // namespace zelk::net
