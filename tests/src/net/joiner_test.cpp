// A joiner against a host played by hand: how a join fails, and how the joined machine follows
// its host until the link ends.
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "net/dp_session/requests.hpp"
#include "net/dp_session/system_messages.hpp"
#include "session_rig.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::net::dp_session {
namespace {

using namespace rig;

using JoinResult = Result<std::shared_ptr<DpSession>, SessionError>;

// Plays the host frame by frame against a real joiner over loopback. HandPlayedHost starts the
// join on another thread and accepts its link. A test then either answers the hello badly and
// checks the error the join returns, or sends a welcome and feeds the joined session further
// frames. Frames arrive in order on the one link, so a test must read each frame the joiner sends
// before the one it wants, and a later frame's effect shows that earlier ones were handled.
// Session state is read under state_lock.
constexpr std::uint32_t host_player = 0x100001;

// A welcome the joiner accepts: peer 2 is neither the host nor 0, and the one player belongs to
// the host. The failure cases each spoil a single thing in a copy.
frame::Welcome plain_welcome() {
    frame::Welcome welcome;
    welcome.peer_id = 2;
    welcome.description.name = "Rally";
    welcome.players.push_back({host_player, {"Host", {}, host_peer_id}});
    return welcome;
}

// The test plays the host: the joiner joins in the background over loopback.
struct HandPlayedHost {
    test::LoopbackListener listener;
    std::future<JoinResult> joining;
    // Declared last and so destroyed first: the link goes before the destructor of joining, which
    // blocks until the join has returned.
    std::optional<RawPeer> host;

