// The lobby's race start between a host running the lobby loop and a joiner the test drives with
// the lobby's network steps, each machine's messages drained on a thread of its own: the host
// alone does not start, two ready players agree a start, the race is set up, the check agreed, the
// race run and its time posted, and the host lets new players in again afterwards. Hosts listen
// on every address, so the machines run in a namespace of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "lobby_port.hpp"
#include "menu/net_screens/lobby_loop.hpp"
#include "net/connection_list.hpp"
#include "net/dp_session/close.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/hosting.hpp"
#include "net/lobby/players_found.hpp"
#include "net/lobby/race_agreement.hpp"
#include "net/log_texts.hpp"
#include "net/receive_worker.hpp"
#include "net/steam/open_callbacks.hpp"
#include "net/store.hpp"
#include "zelk/platform/sync/signal.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::net_screens {
namespace {

using namespace std::chrono_literals;

std::uint32_t steady_ms() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// A machine's messages taken on a thread of the test's (the process runs one worker).
class Drainer {
  public:
    explicit Drainer(net::NetStore& store) : store_(store) {
        store.receive_signal.write(signal_);
        thread_ = std::thread([this] {
            const net::ReceiveWorkerSystem system{steady_ms, &quit_};
            while (quit_.load() == 0) {
                timespec deadline{};
                clock_gettime(CLOCK_MONOTONIC, &deadline);
                (void)signal_->wait_until(deadline.tv_sec + 1, static_cast<std::uint32_t>(deadline.tv_nsec));
                if (quit_.load() == 0) {
                    EXPECT_TRUE(net::drain_messages(store_, system).ok());
                }
            }
        });
    }
    ~Drainer() {
        quit_.store(1);
        signal_->set();
        thread_.join();
    }

  private:
    net::NetStore& store_;
    std::shared_ptr<sync::Signal> signal_ = std::make_shared<sync::Signal>(true);
    std::atomic<std::uint32_t> quit_{0};
    std::thread thread_;
};

// Waits up to ten seconds for a condition, looking every millisecond.
bool race_eventually(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

// The joiner: joins the host's session, gets ready, answers the agreements, posts its time.
void join_and_race(std::uint16_t port, std::atomic<bool>& stop) {
    net::NetStore store;
    test::LobbyPort screen_port{store};
    ASSERT_TRUE(*net::connection_found(store));
    store.race_networked.store(1);
    store.new_round.store(1);
    Drainer drainer(store);
    net::store::host_address(store).write()->put_text(0, "127.0.0.1:" + std::to_string(port));
    net::store::own_player_name(store).write()->put_text(0, std::string("Bob"));
    ASSERT_TRUE(*net::open_connection(screen_port, store, 0));
    ASSERT_TRUE(race_eventually([&] { return *net::find_sessions(screen_port, store) && store.sessions_found > 0; }));
    const net::SessionRow row = *net::session_row(store, 0);
    std::memcpy(store.description.lock()->instance_id.data(), row.data() + net::session_row_id, 16);
    ASSERT_TRUE(*net::open_session(screen_port, store, net::steam::join_session, net::join_race_group,
                                   net::log_text::join_complete));
    (*store.own_record.lock())[0] = net::player_flags::ready;
    ASSERT_TRUE(net::player_found(store).ok());
    ASSERT_TRUE(race_eventually([&] { return store.start_flag.load() != 0 || stop.load(); }));
    ASSERT_TRUE(race_eventually([&] { return *net::await_race_check(store, steady_ms()) || stop.load(); }));
    // It races as a machine does: it stays racing until the host has raced and posted its time
    // (or the lobby is over), so the host's own check still finds every player racing, however
    // late its next look comes.
    (void)race_eventually([&] {
        if (stop.load() || !net::player_found(store).ok()) return true;
        for (std::uint32_t i = 0; i < net::store::human_players(store) && i < net::player_slot_count; ++i)
            if ((store.players[i].record.read()[0] & 0x07) == net::player_flags::posted) return true;
        return false;
    });
    EXPECT_TRUE(net::post_result(store, 9000).ok());
    while (!stop.load()) {
        EXPECT_TRUE(net::player_found(store).ok());
        std::this_thread::sleep_for(20ms);
    }
    if (const auto layer = *store.session.lock()) net::dp_session::close_slot(*layer);
}

TEST(LobbyRace, TwoReadyMachinesAgreeARaceAndTheHostPostsItsTime) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TwoReadyMachinesAgreeARaceAndTheHostPostsItsTime");
}

TEST(InNamespace, TwoReadyMachinesAgreeARaceAndTheHostPostsItsTime) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    setenv("ZELK_STEAM_OFF", "1", 1);
    test::GameLog game_log;
    logfile::set_log_level(2);
    test::ProgramLog log;
    net::NetStore store;
    test::LobbyPort port{store};
    port.quit_when_out = false;
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    const std::uint16_t host_port = test::unused_loopback_port();
    net::store::set_port(store, host_port);
    net::store::set_most_players(store, 8);
    net::store::session_name(store).write()->put_text(0, std::string("Forest"));
    net::store::chosen_connection_id(store).write()->put_bytes(0, net::tcp_ip_provider);
    Drainer drainer(store);

