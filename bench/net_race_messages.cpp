// One step of an eight-player network race's messages on one machine, as the share of the 10 ms
// tick it takes: this machine's player sends its J, P and X messages, and the J, P and X
// messages of the other seven arrive through the session's receive queue; the receive worker's
// drain splits and stores them in the inboxes, and the drive step takes the inboxes and applies
// them to the car blocks. The game log is off: its lines (a file opened for each) are the log's
// own cost, not the messages'.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "drive/player_messages.hpp"
#include "input/store.hpp"
#include "logfile/game_log.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/route.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/race_message.hpp"
#include "net/receive_worker.hpp"
#include "net/store.hpp"
#include "net/store_handle.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::drive {
namespace {

constexpr std::uint32_t player_count = 8;

void EightPlayersMessages(benchmark::State& state) {
    logfile::set_log_enabled(false);
    auto session = session::build_session();
    test::place_race_cars(*session, player_count);
    net::NetStoreHandle store = net::build_store();
    auto hosted = net::dp_session::DpSession::make({});
    std::vector<std::uint32_t> ids;
    for (std::uint32_t p = 0; p < player_count; ++p) {
        ids.push_back(net::dp_session::handle_request(*hosted, net::dp_session::ask::CreatePlayer{"p", {}}, 1).value());
        store->players[p].id = ids.back();
    }
    auto layer = std::make_shared<net::SessionLayer>();
    (void)layer->put_session(hosted);
    store->session.write(layer);
    store->own_player_id = ids[0];
    net::store::set_human_players(*store, player_count);
    store->race_networked.store(1);

    RaceWords race;
    ClockRecord clock;
    InputRecord& input = session->race.input_record;
    input::InputStore input_store;
    DrawRecords draws;
    RaceHooks hooks = default_hooks();
    RaceContext context{*session, race, clock, input, input_store, *store, draws, hooks};
    const net::ReceiveWorkerSystem system{[] { return 0u; }, nullptr};

    std::vector<std::uint8_t> sequences(player_count, 0);
    std::vector<std::uint32_t> words(40, 0);
    for (auto _ : state) {
        for (const std::uint8_t kind : {net::message_kind_j, net::message_kind_p, net::message_kind_x}) {
            if (!net::send_player_message(*session, *store, {net::message_label(kind), kind}).ok())
                state.SkipWithError("a send failed");
            for (std::uint32_t p = 1; p < player_count; ++p) {
                sequences[p] = net::next_sequence(sequences[p]);
                words.resize(net::player_message_head_words[kind]);
                net::dp_session::route_data(*hosted, ids[p], ids[0],
                                            net::encode_message(net::message::OwnRaceMessage{
                                                sequences[p], net::TaggedPlayerMessage{kind, words, {}}}));
            }
        }
        // Only what came for this machine's player: the others' copies of its own messages go.
        {
            std::lock_guard hold(hosted->state_lock);
            auto& queue = hosted->state().receive_queue;
            std::erase_if(queue, [&](const auto& message) { return message.receiver != ids[0]; });
        }
        if (!net::drain_messages(*store, system).ok()) state.SkipWithError("the drain failed");
        if (!take_messages(context).ok()) state.SkipWithError("the take failed");
    }
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EightPlayersMessages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelk::drive
