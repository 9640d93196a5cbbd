// The net receive worker: its start and end, and what each kind of message and notice that
// arrives for this machine does, on sessions of this process and on a loopback pair.
#include "net/receive_worker.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "error_dialog/notices.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/dp_session/system_messages.hpp"
#include "net/dropped_message.hpp"
#include "net/inboxes.hpp"
#include "net/progress.hpp"
#include "net/race_flags.hpp"
#include "net/race_message.hpp"
#include "net/send.hpp"
#include "net/store.hpp"
#include "session_rig.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::net {
namespace {

using namespace dp_session::rig;

// These are session ids, not slots. Messages name their sender by id, while inboxes, acknowledged
// and player_left are indexed by slot, so what other_player sends is looked for at index 2.
constexpr std::uint32_t host_player = 0x200001, own_player = 0x200002, other_player = 0x200003;

// This machine with its player in slot 1 of three: the host's player (of peer 1) in slot 0, a
// third machine's in slot 2. It hosts or joins; as a joiner its link to the host is read by the
// test.
struct Machine {
    // The session is built from a finished setup instead of by requests, which lets the tests fix
    // the player ids. The owner of own_player must equal local_peer_id: 1 when hosting, since the
    // host is peer 1, and 2 when joining.
    explicit Machine(bool hosting) {
        dp_session::SessionSetup setup;
        setup.local_peer_id = hosting ? 1 : 2;
        setup.players[host_player] = {"Host", {}, 1};
        setup.players[own_player] = {"Own", {}, hosting ? 1u : 2u};
        setup.players[other_player] = {"Other", {}, 3};
        session = dp_session::DpSession::make(std::move(setup));
        // Only a joiner gets this pair, so to_host stays null on a hosting Machine and must not be
        // used there.
        if (!hosting) to_host = std::make_unique<PairedMachine>(*session, 1);
        auto layer = std::make_shared<SessionLayer>();
        (void)layer->put_session(session);
        store.session.write(layer);
        // The host's name ends in the single byte E9, which is not valid UTF-8 by itself. The test
        // of the lost session expects it back as the two bytes C3 A9, so this name also covers the
        // conversion.
        const char* names[] = {"Ann\xE9", "Own", "Other"};
        for (std::uint32_t i = 0; i < 3; ++i) {
            store.players[i].id = std::array{host_player, own_player, other_player}[i];
            std::string_view name = names[i];
            std::copy(name.begin(), name.end(), store.players[i].name.lock()->begin());
        }
        // Slot 0 is marked as the host in both roles, but a joiner's own record starts at 0,
        // neither host nor ready. A test that needs a ready joiner has to set that flag itself.
        store.players[0].record.lock()->at(0) = player_flags::hosts;
        store.own_record.lock()->at(0) = hosting ? player_flags::hosts : 0;
        store.own_player_id = own_player;
        store::set_own_slot(store, 1);
        store::set_human_players(store, 3);
        // Set to 1 so that a fall to 0 can be seen when the session is lost.
        store.race_networked.store(1);
    }
    // The store may hold no layer by now, because losing the session lets go of it, hence the
    // check before the close.
    ~Machine() {
        // The store lets go of the session (links shut) before the peer's far end goes.
        if (auto layer = store.session.read()) dp_session::close_slot(*layer);
    }

    // Puts a message straight into the session's receive queue, addressed to this machine's
    // player, without any link. The queue is part of the session state, so state_lock is held for
    // the insertion. Nothing is acted on until drain() is called, which lets a test line up
    // several messages and fix their order. A sender of 0 is used for the session's own notices.
    void arrive(std::uint32_t sender, Bytes bytes) {
        std::lock_guard hold(session->state_lock);
        ASSERT_TRUE(dp_session::queue_received(session->state(), {std::move(bytes), sender, own_player}));
    }
    // Handles the queued messages on the test's own thread, with no worker running, so the results
    // can be checked as soon as it returns.
    Status drain() { return drain_messages(store, system); }
    std::size_t inbox_count(std::size_t index) {
        return with_inboxes(store, [&](Inboxes& inboxes) { return inboxes[index].count; });
    }