    std::vector<std::string> steps;
    LobbyCalls calls;
    calls.player_name = [] { return std::string("Ann"); };
    calls.measure = [](std::span<const std::uint8_t> row) -> Result<std::uint32_t> {
        return static_cast<std::uint32_t>(row.size());
    };
    // The host comes in ready.
    calls.enter = [&]() -> Status {
        (*store.own_record.lock())[0] = net::player_flags::ready;
        return ok();
    };
    calls.prepare_race = [&]() -> Status {
        steps.push_back("prepare");
        return ok();
    };
    calls.set_up_race = [&]() -> Status {
        steps.push_back("set up " + std::to_string(net::store::human_players(store)));
        return ok();
    };
    calls.run_race = [&]() -> Result<net::NetworkRaceResult> {
        steps.push_back("race");
        return net::NetworkRaceResult{10000, false};
    };
    calls.back_from_race = [&]() -> Status {
        steps.push_back("back");
        port.quit_flag = true;  // the window closes after the race: the lobby is left
        return ok();
    };

    std::atomic<bool> stop{false};
    std::thread joiner([&] { join_and_race(host_port, stop); });
    // A bound on the whole meeting: a hung agreement closes the window instead of holding the run.
    std::thread watch([&] {
        for (int k = 0; k < 200 && !stop.load(); ++k) std::this_thread::sleep_for(100ms);
        port.quit_flag = true;
    });
    LobbyEntry entry;
    entry.kind = entry_from_command_line;
    const Result<bool> ran = lobby_screens(screen, lobby_role_host, entry, calls);
    stop.store(true);
    joiner.join();
    watch.join();
    ASSERT_TRUE(ran.ok()) << ran.error().text;

    EXPECT_EQ(steps, (std::vector<std::string>{"prepare", "set up 2", "race", "back"}));
    const std::string written = game_log.text();
    const auto disabled = written.find("NET: Disable new players 00000000\r\n");
    EXPECT_NE(disabled, std::string::npos) << written;
    EXPECT_NE(written.find("NET: Lets rally\r\n", disabled), std::string::npos) << written;
    // The time posted: last result and sum 10,000 (bytes 8 to 15), flags 0x04 beside the host bit.
    const net::PlayerRecord own = *store.own_record.lock();
    std::int32_t last = 0, sum = 0;
    std::memcpy(&last, own.data() + 8, 4);
    std::memcpy(&sum, own.data() + 12, 4);
    EXPECT_EQ(last, 10000);
    EXPECT_EQ(sum, 10000);
    EXPECT_EQ(own[0] & 0x07, net::player_flags::posted);
}

}  // namespace
}  // namespace zelk::menu::net_screens
