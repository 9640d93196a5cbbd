// Any bytes as the players of a session the lobby mirrors, then chat messages: a first byte of how
// many players (up to 11) beside this machine's own, each an id byte, a name and the record it
// published; then each chat message a sender slot byte and its text. The table lists at most eight
// players, every listed record names a car and a flag that exist, and a chat line is added whole
// or refused, never a fault.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../support/input_bytes.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/lobby/chat_lines.hpp"
#include "net/lobby/players_found.hpp"
#include "net/store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::net;
    zelk::fuzz::InputBytes input(data, size);
    constexpr std::uint32_t own_player = 0x100080;
    dp_session::SessionSetup setup;
    setup.players[own_player] = {"Own", {}, dp_session::host_peer_id};
    for (std::uint8_t n = input.byte() % 12; n > 0; --n) {
        const std::uint32_t id = 0x100000 + input.byte();
        std::string name = input.text();
        const auto record = input.run();
        setup.players[id] = {std::move(name), Bytes(record.begin(), record.end()), 2};
    }
    auto session = dp_session::DpSession::make(std::move(setup));
    auto layer = std::make_shared<SessionLayer>();
    (void)layer->put_session(session);
    NetStore store;
    store.session.write(layer);
    store.own_player_id = own_player;
    if (!player_found(store).ok()) std::abort();
    const std::uint32_t listed = store::human_players(store);
    if (listed > player_slot_count) std::abort();
    for (std::uint32_t slot = 0; slot < listed; ++slot) {
        const PlayerRecord record = *store.players[slot].record.lock();
        if (record[1] >= car_numbers || record[3] >= flag_numbers) std::abort();
    }
    // A row as wide as nine pixels a byte, up to its NUL.
    const ChatRowMeasure measure = [](std::span<const std::uint8_t> row) -> zelk::Result<std::uint32_t> {
        std::uint32_t width = 0;
        for (const std::uint8_t b : row) {
            if (b == 0) break;
            width += 9;
        }
        return width;
    };
    while (!input.empty()) {
        const std::uint32_t slot = input.byte() % 10;  // 8 and 9 name no slot
        (void)add_chat_line(store, measure, slot, input.run());
    }
    dp_session::close_slot(*layer);
    return 0;
}