    NetStore store;
    std::shared_ptr<dp_session::DpSession> session;
    std::unique_ptr<PairedMachine> to_host;
    std::atomic<std::uint32_t> quit{0};
    // The clock is a constant, so the time stored with a race message can be compared exactly:
    // 4321 comes back as the inbox's last_time.
    ReceiveWorkerSystem system{[] { return 4321u; }, &quit};
};

// Encodes a race message of the given kind with as many head words as the table lists for it, each
// of value 7, and an empty last part. Tests vary just the sequence byte and the kind.
Bytes race_bytes(std::uint8_t sequence, std::uint8_t kind) {
    return encode_message(message::OwnRaceMessage{
        sequence, TaggedPlayerMessage{kind, std::vector<std::uint32_t>(player_message_head_words[kind], 7), {}}});
}

TEST(ReceiveWorker, StartsAndEndsOnceAndASecondOneEndsAtOnce) {
    test::GameLog log;
    logfile::set_log_level(2);
    NetStore store;
    store.receive_signal.write(std::make_shared<sync::Signal>(true));
    std::atomic<std::uint32_t> quit{0};
    const ReceiveWorkerSystem system{[] { return 0u; }, &quit};
    std::thread first([&] { EXPECT_TRUE(take_messages(store, system).ok()); });
    // The second call may be made only once the first worker is known to run. Without this wait
    // the second store could win the start, and its call would then stay in its loop on the test's
    // thread with nobody to set quit.
    ASSERT_TRUE(eventually([&] { return log.text().find("NETRXTDB:START") != std::string::npos; }));
    NetStore second;
    EXPECT_TRUE(take_messages(second, system).ok());  // returns while the first still runs
    // The call that ends at once reports success and still marks its own store as ended, although
    // it never took a turn as the worker.
    EXPECT_EQ(second.worker_ended.load(), 1u);
    quit.store(1);
    // The order matters: quit is stored before the signal is set. The other way round the worker
    // could wake, find quit still 0 and go back to waiting until the deadline.
    store.receive_signal.read()->set();
    first.join();
    EXPECT_EQ(store.worker_ended.load(), 1u);
    // There is one START for two calls. The first worker's line was already in the log when the
    // second call was made, so the second added none.
    EXPECT_EQ(log.text(), "NETRXTDB:START\r\nNETRXTDB:QUIT\r\nNETRXTDB:QUIT\r\n");

    // With no session the worker still notices the quit flag at its signal's deadline.
    NetStore idle;
    // Nobody sets this signal, so the call cannot count on being woken early.
    idle.receive_signal.write(std::make_shared<sync::Signal>(true));
    quit.store(1);
    EXPECT_TRUE(take_messages(idle, system).ok());
}

// A call handed over while the connection is not TCP/IP runs on the worker's next turn, once.
TEST(ReceiveWorker, AHandedOverCallRunsOnTheWorker) {
    NetStore store;
    auto signal = std::make_shared<sync::Signal>(true);
    store.receive_signal.write(signal);
    store.other_provider.store(1);
    store.search_requested.store(1);
    int calls = 0;
    // The call is handed over without naming a store and is given one when it runs. Its two result
    // words must reach search_result unchanged, and the request flag must be cleared, or the same
    // call would be due again.
    hand_over_call([&](NetStore&, std::span<const std::uint8_t> texts) -> std::array<std::uint32_t, 2> {
        ++calls;
        EXPECT_EQ(texts.size(), 664u);
        return {0xFFFFFFFFu, 3};
    });
    signal->set();
    // Quit is already 1 when the worker starts, so the handed over call has to run even on a turn
    // that ends the worker. The signal was set beforehand, so the first wait need not run to its
    // deadline.
    std::atomic<std::uint32_t> quit{1};
    ASSERT_TRUE(take_messages(store, {[] { return 0u; }, &quit}).ok());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.search_done.load(), 1u);
    EXPECT_EQ(store.search_result.read(), (std::array<std::uint32_t, 2>{0xFFFFFFFFu, 3}));
    EXPECT_EQ(store.search_requested.load(), 0u);
}

