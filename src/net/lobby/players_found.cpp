#include "net/lobby/players_found.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "net/dp_session/requests.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/progress.hpp"
#include "net/store.hpp"
#include "zelk/core/strings/names.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::net {
namespace {

constexpr std::size_t player_name_room = 32;

std::atomic<bool>& record_repair_written() {
    static std::atomic<bool> written{false};
    return written;
}

// The session's players in ascending id order; none when the session cannot be read (lost).
std::optional<dp_session::PlayerMap> found_session_players(dp_session::DpSession& session) {
    std::lock_guard hold(session.state_lock);
    if (session.state().lost) return std::nullopt;
    return session.state().players;
}

struct FoundPlayer {
    std::string name;  // cleaned, with its NUL
    std::uint32_t id = 0;
};

// The first eight players (the lowest ids) with their names cleaned for the table.
std::optional<std::vector<FoundPlayer>> read_player_list(dp_session::DpSession& session) {
    const auto players = found_session_players(session);
    if (!players) return std::nullopt;
    std::vector<FoundPlayer> found;
    for (const auto& [id, player] : *players) {
        if (found.size() == player_slot_count) break;
        found.push_back({strings::clean_name(player.name, player_name_room, true), id});
    }
    return found;
}

// A car or flag past the game's own is set to the first; the first repair of a run is logged.
void repair_record(PlayerRecord& record, std::uint32_t slot) {
    bool repaired = false;
    if (record[1] >= car_numbers) record[1] = 0, repaired = true;
    if (record[3] >= flag_numbers) record[3] = 0, repaired = true;
    if (repaired && !record_repair_written().exchange(true))
        program_log::write_line(fmt::format(
            "net: player {}'s record names a car or flag that does not exist: set to the first", slot + 1));
}

// Whether slot b belongs before slot a: ascending ids, the empty slots last.
bool slot_belongs_before(std::uint32_t a, std::uint32_t b) {
    if (b == 0) return false;
    return a == 0 || b < a;
}

// Under the players lock: each slot's record from a fresh look at the session, repaired.
void refresh_records(NetStore& store, dp_session::DpSession& session, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        PlayerSlot& slot = store.players[i];
        if (slot.id == 0) continue;
        const auto players = found_session_players(session);
        PlayerRecord record = slot.record.read();
        if (players) {
            const auto player = players->find(slot.id);
            if (player != players->end() && player->second.data.size() <= record.size())
                std::copy(player->second.data.begin(), player->second.data.end(), record.begin());
        }
        repair_record(record, i);
        slot.record.write(record);
    }
}

// A bubble sort of neighbours, so equal ids keep their order.
void sort_player_slots(NetStore& store, std::uint32_t count) {
    for (std::uint32_t pass = 1; pass < count; ++pass)
        for (std::uint32_t i = 0; i + 1 < count; ++i)
            if (slot_belongs_before(store.players[i].id, store.players[i + 1].id))
                swap_player_slots(store.players[i], store.players[i + 1]);
}

// The options byte of the first player who hosts, among the human players.
std::uint8_t host_options_byte(NetStore& store) {
    const std::uint32_t count = store::human_players(store);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i >= player_slot_count) refuse_player_number();
        const PlayerRecord record = store.players[i].record.read();
        if ((record[0] & player_flags::hosts) != 0) return record[5];
    }
    return 0;
}

}  // namespace

Status player_found(NetStore& store) {
    const std::shared_ptr<SessionLayer> layer = store.session.read();
    const auto session = layer ? layer->session() : nullptr;
    if (!session) return ok();

    if (store.own_player_id != 0) {
        const PlayerRecord own = store.own_record.read();
        (void)dp_session::request(*session, dp_session::ask::SetPlayerData{store.own_player_id, Bytes(own.begin(), own.end())});
    }
    const bool keep_list = store::keep_player_list(store) != 0;
    const auto found = keep_list ? std::optional<std::vector<FoundPlayer>>() : read_player_list(*session);

    PoisonGuard players(store.players_lock);
    if (!keep_list) {
        if (!found) {
            store::set_human_players(store, 0);
            return ok();
        }
        for (std::size_t i = 0; i < found->size(); ++i) {
            PlayerSlot& slot = store.players[i];
            slot.id = (*found)[i].id;
            const std::string& name = (*found)[i].name;
            auto held = slot.name.lock();
            std::copy_n(name.begin(), std::min(name.size(), held->size()), held->begin());
        }
        store::set_human_players(store, static_cast<std::uint32_t>(found->size()));
    }
    const std::uint32_t count = store::human_players(store);
    if (count > player_slot_count) return Error::bad_input("more than eight players");
    refresh_records(store, *session, count);
    if (count >= 2) sort_player_slots(store, count);
    // Before this machine's player has its id, its slot is the first empty one.
    const std::uint32_t own_id = store.own_player_id;
    const std::uint32_t searched = own_id == 0 ? static_cast<std::uint32_t>(player_slot_count) : count;
    for (std::uint32_t i = 0; i < searched; ++i) {
        if (store.players[i].id == own_id) {
            store::set_own_slot(store, i);
            break;
        }
    }
    return ok();
}

void swap_player_slots(PlayerSlot& a, PlayerSlot& b) {
    const auto name_a = a.name.read();
    const auto name_b = b.name.read();
    a.name.write(name_b);
    b.name.write(name_a);
    std::swap(a.id, b.id);
    const PlayerRecord record_a = a.record.read();
    const PlayerRecord record_b = b.record.read();
    a.record.write(record_b);
    b.record.write(record_a);
}

std::uint32_t host_computer_cars(NetStore& store) {
    return (host_options_byte(store) >> 1) & 7;
}

std::uint32_t host_start_mode(NetStore& store) {
    return (host_options_byte(store) >> 4) & 1;
}

std::uint8_t all_players_flagged(NetStore& store, std::uint8_t wanted, std::uint32_t count) {
    std::uint8_t carried = wanted;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i >= player_slot_count) refuse_player_number();
        const std::uint8_t flags = store.players[i].record.read()[0];
        if ((flags & player_flags::every_flag) == 0) carried &= flags;
    }
    return carried;
}

void testing::forget_record_repair_line() {
    record_repair_written().store(false);
}

}  // namespace zelk::net
