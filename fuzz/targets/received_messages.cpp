// Any bytes as messages that reach this machine's net receive worker: the first byte chooses
// whether it hosts, then each message is a sender byte (0 the session layer, 1 the host's player,
// 2 another player, 3 a player of no slot), a length byte and its bytes. The drain must hold
// every inbox within its 64 slots, every chat line ended by its NUL with no control byte before it,
// and end without error.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "net/dp_session/receive_queue.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/inboxes.hpp"
#include "net/receive_worker.hpp"
#include "net/store.hpp"

namespace {

using namespace zelk::net;

constexpr std::uint32_t fuzz_players[] = {0x300001, 0x300002, 0x300003, 0x399999};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (bytes.empty()) return 0;
    const bool hosting = (bytes[0] & 1) != 0;
    dp_session::SessionSetup setup;
    setup.local_peer_id = hosting ? 1 : 2;
    setup.players[fuzz_players[0]] = {"H", {}, 1};
    setup.players[fuzz_players[1]] = {"O", {}, hosting ? 1u : 2u};
    setup.players[fuzz_players[2]] = {"T", {}, 3};
    auto session = dp_session::DpSession::make(std::move(setup));
    auto layer = std::make_shared<SessionLayer>();
    (void)layer->put_session(session);
    NetStore store;
    store.session.write(layer);
    for (std::uint32_t i = 0; i < 3; ++i) store.players[i].id = fuzz_players[i];
    store.players[0].record.lock()->at(0) = player_flags::hosts;
    store.own_record.lock()->at(0) = static_cast<std::uint8_t>(hosting ? player_flags::hosts : bytes[0] & 0x01);
    store.own_player_id = fuzz_players[1];
    store::set_own_slot(store, 1);
    store::set_human_players(store, 3);
    store::set_computer_cars(store, (bytes[0] >> 1) & 7);
    store.race_networked.store(1);
    {
        std::lock_guard hold(session->state_lock);
        std::size_t at = 1;
        while (at + 2 <= bytes.size()) {
            const std::uint8_t who = bytes[at] & 3;
            const std::size_t length = std::min<std::size_t>(bytes[at + 1], bytes.size() - at - 2);
            const auto body = bytes.subspan(at + 2, length);
            (void)dp_session::queue_received(session->state(),
                                             {Bytes(body.begin(), body.end()), who == 0 ? 0 : fuzz_players[who], fuzz_players[1]});
            at += 2 + length;
        }
    }
    const ReceiveWorkerSystem system{[] { return 0u; }, nullptr};
    if (!drain_messages(store, system).ok()) std::abort();
    with_inboxes(store, [](Inboxes& inboxes) {
        for (const PlayerInbox& inbox : inboxes)
            if (inbox.count > inbox_slot_count) std::abort();
    });
    for (const ChatLine& line : store.chat_queue.read()) {
        if (line.text.empty() || line.text.back() != 0) std::abort();
        if (std::any_of(line.text.begin(), line.text.end() - 1, [](std::uint8_t b) { return b < 0x20; })) std::abort();
    }
    if (auto held = store.session.read()) dp_session::close_slot(*held);
    return 0;
}