TEST(ReceiveWorker, ChatLinesAndWhoMaySendThem) {
    // Notices and dropped messages are kept for the whole process, not for each store, so what
    // earlier tests left must go before counting.
    error_dialog::forget_notices();
    forget_dropped_messages();  // an earlier test's line of the last ten seconds would hold this one back
    test::ProgramLines lines;
    Machine host(true);
    Bytes long_chat{0x22};
    // The message is 255 bytes: the kind byte 0x22 and 254 letters. The queue is expected to hold
    // 247 letters and a closing zero, 248 bytes in all, so the text is cut and not refused.
    long_chat.resize(255, 'a');
    host.arrive(other_player, long_chat);
    // The line names the host's player as its author, but its sender is another player. The sender
    // decides, so the host drops it and reports it.
    host.arrive(other_player, encode_message(message::HostLine{host_player, 5, {'h', 'i'}}));
    ASSERT_TRUE(host.drain().ok());
    auto queue = host.store.chat_queue.read();
    ASSERT_EQ(queue.size(), 1u);
    // A line is queued with its author's session id, which the lobby finds among its slots.
    Bytes kept(247, 'a');
    kept.push_back(0);
    EXPECT_EQ(queue[0], (ChatLine{kept, 0, 0, other_player}));
    // The reports count players from one: the sender sits in slot 2 and appears as player 3, both
    // in this line and in the notice.
    EXPECT_EQ(lines.lines(), std::vector<std::string>{
                                 "net: a message of player 3 cannot be used and is dropped: a message only the host sends"});
    const auto notices = error_dialog::waiting_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], error_dialog::Notice::by_id(8445, "3"));

    Machine joiner(false);
    joiner.arrive(other_player, {0x22, 'x'});  // chat to the host: not this machine's to keep
    // This time the host is the sender, so the line is accepted, and its author is the player
    // named inside the message, not the sender. The byte 0x01 after the letter is not kept.
    joiner.arrive(host_player, encode_message(message::HostLine{other_player, 9, {'y', 0x01}}));
    ASSERT_TRUE(joiner.drain().ok());
    queue = joiner.store.chat_queue.read();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0], (ChatLine{{'y', 0}, 1, 9, other_player}));
}

TEST(ReceiveWorker, AJoinerAnswersTheHostsRequestsOfItsRound) {
    Machine joiner(false);
    // With a new round marked, the first start request's token becomes the round's own. After
    // {0x40, 7} the token is 7, so the request with 8 no longer matches.
    joiner.store.new_round.store(1);
    joiner.store.own_record.lock()->at(0) = player_flags::ready;
    joiner.arrive(host_player, {0x40, 7});  // a start request of the new round's token
    joiner.arrive(host_player, {0x40, 8});  // another token: no answer
    joiner.arrive(host_player, {0x50, 7});  // a check with the token
    ASSERT_TRUE(joiner.drain().ok());
    EXPECT_EQ(joiner.store.sync_token, 7);
    EXPECT_EQ(joiner.store.start_flag.load(), 1u);
    EXPECT_EQ(joiner.store.check_flag.load(), 1u);
    std::vector<Bytes> answers;
    // The answers are read from the far end of the joiner's link, in the order sent. A wrong
    // answer to token 8 would stand between the two expected ones and show up here.
    for (int i = 0; i < 2; ++i) {
        auto frame = joiner.to_host->far.next_frame();
        ASSERT_TRUE(frame && std::holds_alternative<dp_session::frame::DataToHost>(*frame));
        const auto& data = std::get<dp_session::frame::DataToHost>(*frame);
        EXPECT_EQ(data.target, host_player);
        answers.push_back(data.message);
    }
    EXPECT_EQ(answers, (std::vector<Bytes>{{0x41, 7}, {0x51, 7}}));

    // Not ready: a start request gets no answer, a check still does.
    Machine waiting(false);
    // Here the token is set directly and no new round is marked, so 3 is the only token that can
    // match.
    waiting.store.sync_token = 3;
    waiting.arrive(host_player, {0x40, 3});
    waiting.arrive(host_player, {0x50, 3});
    waiting.arrive(host_player, {0x40, 4});
    ASSERT_TRUE(waiting.drain().ok());
    EXPECT_EQ(waiting.store.start_flag.load(), 0u);
    EXPECT_EQ(waiting.store.check_flag.load(), 1u);
    auto frame = waiting.to_host->far.next_frame();
    ASSERT_TRUE(frame && std::holds_alternative<dp_session::frame::DataToHost>(*frame));
    // The check's answer must be the first frame on the link. Had the start request been answered,
    // {0x41, 3} would have come before it.
    EXPECT_EQ(std::get<dp_session::frame::DataToHost>(*frame).message, (Bytes{0x51, 3}));
}