    explicit HandPlayedHost(SessionTiming timing = {}) {
        // The join waits for the host's answers, so it needs a thread of its own. With a deferred
        // launch nothing would connect and accept below would have no link to take. The lambda
        // holds this, so the object must not move while it runs.
        joining = std::async(std::launch::async, [this, timing] {
            return join(socket_stream(test::connect_loopback(listener.port())), listener.port(), {}, timing);
        });
        host.emplace(listener.accept());
    }
    // Reads the hello and answers with the welcome; gives the joined session.
    std::shared_ptr<DpSession> welcome(const frame::Welcome& welcome = plain_welcome()) {
        // A missing frame turns into a Goodbye, which fails the check instead of reading an empty
        // optional.
        EXPECT_TRUE(std::holds_alternative<frame::Hello>(host->next_frame().value_or(frame::Goodbye{})));
        host->send(welcome);
        // A future gives its result once, so a test calls either this method or joining.get(), not
        // both.
        JoinResult joined = joining.get();
        EXPECT_TRUE(joined.ok());
        // Null on failure. EXPECT does not stop the test, so callers must check the pointer before
        // using it.
        return joined.ok() ? std::move(joined).value() : nullptr;
    }
};

TEST(Joining, FailsWithWhatTheHostDidOrDidNotDo) {
    struct Case {
        const char* host_does;
        std::function<void(RawPeer&)> script;
        std::string_view failure;
        // Rows that wait for no limit leave this out; the two timeout rows shorten just the limit
        // they are about.
        SessionTiming timing = {};
    };
    frame::Welcome crowded = plain_welcome();
    // 64 added to the host's own player make 65. Their ids all differ, so the number of players is
    // what is wrong.
    for (std::uint32_t i = 1; i < 65; ++i) crowded.players.push_back({host_player + i, {"Crowd", {}, host_peer_id}});
    frame::Welcome long_data = plain_welcome();
    long_data.players[0].record.data = Bytes(129, 1);
    frame::Welcome as_the_host = plain_welcome();
    as_the_host.peer_id = host_peer_id;
    frame::Welcome as_nobody = plain_welcome();
    as_nobody.peer_id = 0;
    // Every script first reads the hello. A malformed welcome or an unexpected frame gives the
    // general connection error, while a refusal too short for its code still counts as a refusal.
    // Bytes(20, 11) is twenty bytes of value 11, not two bytes.
    const Case cases[] = {
        {"closes the link on the hello", [](RawPeer& host) { (void)host.next(); host.link.reset(); },
         "the other machine runs another version"},
        {"never answers", [](RawPeer& host) { (void)host.next(); (void)host.next(); },
         "the host did not answer in time", with_short_wait(&SessionTiming::answer_limit)},
        {"welcomes 65 players", [&](RawPeer& host) { (void)host.next(); host.send(crowded); },
         "no connection to the host"},
        {"welcomes a player of 129 data bytes", [&](RawPeer& host) { (void)host.next(); host.send(long_data); },
         "no connection to the host"},
        {"names this machine the host", [&](RawPeer& host) { (void)host.next(); host.send(as_the_host); },
         "no connection to the host"},
        {"names this machine peer 0", [&](RawPeer& host) { (void)host.next(); host.send(as_nobody); },
         "no connection to the host"},
        {"answers with an empty frame", [](RawPeer& host) { (void)host.next(); host.send_payload({}); },
         "no connection to the host"},
        {"answers with a ping", [](RawPeer& host) { (void)host.next(); host.send(frame::Ping{5}); },
         "no connection to the host"},
        {"refuses with a short frame", [](RawPeer& host) { (void)host.next(); host.send_payload({3, 1, 2}); },
         "the session takes no new players"},
        {"refuses with a code of its own", [](RawPeer& host) { (void)host.next(); host.send(frame::Refusal{0x1234}); },
         "error 0x1234"},
        {"sends a short challenge", [](RawPeer& host) { (void)host.next(); host.send_payload(Bytes(20, 11)); },
         "no connection to the host"},
        {"does not answer the proof", [](RawPeer& host) {
             (void)host.next();
             // Once challenged, the joiner waits under proof_answer_limit instead of answer_limit,
             // so this row shortens the former.
             host.send(frame::Challenge{});
             (void)host.next();  // the proof
             (void)host.next();
         },
         "the host did not answer in time", with_short_wait(&SessionTiming::proof_answer_limit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host_does);
        HandPlayedHost played(c.timing);
        c.script(*played.host);
        JoinResult joined = played.joining.get();
        // Stops the whole test, since a successful join has no error to read below.
        ASSERT_FALSE(joined.ok());
        EXPECT_EQ(error_text(joined.error()), c.failure);
    }
}

TEST(Joining, AChallengeIsAnsweredWithTheProofOfTheEmptyPasswordWhenNoneWasGiven) {
    HandPlayedHost played;
    (void)played.host->next();
    frame::Challenge challenge{};
    // Salt and nonce get different contents, so a joiner that exchanged them would work from other
    // input than the check below.
    challenge.salt[0] = 1;
    challenge.nonce[15] = 2;
    played.host->send(challenge);
    const auto proof = played.host->next_frame();
    ASSERT_TRUE(proof && std::holds_alternative<frame::Proof>(*proof));
    EXPECT_EQ(std::get<frame::Proof>(*proof).proof,
              password::proof(challenge.nonce, password::stretch_key(challenge.salt, {})));
    // This code has a text of its own, unlike 0x1234 above, which is shown as a number.
    played.host->send(frame::Refusal{0x887700E1});
    JoinResult joined = played.joining.get();
    ASSERT_FALSE(joined.ok());
    EXPECT_EQ(error_text(joined.error()), "the password is wrong");
}

// The joined machine's view of the end of its link: lost once, one session-lost notice.
void expect_lost_once(DpSession& session, LocalPlayer& player) {
    const auto notices = player.take(session, 1);
    // On failure this leaves only the helper; the calling test goes on.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (ReceivedMessage{notice::session_lost(), 0, 7}));
    std::lock_guard hold(session.state_lock);
    EXPECT_TRUE(session.state().lost);
    // Nothing else was waiting behind the one notice.
    EXPECT_TRUE(session.state().receive_queue.empty());
}

TEST(FollowingTheHost, AReplyForANumberNotGivenOutIsIgnored) {
    HandPlayedHost played;
    auto session = played.welcome();
    ASSERT_TRUE(session);
    // 1 is the number the first request will get. If this early reply were kept, the request below
    // would succeed with 55 instead of 0x100002.
    played.host->send(frame::Reply{1, 0, 55});
    // The pong tells that the reader has taken the reply before it.
    played.host->send(frame::Ping{77});
    const auto pong = played.host->next_frame();
    ASSERT_TRUE(pong && std::holds_alternative<frame::Pong>(*pong));
    EXPECT_EQ(std::get<frame::Pong>(*pong).value, 77u);

    // The request blocks until its reply comes, and this thread has to send that reply.
    auto asking = std::async(std::launch::async, [&] { return request(*session, ask::CreatePlayer{"Me", {}}); });
    const auto asked = played.host->next_frame();
    ASSERT_TRUE(asked && std::holds_alternative<frame::Request>(*asked));
    EXPECT_EQ(std::get<frame::Request>(*asked), (frame::Request{1, ask::CreatePlayer{"Me", {}}}));
    played.host->send(frame::Reply{1, 0, 0x100002});
    EXPECT_EQ(asking.get(), SessionResult::success(0x100002));
    leave(session);
}

TEST(FollowingTheHost, DataIsQueuedForItsPlayerOnlyFromAPlayerOfTheSession) {
    HandPlayedHost played;
    auto session = played.welcome();
    ASSERT_TRUE(session);
    LocalPlayer me(*session, 7);
    // Sender 0 would pass for this machine's own notices; 0x100009 is no player of the session.
    played.host->send(frame::DataToMachine{0, 7, {0x31, 0, 0, 0}});
    played.host->send(frame::DataToMachine{0x100009, 7, {0x22, 'x'}});
    played.host->send(frame::DataToMachine{host_player, 7, {0x22, 'h', 'i'}});
    // Frames are handled in order, so a message kept from either earlier sender would stand ahead
    // of this one.
    const auto queued = me.take(*session, 1);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], (ReceivedMessage{{0x22, 'h', 'i'}, host_player, 7}));
    leave(session);
}

