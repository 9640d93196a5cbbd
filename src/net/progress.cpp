/*
 * Keeps two percentage lists, one for loading and one for the race, each behind its own mutex.
 * send_load_progress notes this machine's load in the first and sends it on. Both lists are filled
 * through the same note method, which does the capping.
 */
#include "net/progress.hpp"

#include <algorithm>

#include "fatal/refuse.hpp"
#include "net/race_message.hpp"
#include "net/store.hpp"

namespace zelk::net {

void ProgressList::note(std::uint32_t player, std::uint32_t percent) {
    // Capped before it is narrowed: 300 becomes 100, where a bare cast to a byte would give 44.
    const auto capped = static_cast<std::uint8_t>(std::min<std::uint32_t>(percent, 100));
    std::lock_guard hold(lock_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.player == player; });
    if (found != entries_.end()) found->percent = capped;
    else entries_.push_back({player, capped});
}

std::vector<ProgressEntry> ProgressList::entries() {
    std::lock_guard hold(lock_);
    // A copy made under the lock, so the caller can read it without holding the lock.
    return entries_;
}

void ProgressList::clear() {
    std::lock_guard hold(lock_);
    entries_.clear();
}

ProgressList& load_progress_list() {
    static ProgressList list;
    return list;
}

ProgressList& race_progress_list() {
    static ProgressList list;
    return list;
}

void note_load_progress(std::uint32_t player, std::uint8_t percent) { load_progress_list().note(player, percent); }

bool loads_networked(NetStore& store) {
    const bool session = *store.session.lock() != nullptr;
    return session && store::human_players(store) >= 2;
}

void send_load_progress(LoadProgressRecord& record) {
    if (record.sent != 0 && record.current == record.last_sent) return;
    // Marked before the session test: a percentage met without a networked session counts as sent
    // and is not tried again until current changes.
    record.sent = 1;
    record.last_sent = record.current;
    if (record.store == nullptr || !loads_networked(*record.store)) return;
    NetStore& store = *record.store;
    const auto percent = static_cast<std::uint8_t>(std::min<std::uint32_t>(record.current, 100));
    if (store.own_player_id != 0) note_load_progress(store.own_player_id, percent);
    send_to_race(store, encode_message(message::LoadProgress{false, percent}));
}

void refuse_player_number() { fatal::refuse("a player's block", "a player number of 8 or more"); }

}  // namespace zelk::net