TEST(ReceiveWorker, AnswersCountOnlyOnTheHostWithItsToken) {
    Machine host(true);
    host.store.sync_token = 5;
    host.arrive(other_player, {0x41, 4});
    host.arrive(other_player, {0x41, 5});
    ASSERT_TRUE(host.drain().ok());
    // The acknowledgement is kept under the sender's slot, so it is index 2 that changes and not
    // the host's own entries.
    EXPECT_EQ(host.store.acknowledged[2].load(), 1u);
    EXPECT_EQ(host.store.acknowledged[0].load(), 0u);

    Machine joiner(false);
    // The token matches here too, so it is the role alone that keeps a joiner from counting the
    // answer.
    joiner.store.sync_token = 5;
    joiner.arrive(other_player, {0x41, 5});
    ASSERT_TRUE(joiner.drain().ok());
    EXPECT_EQ(joiner.store.acknowledged[2].load(), 0u);
}

TEST(ReceiveWorker, ProgressAndRaceMessagesGoWhereTheyBelong) {
    // Both progress lists belong to the process and not to the store, so entries of earlier tests
    // are removed first.
    load_progress_list().clear();
    race_progress_list().clear();
    Machine joiner(false);
    // Three human players take inboxes 0 to 2, and the two computer cars follow at 3 and 4. Index
    // 5 is thus the first one past the cars.
    store::set_computer_cars(joiner.store, 2);
    joiner.arrive(other_player, {0x60, 1, 2});  // three bytes: dropped
    // A load progress of 150 is accepted but stored as 100.
    joiner.arrive(other_player, {0x60, 150});
    joiner.arrive(other_player, {0x61, 40});
    joiner.arrive(other_player, {});  // an empty message is dropped and what follows still comes
    // The two race messages arrive in the reverse order of their sequences, 0x82 before 0x81.
    // Taking one from the inbox further down must give the J message of 0x81 first, so order
    // follows the sequence and not the arrival.
    joiner.arrive(other_player, race_bytes(0x82, message_kind_p));
    joiner.arrive(other_player, race_bytes(0x81, message_kind_j));
    // A computer car's message has the kind byte 0x62, the car's inbox index and a sequence byte
    // before the encoded player message. The host sends it for the car, so inbox 3 is filled
    // although the sender sits in slot 0.
    Bytes car_message{0x62, 3, 0x85};
    const Bytes x = encode_player_message(TaggedPlayerMessage{message_kind_x, std::vector<std::uint32_t>(9, 1), {}});
    car_message.insert(car_message.end(), x.begin(), x.end());
    joiner.arrive(host_player, car_message);
    joiner.arrive(other_player, car_message);  // a computer car's message from a player not the host
    // Sender and contents stay valid, and only the index changes to 5, so the message is dropped
    // for its index alone.
    Bytes past_the_cars = car_message;
    past_the_cars[1] = 5;
    joiner.arrive(host_player, past_the_cars);
    ASSERT_TRUE(joiner.drain().ok());
    EXPECT_EQ(load_progress_list().entries(), (std::vector<ProgressEntry>{{other_player, 100}}));
    EXPECT_EQ(race_progress_list().entries(), (std::vector<ProgressEntry>{{other_player, 40}}));
    EXPECT_EQ(joiner.inbox_count(2), 2u);
    EXPECT_EQ(joiner.inbox_count(3), 1u);
    EXPECT_EQ(joiner.inbox_count(4), 0u);
    auto taken = with_inboxes(joiner.store, [&](Inboxes& inboxes) { return inbox::take(inboxes[2]); });
    EXPECT_EQ(taken.bytes[0], 2);  // sequence 0x81's key first
    EXPECT_EQ(taken.bytes[1], 20);
    EXPECT_EQ(taken.bytes[2], 'J');
    EXPECT_EQ(with_inboxes(joiner.store, [](Inboxes& inboxes) { return inboxes[2].last_time; }), 4321);
}