TEST(FollowingTheHost, ChangesComeToTheCopyWithTheirNoticesAndTheLatencyTableIsReplaced) {
    HandPlayedHost played;
    auto session = played.welcome();
    ASSERT_TRUE(session);
    LocalPlayer me(*session, 7);
    played.host->send(frame::LatencyTable{{{1, 0}, {3, 40}}});
    played.host->send(frame::Change{event::PlayerCreated{0x100005, {"New", {9}, 3}}});
    // The table was sent before the change, so once the change's notice is here the table can be
    // checked without waiting.
    const auto notices = me.take(*session, 1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (ReceivedMessage{notice::created(notice::player_kind, 0x100005, 2, Bytes{9}), 0, 7}));
    std::lock_guard hold(session->state_lock);
    // The host's player from the welcome and 0x100005.
    EXPECT_EQ(session->state().players.size(), 2u);
    EXPECT_EQ(session->state().latency, (std::unordered_map<std::uint32_t, std::uint32_t>{{1, 0}, {3, 40}}));
}

TEST(FollowingTheHost, TheLinkEndsOnWhatItCannotFollowAndTheSessionIsLostOnce) {
    struct Case {
        const char* host_sends;
        Bytes payload;
    };
    // The first byte is the frame's kind, as the row names show: 6 a change, 5 a reply, 13 a ping,
    // 10 put out.
    const Case cases[] = {
        {"a change of code 3", {6, 3, 1, 0, 0, 0}},
        {"a change of code 8", {6, 8}},
        {"a short reply", {5, 1, 0, 0, 0}},
        {"a short ping", {13, 1}},
        {"an empty frame", {}},
        {"put out", {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host_sends);
        test::ProgramLog log;
        HandPlayedHost played;
        auto session = played.welcome();
        ASSERT_TRUE(session);
        LocalPlayer me(*session, 7);
        played.host->send_payload(c.payload);
        expect_lost_once(*session, me);
        // Bytes{10} is one byte of value 10. Being put out is the one ending here that writes a
        // log line.
        const bool put_out = c.payload == Bytes{10};
        EXPECT_EQ(log.lines(), put_out ? std::vector<std::string>{std::string(put_out_line)} : std::vector<std::string>{});
        // After the link ended a request fails at once.
        EXPECT_EQ(request(*session, ask::DestroyPlayer{1}).error().kind, SessionErrorKind::SessionLost);
        leave(session);
    }
}

TEST(FollowingTheHost, ASilentHostEndsTheLinkAtTheSilenceLimit) {
    SessionTiming timing;
    // The host sends nothing after its welcome, so this limit alone ends the link.
    timing.silence_limit = 100ms;
    HandPlayedHost played(timing);
    auto session = played.welcome();
    ASSERT_TRUE(session);
    LocalPlayer me(*session, 7);
    expect_lost_once(*session, me);
    leave(session);
}

TEST(FollowingTheHost, ARequestTheHostDoesNotAnswerFailsAtTheReplyLimit) {
    HandPlayedHost played(with_short_wait(&SessionTiming::reply_limit));
    auto session = played.welcome();
    ASSERT_TRUE(session);
    // The link is still open, hence HostTooSlow and not SessionLost.
    EXPECT_EQ(request(*session, ask::CreatePlayer{"Me", {}}).error().kind, SessionErrorKind::HostTooSlow);
    leave(session);
}

TEST(FollowingTheHost, ClosingTheSessionSendsTheHostTheGoodbyeAndTellsTheGameNothing) {
    HandPlayedHost played;
    auto session = played.welcome();
    ASSERT_TRUE(session);
    LocalPlayer me(*session, 7);
    close(*session);
    const auto goodbye = played.host->next_frame();
    EXPECT_TRUE(goodbye && std::holds_alternative<frame::Goodbye>(*goodbye));
    // lost may be set only after close has returned, so the test polls, taking the lock afresh on
    // each try to let the session change its state in between.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard hold(session->state_lock);
        return session->state().lost;
    }));
    {
        // The inner block gives the lock back before leave runs.
        std::lock_guard hold(session->state_lock);
        EXPECT_EQ(session->state().receive_queue.size(), 1u);  // queued, but no signal set
    }
    leave(session);
}

}  // namespace
}  // namespace zelk::net::dp_session
