/*
 * Pushes raw callback records and peer messages into a Steam test library and checks what the
 * binding's callback thread makes of them: completions run, listener events, a pending lobby with
 * its invitation, and bytes received from peers. The helpers lay out the records byte by byte and
 * can cut them short. The thread runs beside the test, so a test pushes its records, waits for
 * them to be taken with drain() and then polls for the effect. The last two tests call read and
 * run_callbacks_once on their own thread instead.
 */
#include <atomic>
#include <cstring>

#include "steam_fixture.hpp"
#include "zelk/platform/ffi/steam_invitation.hpp"

namespace zelk::test {
namespace {

namespace callback = steam::flat::callback;

class CallbackTest : public SteamTest {
  protected:
    // Members are initialised in the order they are declared, so use() picks the library before
    // started() runs. The two lines must keep this order.
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    steam::SteamApi& api = started();

    // Waits until the callback thread has taken every waiting callback.
    void drain() const {
        // An empty queue means the records were taken, not that the last one has been handled, so
        // tests still poll for its effect. A failed ASSERT leaves only this function, and the test
        // body goes on.
        ASSERT_TRUE(eventually([&] { return lib.zelk_standin_waiting_callbacks() == 0; }));
    }
};

// The type of the value decides how many bytes are written, in the machine's own byte order. The
// caller must see that they fit, as nothing here checks the record's size.
template <typename T>
void put(std::vector<std::uint8_t>& record, std::size_t at, T value) {
    std::memcpy(record.data() + at, &value, sizeof value);
}

std::vector<std::uint8_t> call_completed(std::uint64_t call, std::int32_t kind, std::uint32_t size,
                                         std::size_t length = callback::call_completed_size) {
    std::vector<std::uint8_t> record(callback::call_completed_size);
    put(record, 0, call);
    put(record, 8, kind);
    put(record, 12, size);
    // Cut last, so the writes above land inside a full-size record even when the test wants a
    // short one. A length of 15 loses the last byte of the size field at 12 to 15.
    record.resize(length);
    return record;
}

std::vector<std::uint8_t> connection_changed(std::uint32_t connection, std::uint32_t socket,
                                             std::int32_t state,
                                             std::size_t length = callback::connection_changed_size) {
    std::vector<std::uint8_t> record(callback::connection_changed_size);
    put(record, 0, connection);
    put(record, callback::connection_changed_socket_at, socket);
    put(record, callback::connection_changed_state_at, state);
    // As above, the fields go in at full size and the cut comes after them.
    record.resize(length);
    return record;
}

TEST_F(CallbackTest, AFinishedCallRunsItsCompletionOnce) {
    std::vector<std::uint8_t> seen;
    std::atomic<int> runs{0};
    bool seen_failed = false;
    api.pending_calls.add(77, [&](std::span<const std::uint8_t> result, bool failed) {
        seen.assign(result.begin(), result.end());
        seen_failed = failed;
        // Counted last: once the test sees runs at 1 through the atomic, the plain variables
        // written before it on the callback thread can be read.
        ++runs;
    });
    const std::uint8_t result[] = {1, 2, 3};
    // The result has to be in place before the record is pushed, since the thread may fetch it at
    // once. The final true is the failed flag that the completion is to receive.
    lib.zelk_standin_set_call_result(77, 510, result, 3, true);
    lib.push_callback(callback::call_completed, call_completed(77, 510, 3));
    lib.push_callback(callback::call_completed, call_completed(77, 510, 3));  // a repeat finds no completion
    drain();
    ASSERT_TRUE(eventually([&] { return runs == 1; }));
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(seen_failed);
    EXPECT_TRUE(api.pending_calls.empty());
    EXPECT_EQ(runs, 1);
}

TEST_F(CallbackTest, ShortOrUnfetchableCallRecordsAreSkipped) {
    std::atomic<int> short_runs{0}, unfetched_runs{0}, good_runs{0};
    api.pending_calls.add(78, [&](auto, bool) { ++short_runs; });
    api.pending_calls.add(79, [&](auto, bool) { ++unfetched_runs; });
    api.pending_calls.add(80, [&](auto, bool) { ++good_runs; });
    const std::uint8_t result[] = {9};
    // Call 78 does have a result, so only its record of 15 bytes, one short of 16, keeps its
    // completion from running.
    lib.zelk_standin_set_call_result(78, 510, result, 1, false);
    lib.zelk_standin_set_call_result(80, 510, result, 1, false);
    lib.push_callback(callback::call_completed, call_completed(78, 510, 1, 15));
    lib.push_callback(callback::call_completed, call_completed(79, 510, 1));  // the library has no result
    lib.push_callback(callback::call_completed, call_completed(81, 510, 1));  // no completion waits
    lib.push_callback(callback::call_completed, {});                          // an empty parameter
    // The good record goes in last. Once its completion has run, the thread has got past the bad
    // ones, and the zero counts below mean something.
    lib.push_callback(callback::call_completed, call_completed(80, 510, 1));
    drain();
    ASSERT_TRUE(eventually([&] { return good_runs == 1; }));
    EXPECT_EQ(short_runs, 0);
    EXPECT_EQ(unfetched_runs, 0);
    EXPECT_FALSE(api.pending_calls.empty());  // 78 and 79 still wait
}

TEST_F(CallbackTest, ListenersHearOnlyConnectingAndConnected) {
    auto events = api.listeners.add(5);
    lib.push_callback(callback::connection_changed, connection_changed(11, 5, 1));
    lib.push_callback(callback::connection_changed, connection_changed(12, 5, 2));
    // Socket and state would both pass here, so the length alone keeps it out.
    lib.push_callback(callback::connection_changed, connection_changed(16, 5, 1, 183));  // too short
    lib.push_callback(callback::connection_changed, connection_changed(15, 6, 1));       // no such listener
    lib.push_callback(callback::connection_changed, connection_changed(13, 5, 3));
    lib.push_callback(callback::connection_changed, connection_changed(14, 5, 4));
    lib.push_callback(4242, connection_changed(17, 5, 1));  // a kind the binding ignores
    drain();
    using std::chrono::milliseconds;
    // Events come in the order pushed: of states 1 to 4 only 1 and 3 get through. The long wait
    // allows for a record that was taken but is still being handled.
    EXPECT_EQ(events->receive(milliseconds(2000)), (steam::ConnectionEvent{11, 1}));
    EXPECT_EQ(events->receive(milliseconds(2000)), (steam::ConnectionEvent{13, 3}));
    // A short wait is enough to show that none of the other records became an event.
    EXPECT_EQ(events->receive(milliseconds(50)), std::nullopt);
}

TEST_F(CallbackTest, AJoinRequestSetsThePendingLobbyAndTheInvitation) {
    (void)net::take_invitation();
    const std::uint64_t lobby = 109775241234567890ull;
    // The lobby fills the first 8 bytes. The first push below holds only 7 of them and must set
    // nothing.
    std::vector<std::uint8_t> record(16);
    put(record, 0, lobby);
    lib.push_callback(callback::join_requested,
                      std::vector<std::uint8_t>(record.begin(), record.begin() + 7));
    lib.push_callback(callback::join_requested, record);
    drain();
    ASSERT_TRUE(eventually([&] { return api.pending_lobby.get().has_value(); }));
    EXPECT_EQ(api.pending_lobby.get(), lobby);

    auto request = net::take_invitation();
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->flag);
    std::uint8_t expected[32] = {};
    std::memcpy(expected, &lobby, 8);  // little-endian on this machine
    std::memcpy(expected + 8, "STEAMLBY", 8);
    // The 15 letters fill bytes 16 to 30. Byte 31 stays zero from the initialiser and is compared
    // too.
    std::memcpy(expected + 16, "ZELK-STEAM-PROV", 15);
    EXPECT_EQ(std::memcmp(request->address.data(), expected, 32), 0);
    EXPECT_EQ(net::take_invitation(), std::nullopt) << "taking empties the slot";
}

TEST_F(CallbackTest, MessagesAreReadAtMostThirtyTwoATurnInOrder) {
    auto peer = std::make_shared<steam::PeerConnection>();
    peer->handle = 21;
    peer->state = steam::PeerConnection::connected;
    auto idle = std::make_shared<steam::PeerConnection>();
    idle->handle = 22;  // not connected: never read
    std::string sent;
    for (int i = 0; i < 40; ++i) {
        // The texts run from m100 to m139, four characters each, so a message lost or out of order
        // changes the joined string.
        std::string message = "m" + std::to_string(100 + i);
        sent += message;
        lib.push_message(21, message);
    }
    lib.push_message(22, "waits");
    // Added only after all messages are queued, so the first turn finds 40 waiting and has to stop
    // at 32, leaving 8 for a later one.
    api.connections.add(peer);
    api.connections.add(idle);

    ASSERT_TRUE(eventually([&] { return lib.zelk_standin_released_messages() == 40; }));
    // Eight bytes more than expected, so a message read twice would show in the length.
    std::string got(sent.size() + 8, '\0');
    std::size_t taken = steam::read(*peer, {reinterpret_cast<std::uint8_t*>(got.data()), got.size()});
    got.resize(taken);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(lib.zelk_standin_most_asked(), 32);
    EXPECT_EQ(lib.zelk_standin_most_given(), 32);
    EXPECT_EQ(lib.zelk_standin_waiting_messages(22), 1);
}

TEST_F(CallbackTest, ReadTakesFromTheFrontOfTheQueue) {
    steam::PeerConnection peer;
    peer.received = {'a', 'b', 'c', 'd', 'e'};
    std::uint8_t out[3];
    EXPECT_EQ(steam::read(peer, out), 3u);
    EXPECT_EQ(std::string(out, out + 3), "abc");
    // Fewer bytes wait than out can hold: the count says 2, and the third byte of out is not part
    // of the answer.
    EXPECT_EQ(steam::read(peer, out), 2u);
    EXPECT_EQ(std::string(out, out + 2), "de");
    EXPECT_EQ(steam::read(peer, out), 0u);
}

TEST_F(CallbackTest, TheThreadWakesSoonerWhileAnythingIsActive) {
    using std::chrono::milliseconds;
    // The returned time is the wait before the next turn: 25 ms with nothing active, 5 ms while a
    // call is pending or a connection is listed.
    EXPECT_EQ(steam::run_callbacks_once(api), milliseconds(25));
    api.pending_calls.add(90, [](auto, bool) {});
    EXPECT_EQ(steam::run_callbacks_once(api), milliseconds(5));
    (void)api.pending_calls.take(90);
    {
        // The test's only shared_ptr ends with this block. The list must not keep the connection
        // alive itself, or the wait would never return to 25 ms.
        auto peer = std::make_shared<steam::PeerConnection>();
        api.connections.add(peer);
        EXPECT_EQ(steam::run_callbacks_once(api), milliseconds(5));
    }
    // A connection that is gone leaves the list (once the callback thread lets go of it too).
    EXPECT_TRUE(eventually([&] { return steam::run_callbacks_once(api) == milliseconds(25); }));
}

}  // namespace
}  // namespace zelk::test