TEST(ReceiveWorker, SessionNotices) {
    NetRaceFlags& flags = race_flags();
    // The race flags are shared by the whole process, so this must be set back to 0 at the end or
    // later tests would run as if racing.
    flags.race_running.store(1);
    Machine host(true);
    host.arrive(0, dp_session::notice::destroyed(own_player));
    host.arrive(0, dp_session::notice::destroyed(other_player));
    ASSERT_TRUE(host.drain().ok());
    EXPECT_EQ(host.store.players_changed.load(), 1u);
    // Reading with exchange(0) also clears the flag for the tests that follow. The notice about
    // the machine's own player must leave its flag at 0.
    EXPECT_EQ(flags.player_left[1].exchange(0), 0);  // this machine's own player
    EXPECT_EQ(flags.player_left[2].exchange(0), 1);

    Machine joiner(false);
    joiner.store.own_record.lock()->at(0) = player_flags::ready | 0x04;
    // The notice is four bytes long and starts with 0x01, 0x01. On taking it the joiner's ready
    // flag gives way to the host flag, while the unrelated bit 0x04 has to survive.
    Bytes became_host(4, 0);
    became_host[0] = 0x01;
    became_host[1] = 0x01;
    joiner.arrive(0, became_host);
    ASSERT_TRUE(joiner.drain().ok());
    EXPECT_EQ(joiner.store.own_record.read()[0], player_flags::hosts | 0x04);
    EXPECT_EQ(joiner.store.became_host.load(), 1u);
    flags.race_running.store(0);
}

TEST(ReceiveWorker, TheSessionLostWhileRacing) {
    error_dialog::forget_notices();
    test::ProgramLines lines;
    NetRaceFlags& flags = race_flags();
    flags.race_running.store(1);
    flags.session_lost.store(0);
    Machine joiner(false);
    joiner.arrive(0, dp_session::notice::session_lost());
    // Queued behind the loss on purpose: draining must stop once the session is closed, so this
    // message never reaches inbox 2.
    joiner.arrive(other_player, race_bytes(0x81, message_kind_j));
    ASSERT_TRUE(joiner.drain().ok());
    EXPECT_EQ(flags.session_lost.exchange(0), 1);
    flags.race_running.store(0);
    EXPECT_EQ(*joiner.store.session.lock(), nullptr);  // closed and let go
    EXPECT_EQ(joiner.store.race_networked.load(), 0);
    const auto notices = error_dialog::waiting_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], error_dialog::Notice::by_id(8437, "Ann\xC3\xA9"));
    EXPECT_EQ(lines.lines(), std::vector<std::string>{"notice: The host Ann\xC3\xA9 left: the session has ended"});
    EXPECT_EQ(joiner.inbox_count(2), 0u);  // nothing after the close
}

TEST(DroppedMessages, OneLineInTenSecondsWithTheRepeatsCounted) {
    error_dialog::forget_notices();
    test::ProgramLines lines;
    std::chrono::seconds now{100};
    // The log reads its time through this callable, which refers to the local variable, so the
    // test moves time forward without waiting.
    DroppedMessageLog log([&] { return now; });
    // The first of the ten reports is printed and nine are held back. At 110, exactly ten seconds
    // after the line at 100, the next report is printed again and carries the nine. The index
    // counts from 0, so 1 is shown as player 2.
    for (int i = 0; i < 10; ++i) log.report(1, "a message only the host sends");
    now += std::chrono::seconds(10);
    log.report(1, "a message only the host sends");
    log.report(std::nullopt, "a player number of 8 or more");
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 "net: a message of player 2 cannot be used and is dropped: a message only the host sends",
                                 "net: a message of player 2 cannot be used and is dropped: a message only the host sends "
                                 "(9 more since the last line)",
                                 "net: a message of player ? cannot be used and is dropped: a player number of 8 or more"}));
    // Three lines were printed but only two notices wait: the repeated line raised no second
    // notice for its key.
    EXPECT_EQ(error_dialog::waiting_notices().size(), 2u);

    // Past 255 keys a new one first takes out every key of 10 seconds or more.
    for (std::uint32_t i = 0; i < 300; ++i) log.report(i, "x");
    // Going past 255 does not by itself remove anything. The 300 new keys and the two older lines
    // all date from 110, so none is ten seconds old and 2 + 300 = 302 remain. The same player with
    // another text counts as another key.
    EXPECT_EQ(log.keys(), 302u);
    now += std::chrono::seconds(10);
    // At 120 all 302 keys are exactly ten seconds old, which is enough, so they go and just the
    // new one is left.
    log.report(999, "y");
    EXPECT_EQ(log.keys(), 1u);
}

