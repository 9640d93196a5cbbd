// Any bytes as the player messages a network race takes into its car blocks: the first byte
// gives the human players (1 to 4, this machine's car in slot 0), the computer cars and whether
// this machine hosts them; then each message a sender slot byte and its bytes, stored in that
// player's inbox as the receive worker stores them. Taking them checks every word before any is
// applied and never writes outside the cars' blocks.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../support/input_bytes.hpp"
#include "drive/player_messages.hpp"
#include "drive/race_records.hpp"
#include "input/store.hpp"
#include "net/inboxes.hpp"
#include "net/race_message.hpp"
#include "net/store.hpp"
#include "net/store_handle.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/net/inbox.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/race_cars.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    fuzz::InputBytes input(data, size);
    const std::uint8_t shape = input.byte();
    const std::uint32_t players = 1 + shape % 4, bots = (shape >> 2) % 5;
    const bool hosts = (shape & 0x80) != 0;
    std::unique_ptr<Session> session = session::build_session();
    test::place_race_cars(*session, players + bots);
    race::owner_shared::settings::write(*session)->set_u32(race::settings_cell::local_car, 0);
    net::NetStoreHandle net_store = net::build_store();
    net::NetStore& net = *net_store;
    net::store::set_own_slot(net, 0);
    net::store::set_human_players(net, players);
    net::store::set_computer_cars(net, bots);
    if (hosts) net.players[0].record.lock()->at(0) = net::player_flags::hosts;
    *net.own_record.lock() = *net.players[0].record.lock();
    net.race_networked.store(1);
    std::uint8_t sequence = 0;
    while (!input.empty()) {
        const std::uint32_t from = input.byte() % (players + bots);
        const auto message = input.run();
        sequence = net::next_sequence(sequence);
        (void)net::with_inboxes(net, [&](net::Inboxes& inboxes) {
            return net::inbox::store_received(inboxes[from], sequence, 0, message);
        });
    }
    drive::RaceWords race;
    ClockRecord clock;
    input::InputStore input_store;
    drive::DrawRecords draws;
    drive::RaceHooks hooks = drive::default_hooks();
    drive::RaceContext context{*session, race, clock, session->race.input_record, input_store, net, draws, hooks};
    if (!drive::take_messages(context).ok()) std::abort();
    return 0;
}
