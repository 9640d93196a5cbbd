/*
 * Runs the worker loop that takes received session messages and turns them into shared state for
 * other code to pick up. take_messages repeats receive_turn, which waits for the signal, drains
 * the queue during a networked race and then runs a handed-over call. drain_messages passes a
 * message with sender 0 to session_notice and others to player_message, which looks up the
 * sender's slot, checks who may send the kind and fills flags, lists, the chat queue or an inbox.
 * A Stop ends one drain and the worker goes on; an error ends the worker.
 */
#include "net/receive_worker.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "error_dialog/notices.hpp"
#include "logfile/game_log.hpp"
#include "net/destroy.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/dp_session/system_messages.hpp"
#include "net/dropped_message.hpp"
#include "net/inboxes.hpp"
#include "net/log_texts.hpp"
#include "net/message.hpp"
#include "net/owner.hpp"
#include "net/progress.hpp"
#include "net/race_flags.hpp"
#include "net/send.hpp"
#include "net/store.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::net {
namespace {

constexpr std::size_t working_copy = 256;
constexpr std::size_t chat_room = 247;
constexpr std::size_t relayed_chat_room = 254;
constexpr std::uint32_t became_host_notice = 0x101;
constexpr std::uint16_t host_left_notice = 8437;
constexpr std::string_view eight_or_more = "a player number of 8 or more";
constexpr std::string_view host_only = "a message only the host sends";

std::atomic<std::uint8_t>& worker_running() {
    static std::atomic<std::uint8_t> flag{0};
    return flag;
}

GuardedSlot<SessionCall>& handed_over_slot() {
    static GuardedSlot<SessionCall> slot;
    return slot;
}

// Whether the drain goes on after a message.
enum class ReceiveDrain : std::uint8_t { On, Stop };
// A drain that stops, or an error that ends the worker.
using ReceiveStep = Result<ReceiveDrain>;

std::shared_ptr<dp_session::DpSession> worker_session(NetStore& store) {
    // The pointer is copied under the lock and the lock released at once; the copy keeps the layer
    // alive while its session is fetched.
    std::shared_ptr<SessionLayer> layer = *store.session.lock();
    return layer ? layer->session() : nullptr;
}

std::uint32_t worker_humans(NetStore& store) { return store::lobby_word_unborrowed(store, &LobbyCell::human_players); }
std::uint32_t worker_computer_cars(NetStore& store) { return store::lobby_word_unborrowed(store, &LobbyCell::computer_cars); }
std::uint32_t worker_own_index(NetStore& store) { return store::lobby_word_unborrowed(store, &LobbyCell::own_slot); }

std::uint32_t notice_word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    // A notice too short for the word reads as 0, which player_destroyed takes as no player.
    if (bytes.size() < at + 4) return 0;
    // Lowest byte first: 01 01 00 00 gives 0x101, became_host_notice.
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

// The slot of a player id among the human players (the players lock held).
enum class SlotFound : std::uint8_t { Slot, Dropped, TooMany };
struct SenderSlot {
    SlotFound found = SlotFound::Dropped;
    std::uint32_t index = 0;
};
SenderSlot sender_slot(NetStore& store, std::uint32_t id) {
    // Slot 0 is matched before the player count is read, so it is found even while the count is 0.
    if (store.players[0].id == id) return {SlotFound::Slot, 0};
    const std::uint32_t humans = worker_humans(store);
    for (std::uint32_t i = 1; i < std::min<std::uint32_t>(humans, player_slot_count); ++i)
        if (store.players[i].id == id) return {SlotFound::Slot, i};
    // An id that is not found is merely dropped, unless the count exceeds the slots: then the
    // player might be one past the array, and the drain stops.
    return {humans > player_slot_count ? SlotFound::TooMany : SlotFound::Dropped, 0};
}

// Looks for a player owned by the host's peer and compares its id; the first one found decides. It
// takes the session's state lock, so the caller must not hold it.
bool sent_by_host_player(dp_session::DpSession* session, std::uint32_t sender) {
    if (session == nullptr) return false;
    std::lock_guard hold(session->state_lock);
    for (const auto& [id, player] : session->state().players)
        if (player.owner == dp_session::host_peer_id) return id == sender;
    return false;
}

ReceiveDrain store_race_message(NetStore& store, const ReceiveWorkerSystem& system, std::uint32_t inbox,
                         std::uint8_t sequence, const PlayerMessage& race) {
    const auto time = static_cast<std::int32_t>(system.milliseconds());
    const Bytes bytes = encode_player_message(race);
    Status stored = with_inboxes(store, [&](Inboxes& inboxes) {
        return inbox::store_received(inboxes[inbox], sequence, time, bytes);
    });
    if (stored.ok()) return ReceiveDrain::On;
    report_dropped_message(std::nullopt, stored.error().text);
    return ReceiveDrain::Stop;
}

// Answers the host's numbered request. The first request after new_round is set makes its number
// the current token; later ones with another number are ignored. With new_round set, request 7
// makes the token 7 and a late 6 then gets no answer. A start request also needs this player's
// ready flag: without it no answer goes out and start_flag stays as it was.
void answer_request(NetStore& store, std::uint32_t sender, const message::NumberedSignal& asked, std::uint8_t own_flags) {
    const bool start = asked.flag;
    if (store.new_round.exchange(0) != 0) store.sync_token = asked.number;
    if (asked.number != store.sync_token) return;
    if ((own_flags & player_flags::ready) == 0 && start) return;
    send_to_player(store, 1, sender, encode_message(message::SignalAnswer{start, store.sync_token}));
    (start ? store.start_flag : store.check_flag).store(1);
}

// A message of a player (the players lock held by the caller).
ReceiveDrain player_message(NetStore& store, const ReceiveWorkerSystem& system, std::uint32_t sender,
                     std::span<const std::uint8_t> bytes) {
    const SenderSlot from = sender_slot(store, sender);
    if (from.found == SlotFound::TooMany) {
        report_dropped_message(std::nullopt, eight_or_more);
        return ReceiveDrain::Stop;
    }
    if (from.found == SlotFound::Dropped) return ReceiveDrain::On;
    const std::uint32_t index = from.index;
    const std::uint8_t own_flags = (*store.own_record.lock())[0];
    const bool hosting = (own_flags & player_flags::hosts) != 0;
    const auto session = worker_session(store);
    const bool from_host = sent_by_host_player(session.get(), sender);

    const NetMessage decoded = classify_message(bytes);
    // These kinds speak for the host, for another player or for a computer car, so one from a
    // different sender is reported and dropped, and the drain goes on.
    const bool host_kind = std::holds_alternative<message::HostLine>(decoded) ||
                           std::holds_alternative<message::NumberedSignal>(decoded) ||
                           std::holds_alternative<message::CarRaceMessage>(decoded);
    if (host_kind && !from_host) {
        report_dropped_message(index, host_only);
        return ReceiveDrain::On;
    }
    if (const auto* chat = std::get_if<message::ChatToHost>(&decoded)) {
        if (hosting) {
            const auto text = std::span(chat->text).first(std::min(chat->text.size(), chat_room));
            owner::push_chat_line(store, sender, text, 0, 0);
        }
    } else if (const auto* line = std::get_if<message::HostLine>(&decoded)) {
        if (line->player == 0) return ReceiveDrain::On;
        // The line names its speaker, who need not be the sender, so the speaker's slot is looked
        // up separately.
        const SenderSlot of = sender_slot(store, line->player);
        if (of.found == SlotFound::TooMany) {
            report_dropped_message(std::nullopt, eight_or_more);
            return ReceiveDrain::Stop;
        }
        if (!hosting && of.found == SlotFound::Slot) {
            const auto text = std::span(line->text).first(std::min(line->text.size(), relayed_chat_room));
            owner::push_chat_line(store, line->player, text, 1, line->value);
        }
    } else if (const auto* asked = std::get_if<message::NumberedSignal>(&decoded)) {
        if (!hosting) answer_request(store, sender, *asked, own_flags);
    } else if (const auto* answer = std::get_if<message::SignalAnswer>(&decoded)) {
        // An answer to an earlier round carries an old number and is ignored.
        if (hosting && answer->number == store.sync_token) store.acknowledged[index].store(1);
    } else if (const auto* loading = std::get_if<message::LoadProgress>(&decoded)) {
        note_load_progress(sender, loading->number);
    } else if (const auto* progress = std::get_if<message::RaceProgress>(&decoded)) {
        race_progress_list().note(sender, progress->number);
    } else if (const auto* own = std::get_if<message::OwnRaceMessage>(&decoded)) {
        return store_race_message(store, system, index, own->sequence, own->race);
    } else if (const auto* car = std::get_if<message::CarRaceMessage>(&decoded)) {
        // Computer cars follow the humans: with 3 humans and 2 computer cars, 3 and 4 pass while 2
        // and 5 do not. 64-bit arithmetic keeps the sum from wrapping.
        const std::uint64_t humans = worker_humans(store);
        const bool a_computer_car = car->car >= humans && car->car < humans + worker_computer_cars(store);
        if (store.race_networked.load() == 0 || !a_computer_car) return ReceiveDrain::On;
        // The index picks an inbox below, so it has to stay under player_slot_count even when the
        // lobby's counts allow more.
        if (car->car >= player_slot_count) {
            report_dropped_message(std::nullopt, eight_or_more);
            return ReceiveDrain::Stop;
        }
        return store_race_message(store, system, car->car, car->sequence, car->race);
    }
    return ReceiveDrain::On;
}

// Raises players_changed first, even for a notice that turns out to concern no player. The
// departed id is then taken out of the race group, and during a running networked race its slot's
// player_left flag is raised, except for this machine's own slot.
void player_destroyed(NetStore& store, std::span<const std::uint8_t> bytes) {
    store.players_changed.store(1);
    const std::uint32_t departed = notice_word_at(bytes, 8);
    if (notice_word_at(bytes, 4) != dp_session::notice::player_kind || departed == 0) return;
    if (const auto session = worker_session(store); session && store.race_group_id != 0)
        (void)dp_session::request(*session, dp_session::ask::TakeOutOfGroup{store.race_group_id, departed});
    NetRaceFlags& flags = race_flags();
    if (flags.race_running.load() == 0 || store.race_networked.load() == 0) return;
    const std::uint32_t own = worker_own_index(store);
    const std::uint32_t humans = std::min<std::uint32_t>(worker_humans(store), player_slot_count);
    // Taken here because drain_messages holds this lock for player messages but not for notices.
    PoisonGuard players(store.players_lock);
    for (std::uint32_t i = 0; i < humans; ++i)
        if (store.players[i].id == departed && i != own) flags.player_left[i].store(1);
}

ReceiveStep session_lost(NetStore& store) {
    if (store.race_networked.load() != 0) {
        if (race_flags().race_running.load() != 0) race_flags().session_lost.store(1);
        const std::uint32_t humans = std::min<std::uint32_t>(worker_humans(store), player_slot_count);
        // Held to the end of this block, so it is released before destroy_dplay runs.
        PoisonGuard players(store.players_lock);
        for (std::uint32_t i = 0; i < humans; ++i) {
            if (((*store.players[i].record.lock())[0] & player_flags::hosts) == 0) continue;
            const Bytes name = copy_locked_name(store.players[i].name);
            const std::string utf8 = strings::from_windows_1252(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
            program_log::write_line("notice: " + language::added_text_with(host_left_notice, utf8));
            error_dialog::queue_notice(error_dialog::Notice::by_id(host_left_notice, utf8));
        }
    }
    Status closed = destroy_dplay(store);
    if (closed.ok()) return ReceiveDrain::On;
    // Bad input stops this drain and leaves the worker running; another kind of error goes up and
    // ends it.
    if (closed.error().kind == ErrorKind::BadInput) {
        report_dropped_message(std::nullopt, closed.error().text);
        return ReceiveDrain::Stop;
    }
    return closed.error();
}

ReceiveStep session_notice(NetStore& store, std::span<const std::uint8_t> bytes) {
    switch (notice_word_at(bytes, 0)) {
        case dp_session::notice::created_type: store.players_changed.store(1); break;
        case dp_session::notice::destroyed_type: player_destroyed(store, bytes); break;
        case dp_session::notice::session_lost_type: return session_lost(store);
        case became_host_notice: {
            {
                // 0xEE clears bits 0 and 4 and keeps the rest, then the hosts flag is added. The
                // inner scope releases the record before the two flags are raised.
                auto own = store.own_record.lock();
                (*own)[0] = static_cast<std::uint8_t>(((*own)[0] & 0xEE) | player_flags::hosts);
            }
            store.players_changed.store(1);
            store.became_host.store(1);
            break;
        }
        default: break;
    }
    return ReceiveDrain::On;
}

void run_handed_over_call(NetStore& store) {
    // The order matters: without other_provider the request stays set for a later turn, and
    // exchange clears it so that one request runs one call.
    if (store.other_provider.load() == 0 || store.search_requested.exchange(0) == 0) return;
    SessionCall call;
    {
        // The call is moved out and the slot emptied under the lock; it runs after the release, so
        // a long call does not block hand_over_call.
        auto slot = handed_over_slot().lock();
        call = std::exchange(*slot, nullptr);
    }
    if (!call) return;
    store.search_result.write(call(store, log_text_table()));
    // Raised after the result is written, so whoever sees search_done finds the result there.
    store.search_done.store(1);
}

bool wait_for_signal(NetStore& store) {
    std::shared_ptr<sync::Signal> signal = *store.receive_signal.lock();
    if (!signal) {
        // No signal to wait on: the turn takes a short rest instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Waits one second at most, on the monotonic clock, which time-of-day changes do not move:
    // 12.4 s gives a deadline of 13.4 s. A quiet worker thus still gets to handed-over calls and
    // the quit flag.
    return signal->wait_until(now.tv_sec + 1, static_cast<std::uint32_t>(now.tv_nsec)) == sync::SignalWait::Signalled;
}

Status receive_turn(NetStore& store, const ReceiveWorkerSystem& system) {
    if (wait_for_signal(store)) {
        store.signalled.store(1);
        if (store.race_networked.load() != 0) {
            if (worker_humans(store) > player_slot_count) report_dropped_message(std::nullopt, "take_messages: more than 8 players");
            else ZELK_TRY(drain_messages(store, system));
        }
    }
    store.signalled.store(0);
    run_handed_over_call(store);
    return ok();
}

}  // namespace

Status drain_messages(NetStore& store, const ReceiveWorkerSystem& system) {
    while (true) {
        // Fetched anew for each message, since a session-lost notice handled in the last round may
        // have closed it.
        const auto session = worker_session(store);
        if (!session) return ok();
        std::optional<dp_session::ReceivedMessage> taken;
        {
            // Held for the take alone: sent_by_host_player locks the same state while the message
            // is handled.
            std::lock_guard hold(session->state_lock);
            taken = dp_session::take_received(session->state());
        }
        if (!taken) return ok();
        Bytes& bytes = taken->bytes;
        if (bytes.size() > working_copy) bytes.resize(working_copy);
        // An empty message is dropped and the drain goes on: stopping here would leave what
        // follows it waiting for the next signal.
        if (bytes.empty()) continue;
        ReceiveDrain next = ReceiveDrain::On;
        if (taken->sender == 0) {
            auto step = session_notice(store, bytes);
            if (!step) return step.error();
            next = *step;
        } else {
            PoisonGuard players(store.players_lock);
            next = player_message(store, system, taken->sender, bytes);
        }
        // Stop still returns ok: the remaining messages stay queued for a later drain.
        if (next == ReceiveDrain::Stop) return ok();
    }
}

Status take_messages(NetStore& store, const ReceiveWorkerSystem& system) {
    if (worker_running().exchange(1) != 0) {
        store.worker_ended.store(1);
        logfile::write_line("NETRXTDB:QUIT", true, 2);
        return ok();
    }
    logfile::write_line("NETRXTDB:START", true, 2);
    if (store.worker_ended.load() == 0) {
        while (true) {
            Status turn = receive_turn(store, system);
            if (!turn.ok()) {
                // Cleared on the error path too; otherwise a later take_messages would quit at
                // once.
                worker_running().store(0);
                return turn;
            }
            // Tested after the turn, so at least one turn runs; without a quit pointer the loop
            // ends by an error alone.
            if (system.quit != nullptr && system.quit->load() != 0) break;
        }
    }
    store.worker_ended.store(1);
    logfile::write_line("NETRXTDB:QUIT", true, 2);
    worker_running().store(0);
    return ok();
}

// Must come before search_requested is raised: the worker clears the request before it looks in
// the slot, so with an empty slot the request is lost.
void hand_over_call(SessionCall call) { handed_over_slot().write(std::move(call)); }

}  // namespace zelk::net