// Two machines over loopback, each with its worker: the joiner's race message reaches the host's
// inbox, and the host's start request is answered across the link.
TEST(ReceiveWorker, RaceMessagesAndRequestsCrossALoopbackPair) {
    LoopbackHost host;
    auto joined = host.join();
    ASSERT_TRUE(joined.ok());
    NetStore host_store, joiner_store;
    const auto host_id = dp_session::request(host.session(), dp_session::ask::CreatePlayer{"H", {}});
    const auto joiner_id = dp_session::request(**joined, dp_session::ask::CreatePlayer{"J", {}});
    ASSERT_TRUE(host_id.ok() && joiner_id.ok());
    struct Side {
        NetStore& store;
        std::shared_ptr<dp_session::DpSession> session;
        std::uint32_t own;
        std::uint32_t slot;
    };
    // Both stores list the players in the same slots, the host in 0 and the joiner in 1, so an
    // index means the same player on either side. The signal given to the session is the one in
    // the store, which is how an arriving message can wake the worker.
    for (const Side& side : {Side{host_store, host.shared(), host_id.value(), 0}, Side{joiner_store, *joined, joiner_id.value(), 1}}) {
        auto layer = std::make_shared<SessionLayer>();
        (void)layer->put_session(side.session);
        side.store.session.write(layer);
        auto signal = std::make_shared<sync::Signal>(true);
        side.store.receive_signal.write(signal);
        side.session->set_local_player(side.own, signal);
        side.store.players[0].id = host_id.value();
        side.store.players[1].id = joiner_id.value();
        side.store.own_player_id = side.own;
        store::set_own_slot(side.store, side.slot);
        store::set_human_players(side.store, 2);
        side.store.race_networked.store(1);
    }
    host_store.own_record.lock()->at(0) = player_flags::hosts;
    // Without the ready flag the joiner would leave the start request unanswered, and the wait for
    // the acknowledgement would fail.
    joiner_store.own_record.lock()->at(0) = player_flags::ready;
    host_store.sync_token = joiner_store.sync_token = 9;

    std::atomic<std::uint32_t> quit{0};
    const ReceiveWorkerSystem system{[] { return 0u; }, &quit};
    // One worker runs at a time in a process: the host's drains by hand, the joiner's is the worker.
    std::thread worker([&] { EXPECT_TRUE(take_messages(joiner_store, system).ok()); });
    send_to_player(host_store, 1, joiner_id.value(), Bytes{0x40, 9});
    ASSERT_TRUE(eventually([&] { return joiner_store.start_flag.load() == 1; }));
    // The host has no worker, so its queue is drained at each poll. The answer crosses the link in
    // its own time, and a single drain could come too early.
    ASSERT_TRUE(eventually([&] {
        EXPECT_TRUE(drain_messages(host_store, system).ok());
        return host_store.acknowledged[1].load() == 1;
    }));

    // The race message travels from the host to the joiner, whose worker files it in inbox 0, the
    // slot of its sender.
    send_to_player(host_store, 0, 0, race_bytes(0x81, message_kind_p));
    ASSERT_TRUE(eventually([&] {
        return with_inboxes(joiner_store, [](Inboxes& inboxes) { return inboxes[0].count; }) == 1;
    }));
    quit.store(1);
    worker.join();
    // The stores let go of the session only after the worker has been joined, since it works on
    // the joiner's store until then.
    for (NetStore* store : {&joiner_store, &host_store}) store->session.write(nullptr);
    leave(*joined);
}

}  // namespace
}  // namespace zelk::net
