// A stand-in for the Steam client library: it exports the flat functions the binding loads and,
// beside them, control functions through which a test decides how the client behaves and reads
// back what it was asked to do. Nothing here talks to a network.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "zelk/platform/ffi/steam_flat.hpp"
#include "zelk/test/steam_library.hpp"

using namespace zelk::steam::flat;

namespace {

// Owns the bytes a CallbackMsg points to, so it must outlive the reader's use of that message.
struct WaitingCallback {
    std::int32_t kind;
    std::vector<std::uint8_t> param;
};

// Serves both as a result ready for collection, by handle, and as the prepared answer to a kind of
// call, by its number.
struct CallResult {
    std::int32_t kind;
    std::vector<std::uint8_t> bytes;
    bool failed;
};

// A received message as the stand-in hands it out; the leading fields are the layout zelk reads.
struct Message {
    ReceivedMessage head;
    // The payload that head points into, owned here so that it lives until the message is
    // released.
    std::vector<std::uint8_t> bytes;
};
static_assert(std::is_standard_layout_v<ReceivedMessage>);

// Everything a reset returns to its starting value; the defaults below are what a test gets
// without calling any control function.
struct State {
    std::int32_t init_result = 0;
    std::string init_message;
    bool no_interfaces = false;
    // Counts the client's starts, and is 0 before the first one.
    Pipe pipe = 0;
    // Kept by pipe, so a reader still polling an older pipe does not take callbacks queued for a
    // newer one.
    std::map<Pipe, std::deque<WaitingCallback>> callbacks;
    std::map<CallHandle, CallResult> call_results;
    std::map<Connection, std::deque<std::vector<std::uint8_t>>> messages;
    Result send_result = result_ok;
    Result accept_result = result_ok;
    std::vector<std::string> journal;
    std::vector<SteamId> lobby_list;  // what GetLobbyByIndex gives by index
    std::map<std::pair<SteamId, std::string>, std::string> lobby_values;  // GetLobbyData's answers
    std::map<SteamId, std::int32_t> lobby_members;
    std::int32_t released = 0;
    std::int32_t most_asked = 0;
    std::int32_t most_given = 0;
    // The calls that answer later, by the stand-in's number for each (1 CreateLobby, 2 JoinLobby,
    // 3 RequestLobbyList): the handle each gives, and the answer it queues when one is set.
    std::map<std::int32_t, CallHandle> call_handles{{1, 1}, {2, 2}, {3, 3}};
    // A call without an entry here still returns its handle, but no completion is queued and it
    // stays unanswered.
    std::map<std::int32_t, CallResult> answers;
    SteamId lobby_owner = 0;
    ListenSocket listen_socket = 1;
    Connection connect_result = 1;
    // Each connection's states as GetConnectionInfo gives them in turn (the last one stays);
    // a connection without any lives (3).
    std::map<Connection, std::deque<std::int32_t>> connection_states;
    std::map<Connection, std::int32_t> info_asked;
    // A remote user: the connection's sends written to a socket, the socket's bytes its messages,
    // and the socket's end the connection's end (state 4, closed by the peer).
    std::map<Connection, int> bridges;
    // Set once the remote end is found closed; from then on the socket is no longer read and the
    // connection reports closed_by_peer.
    std::map<Connection, bool> bridge_ended;
};

// The result kind of each call's answer, by the call's number.
constexpr std::int32_t answer_kinds[] = {0, answer::lobby_created, answer::lobby_entered, answer::lobby_list};
constexpr std::int32_t closed_by_peer = 4;

// Guards state and handed_out. The exported functions take it, while note, answer_later and
// read_bridge expect their caller to hold it; it is not recursive, so they must not lock it again.
std::mutex lock;
// Never destroyed: the callback thread of a program using this library may still call in while
// the program's statics are being torn down at exit.
State& state = *new State;
// The callback each pipe's reader was handed and has not freed yet, taken off its queue when it
// is handed out. It lives apart from the state, so a reset while the reader still holds it
// neither frees the bytes it reads nor lets its late free take a callback queued after the reset.
auto& handed_out = *new std::map<Pipe, WaitingCallback>;
// Only the addresses matter: they give the interface getters distinct non-null pointers, and the
// flat functions ignore the one they are passed.
int interface_objects[4];

void note(std::string line) {
    state.journal.push_back(std::move(line));
}

// The quotes keep a null pointer apart from an empty text and from the text "null" in the journal.
std::string text_or_null(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}

// A call that answers later: its handle, and its answer queued as a call-completed callback.
CallHandle answer_later(std::int32_t which) {
    const CallHandle handle = state.call_handles[which];
    auto answer = state.answers.find(which);
    if (handle == 0 || answer == state.answers.end()) return handle;
    // The result is stored before its callback is queued, so whoever receives the callback can
    // collect it. The prepared answer stays in place and serves later calls too, and a repeated
    // handle replaces a result not yet collected.
    state.call_results[handle] = {answer_kinds[which], answer->second.bytes, answer->second.failed};
    // The record is the handle in bytes 0 to 7, the answer's kind in 8 to 11 and its size in 12 to
    // 15; a 24-byte answer puts 24 in the last field.
    std::vector<std::uint8_t> record(16, 0);
    const std::int32_t kind = answer_kinds[which];
    const auto size = static_cast<std::uint32_t>(answer->second.bytes.size());
    std::memcpy(record.data(), &handle, 8);
    std::memcpy(record.data() + 8, &kind, 4);
    std::memcpy(record.data() + 12, &size, 4);
    state.callbacks[state.pipe].push_back({703, std::move(record)});
    return handle;
}

// What the remote user has sent since the last look, as one message.
void read_bridge(Connection connection, std::deque<std::vector<std::uint8_t>>& waiting) {
    auto bridge = state.bridges.find(connection);
    if (bridge == state.bridges.end() || state.bridge_ended[connection]) return;
    std::vector<std::uint8_t> bytes(65536);
    // Must not block, because the lock is held. One read becomes one message whatever the sends
    // were: on a stream socket, 10 and then 20 bytes sent between two looks arrive as a single
    // message of 30.
    const ssize_t got = ::recv(bridge->second, bytes.data(), bytes.size(), MSG_DONTWAIT);
    if (got > 0) {
        bytes.resize(static_cast<std::size_t>(got));
        waiting.push_back(std::move(bytes));
    } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        // Reached at the end of the stream or on a real error. A read that would block or was
        // interrupted leaves the bridge open for the next look.
        state.bridge_ended[connection] = true;
    }
}

// An unset variable and an empty one both give the name followed by a bare equals sign.
std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return std::string(name) + "=" + (value ? value : "");
}

}  // namespace

extern "C" {

// ---- control ----

void zelk_standin_reset() {
    std::lock_guard guard(lock);
    Pipe pipe = state.pipe;
    // The released count restarts as well, so a message handed out before the reset and released
    // after it counts in the new state.
    state = State{};
    state.pipe = pipe;  // pipes are never reused, so a reset never feeds an older binding
}

// A result other than 0 makes the following starts fail with this message. The length is passed
// separately, so the message needs no terminator.
void zelk_standin_set_init(std::int32_t result, const char* message, std::int32_t size) {
    std::lock_guard guard(lock);
    state.init_result = result;
    state.init_message.assign(message, static_cast<std::size_t>(size));
}

void zelk_standin_set_no_interfaces(bool none) {
    std::lock_guard guard(lock);
    state.no_interfaces = none;
}

void zelk_standin_push_callback(std::int32_t kind, const std::uint8_t* param, std::int32_t size) {
    std::lock_guard guard(lock);
    // Goes to the current pipe, so push after the client has started: a callback queued on pipe 0
    // is not seen by a reader of pipe 1, which the first start creates.
    state.callbacks[state.pipe].push_back({kind, std::vector<std::uint8_t>(param, param + size)});
}

void zelk_standin_set_call_result(CallHandle call, std::int32_t kind, const std::uint8_t* bytes,
                                  std::int32_t size, bool failed) {
    std::lock_guard guard(lock);
    // Replaces any result stored for the same handle and queues no callback; a test that wants the
    // completion announced pushes that itself.
    state.call_results[call] = {kind, std::vector<std::uint8_t>(bytes, bytes + size), failed};
}

void zelk_standin_push_message(Connection connection, const std::uint8_t* bytes, std::int32_t size) {
    std::lock_guard guard(lock);
    state.messages[connection].emplace_back(bytes, bytes + size);
}

void zelk_standin_set_lobby_list(const SteamId* lobbies, std::int32_t count) {
    std::lock_guard guard(lock);
    state.lobby_list.assign(lobbies, lobbies + count);
}

void zelk_standin_set_lobby_value(std::uint64_t lobby, const char* key, const char* value) {
    std::lock_guard guard(lock);
    state.lobby_values[{lobby, key}] = value;
}

void zelk_standin_set_lobby_members(std::uint64_t lobby, std::int32_t members) {
    std::lock_guard guard(lock);
    state.lobby_members[lobby] = members;
}

void zelk_standin_set_send_result(std::int32_t result) {
    std::lock_guard guard(lock);
    state.send_result = result;
}

void zelk_standin_set_accept_result(std::int32_t result) {
    std::lock_guard guard(lock);
    state.accept_result = result;
}

void zelk_standin_set_call_handle(std::int32_t which, CallHandle handle) {
    std::lock_guard guard(lock);
    state.call_handles[which] = handle;
}

void zelk_standin_set_answer(std::int32_t which, const std::uint8_t* bytes, std::int32_t size, bool failed) {
    std::lock_guard guard(lock);
    // Keeps the index within answer_kinds, whose entry 0 is only a filler because calls are
    // numbered from 1.
    if (which < 1 || which > 3) return;
    state.answers[which] = {answer_kinds[which], std::vector<std::uint8_t>(bytes, bytes + size), failed};
}

void zelk_standin_set_lobby_owner(SteamId owner) {
    std::lock_guard guard(lock);
    state.lobby_owner = owner;
}

void zelk_standin_set_listen_socket(ListenSocket socket) {
    std::lock_guard guard(lock);
    state.listen_socket = socket;
}

void zelk_standin_set_connect_result(Connection connection) {
    std::lock_guard guard(lock);
    state.connect_result = connection;
}

void zelk_standin_set_connection_states(Connection connection, const std::int32_t* states, std::int32_t count) {
    std::lock_guard guard(lock);
    // Replaces the states still left from an earlier script. An empty list brings back the
    // default, connected.
    state.connection_states[connection].assign(states, states + count);
}

std::int32_t zelk_standin_info_asked(Connection connection) {
    std::lock_guard guard(lock);
    // A connection never asked about gives 0.
    return state.info_asked[connection];
}

// The socket stays the caller's: nothing here closes it. Bridging a connection again clears its
// ended mark, so a new socket can take over.
void zelk_standin_bridge(Connection connection, std::int32_t socket) {
    std::lock_guard guard(lock);
    state.bridges[connection] = socket;
    state.bridge_ended[connection] = false;
}

std::int32_t zelk_standin_journal(char* out, std::int32_t room) {
    std::lock_guard guard(lock);
    std::string text;
    for (const auto& line : state.journal) text += line + "\n";
    // Copies at most room bytes without a terminator but returns the full size, so a caller can
    // pass null to learn the size and then call again. With 50 bytes of journal and room for 20,
    // it copies 20 and returns 50.
    if (out) std::memcpy(out, text.data(), std::min(text.size(), static_cast<std::size_t>(room)));
    return static_cast<std::int32_t>(text.size());
}

std::int32_t zelk_standin_waiting_callbacks() {
    std::lock_guard guard(lock);
    // A callback handed out and not freed yet is still being handled.
    return static_cast<std::int32_t>(state.callbacks[state.pipe].size() + handed_out.count(state.pipe));
}

std::int32_t zelk_standin_waiting_messages(Connection connection) {
    std::lock_guard guard(lock);
    // Bytes still in a bridge's socket are not counted, since they become a message only when the
    // connection is next received from.
    return static_cast<std::int32_t>(state.messages[connection].size());
}

std::int32_t zelk_standin_released_messages() {
    std::lock_guard guard(lock);
    return state.released;
}

std::int32_t zelk_standin_most_asked() {
    std::lock_guard guard(lock);
    return state.most_asked;
}

std::int32_t zelk_standin_most_given() {
    std::lock_guard guard(lock);
    return state.most_given;
}

// ---- the client and its dispatch ----

std::int32_t SteamAPI_InitFlat(char* message) {
    std::lock_guard guard(lock);
    note("InitFlat " + env_text("SteamAppId") + " " + env_text("SteamGameId"));
    // A failed start returns before the pipe is advanced, so the previous pipe number stays
    // current.
    if (state.init_result != 0) {
        // Cut to init_message_size - 1 bytes, so the last byte of the caller's buffer is not
        // written.
        std::size_t length = std::min(state.init_message.size(), init_message_size - 1);
        std::memcpy(message, state.init_message.data(), length);
        return state.init_result;
    }
    ++state.pipe;  // each start of the client gets a pipe of its own
    return 0;
}

void SteamAPI_ManualDispatch_Init() {
    std::lock_guard guard(lock);
    note("ManualDispatch_Init");
}

Pipe SteamAPI_GetHSteamPipe() {
    std::lock_guard guard(lock);
    return state.pipe;
}

void SteamAPI_ManualDispatch_RunFrame(Pipe) {}

bool SteamAPI_ManualDispatch_GetNextCallback(Pipe pipe, CallbackMsg* msg) {
    std::lock_guard guard(lock);
    auto& waiting = state.callbacks[pipe];
    if (waiting.empty()) return false;
    // Moved out of the queue before the pop, so that the pointer put in msg stays valid after this
    // call returns. The bytes last until the callback is freed or the next one is handed out on
    // the same pipe.
    WaitingCallback& next = handed_out[pipe] = std::move(waiting.front());
    waiting.pop_front();
    *msg = {1, next.kind, next.param.empty() ? nullptr : next.param.data(),
            static_cast<std::int32_t>(next.param.size())};
    return true;
}

void SteamAPI_ManualDispatch_FreeLastCallback(Pipe pipe) {
    std::lock_guard guard(lock);
    // Does nothing when the pipe holds no callback, so an extra free is harmless to the queue.
    handed_out.erase(pipe);
}

bool SteamAPI_ManualDispatch_GetAPICallResult(Pipe, CallHandle call, void* out, std::int32_t size,
                                              std::int32_t kind, bool* failed) {
    std::lock_guard guard(lock);
    auto found = state.call_results.find(call);
    // An unknown handle, another kind or a buffer too small refuses the call. The stored result
    // stays, so a later call with the right kind and size can still collect it, and neither out
    // nor failed is written.
    if (found == state.call_results.end() || found->second.kind != kind ||
        found->second.bytes.size() > static_cast<std::size_t>(size)) {
        return false;
    }
    std::memcpy(out, found->second.bytes.data(), found->second.bytes.size());
    *failed = found->second.failed;
    // A result can be collected once; asking again for the same handle gives false until another
    // is stored.
    state.call_results.erase(found);
    return true;
}

// ---- interfaces ----

#define ZELK_STANDIN_INTERFACE(name, index)      \
    void* name() {                               \
        std::lock_guard guard(lock);             \
        if (state.no_interfaces) return nullptr; \
        return &interface_objects[index];        \
    }
// The flag is read on every call, so a test can take the interfaces away or give them back after
// the client has started.
ZELK_STANDIN_INTERFACE(SteamAPI_SteamMatchmaking_v009, 0)
ZELK_STANDIN_INTERFACE(SteamAPI_SteamFriends_v018, 1)
ZELK_STANDIN_INTERFACE(SteamAPI_SteamNetworkingSockets_SteamAPI_v012, 2)
ZELK_STANDIN_INTERFACE(SteamAPI_SteamNetworkingUtils_SteamAPI_v004, 3)
#undef ZELK_STANDIN_INTERFACE

void SteamAPI_ISteamNetworkingUtils_InitRelayNetworkAccess(void*) {
    std::lock_guard guard(lock);
    note("InitRelayNetworkAccess");
}

// ---- matchmaking and friends ----

CallHandle SteamAPI_ISteamMatchmaking_CreateLobby(void*, std::int32_t kind, std::int32_t most) {
    std::lock_guard guard(lock);
    note("CreateLobby " + std::to_string(kind) + " " + std::to_string(most));
    // The lobby's kind and member limit only reach the journal; the outcome comes from the
    // prepared answer for call 1.
    return answer_later(1);
}
CallHandle SteamAPI_ISteamMatchmaking_JoinLobby(void*, SteamId lobby) {
    std::lock_guard guard(lock);
    note("JoinLobby " + std::to_string(lobby));
    return answer_later(2);
}

void SteamAPI_ISteamMatchmaking_LeaveLobby(void*, SteamId lobby) {
    std::lock_guard guard(lock);
    note("LeaveLobby " + std::to_string(lobby));
}

CallHandle SteamAPI_ISteamMatchmaking_RequestLobbyList(void*) {
    std::lock_guard guard(lock);
    note("RequestLobbyList");
    return answer_later(3);
}
// The filters neither change the lobby list nor leave a journal line: a test sees the list it set,
// whatever the filter.
void SteamAPI_ISteamMatchmaking_AddRequestLobbyListStringFilter(void*, const char*, const char*,
                                                                std::int32_t) {}
void SteamAPI_ISteamMatchmaking_AddRequestLobbyListDistanceFilter(void*, std::int32_t) {}
void SteamAPI_ISteamMatchmaking_AddRequestLobbyListResultCountFilter(void*, std::int32_t) {}
SteamId SteamAPI_ISteamMatchmaking_GetLobbyByIndex(void*, std::int32_t index) {
    std::lock_guard guard(lock);
    note("GetLobbyByIndex " + std::to_string(index));
    const auto at = static_cast<std::size_t>(index);
    // An index outside the list gives 0. The sign is tested first because a negative index turns
    // into a huge one in the cast.
    return index >= 0 && at < state.lobby_list.size() ? state.lobby_list[at] : 0;
}
const char* SteamAPI_ISteamMatchmaking_GetLobbyData(void*, SteamId lobby, const char* key) {
    std::lock_guard guard(lock);
    const auto value = state.lobby_values.find({lobby, key ? key : ""});
    // A missing value gives an empty text, not null. A found one points into lobby_values, so it
    // must be read before that value is set again or the state is reset.
    return value == state.lobby_values.end() ? "" : value->second.c_str();
}
bool SteamAPI_ISteamMatchmaking_SetLobbyData(void*, SteamId lobby, const char* key, const char* value) {
    std::lock_guard guard(lock);
    // Only journalled: GetLobbyData does not see it, since its answers come from
    // zelk_standin_set_lobby_value.
    note("SetLobbyData " + std::to_string(lobby) + " " + text_or_null(key) + " " + text_or_null(value));
    return true;
}
std::int32_t SteamAPI_ISteamMatchmaking_GetNumLobbyMembers(void*, SteamId lobby) {
    std::lock_guard guard(lock);
    const auto members = state.lobby_members.find(lobby);
    return members == state.lobby_members.end() ? 0 : members->second;
}
SteamId SteamAPI_ISteamMatchmaking_GetLobbyOwner(void*, SteamId) {
    std::lock_guard guard(lock);
    // One owner is given for every lobby, whichever is asked about.
    return state.lobby_owner;
}

bool SteamAPI_ISteamFriends_SetRichPresence(void*, const char* key, const char* value) {
    std::lock_guard guard(lock);
    note("SetRichPresence " + text_or_null(key) + " " + text_or_null(value));
    return true;
}

void SteamAPI_ISteamFriends_ClearRichPresence(void*) {
    std::lock_guard guard(lock);
    note("ClearRichPresence");
}

std::int32_t SteamAPI_ISteamFriends_GetFriendCount(void*, std::int32_t) {
    return 0;
}
SteamId SteamAPI_ISteamFriends_GetFriendByIndex(void*, std::int32_t, std::int32_t) {
    return 0;
}
bool SteamAPI_ISteamFriends_GetFriendGamePlayed(void*, SteamId, FriendGameInfo*) {
    return false;
}

// ---- networking sockets ----

ListenSocket SteamAPI_ISteamNetworkingSockets_CreateListenSocketP2P(void*, std::int32_t port, std::int32_t count,
                                                                    const ConfigValue* options) {
    std::lock_guard guard(lock);
    // Records whether options were passed, not what they contain.
    note("CreateListenSocketP2P " + std::to_string(port) + " " + std::to_string(count) + (options ? " options" : ""));
    return state.listen_socket;
}

bool SteamAPI_ISteamNetworkingSockets_CloseListenSocket(void*, ListenSocket socket) {
    std::lock_guard guard(lock);
    note("CloseListenSocket " + std::to_string(socket));
    return true;
}

Connection SteamAPI_ISteamNetworkingSockets_ConnectP2P(void*, const PeerIdentity* peer, std::int32_t port,
                                                       std::int32_t count, const ConfigValue* options) {
    std::lock_guard guard(lock);
    SteamId user = 0;
    // Reads the id back from the front of the identity, where SetSteamID64 below puts it.
    std::memcpy(&user, peer->bytes, sizeof user);
    note("ConnectP2P " + std::to_string(user) + " " + std::to_string(port) + " " + std::to_string(count) +
         (options ? " options" : ""));
    return state.connect_result;
}

Result SteamAPI_ISteamNetworkingSockets_AcceptConnection(void*, Connection connection) {
    std::lock_guard guard(lock);
    note("AcceptConnection " + std::to_string(connection));
    return state.accept_result;
}

bool SteamAPI_ISteamNetworkingSockets_CloseConnection(void*, Connection connection, std::int32_t reason,
                                                      const char* debug, bool linger) {
    // Only journalled: waiting messages, scripted states and a bridged socket are left as they
    // were.
    std::lock_guard guard(lock);
    note("CloseConnection " + std::to_string(connection) + " " + std::to_string(reason) + " " +
         text_or_null(debug) + (linger ? " linger" : " no-linger"));
    return true;
}

Result SteamAPI_ISteamNetworkingSockets_SendMessageToConnection(void*, Connection connection,
                                                                const void* data, std::uint32_t size,
                                                                std::int32_t flags,
                                                                std::int64_t* message_number) {
    std::lock_guard guard(lock);
    // The payload goes into the journal by its size, so zero bytes and line breaks in it are kept
    // as they are.
    note("SendMessageToConnection " + std::to_string(connection) + " \"" +
         std::string(static_cast<const char*>(data), size) + "\" flags " + std::to_string(flags) +
         (message_number ? " numbered" : ""));
    auto bridge = state.bridges.find(connection);
    // With a send result other than result_ok nothing reaches the remote user, though the attempt
    // is still in the journal.
    if (bridge != state.bridges.end() && state.send_result == result_ok) {
        const auto* bytes = static_cast<const char*>(data);
        std::uint32_t sent = 0;
        // A socket may take only part of the data, so the rest is sent in further rounds: of 100
        // bytes, a first round of 60 leaves 40 for the next. An interrupted send is tried again
        // and any other failure ends the loop.
        while (sent < size) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error return, where SIGPIPE
            // would by default end the test program.
            const ssize_t put = ::send(bridge->second, bytes + sent, size - sent, MSG_NOSIGNAL);
            if (put <= 0 && errno == EINTR) continue;
            if (put <= 0) break;
            sent += static_cast<std::uint32_t>(put);
        }
    }
    return state.send_result;
}

std::int32_t SteamAPI_ISteamNetworkingSockets_ReceiveMessagesOnConnection(void*, Connection connection,
                                                                          ReceivedMessage** out,
                                                                          std::int32_t most) {
    std::lock_guard guard(lock);
    state.most_asked = std::max(state.most_asked, most);
    auto& waiting = state.messages[connection];
    // Appends to waiting before the loop below, so fresh bytes from the bridge can go out in this
    // same call, after messages already queued.
    read_bridge(connection, waiting);
    std::int32_t given = 0;
    // With 3 messages waiting and most 2, two are given and the third stays for the next call.
    while (given < most && !waiting.empty()) {
        // Ownership passes to the caller, who gives it back through
        // SteamAPI_SteamNetworkingMessage_t_Release.
        auto* message = new Message{{}, std::move(waiting.front())};
        waiting.pop_front();
        // Filled in after the bytes have moved into the message, so that the data pointer refers
        // to their final place.
        message->head = {message->bytes.data(), static_cast<std::int32_t>(message->bytes.size()), connection};
        out[given++] = &message->head;
    }
    state.most_given = std::max(state.most_given, given);
    return given;
}

bool SteamAPI_ISteamNetworkingSockets_GetConnectionInfo(void*, Connection connection, ConnectionInfo* out) {
    std::lock_guard guard(lock);
    ++state.info_asked[connection];
    std::int32_t now = state_connected;
    auto& states = state.connection_states[connection];
    if (!states.empty()) {
        now = states.front();
        // Each call uses up one state except the last: a script of 1, 3 answers 1, then 3 on every
        // later call.
        if (states.size() > 1) states.pop_front();
    }
    // The end of a bridge overrides the script. It is noticed when messages are received, not
    // here, so the state changes only after a receive has found the socket closed.
    if (state.bridge_ended[connection]) now = closed_by_peer;
    // Only the state field is written; the rest of the caller's record keeps its contents.
    std::memcpy(reinterpret_cast<std::uint8_t*>(out) + connection_info_state_at, &now, sizeof now);
    return true;
}

void SteamAPI_SteamNetworkingMessage_t_Release(ReceivedMessage* message) {
    // head is the first member of a standard-layout Message, so the two share one address.
    delete reinterpret_cast<Message*>(message);
    // The lock is needed only for the count; the message itself belonged to the caller alone.
    std::lock_guard guard(lock);
    ++state.released;
}

void SteamAPI_SteamNetworkingIdentity_SetSteamID64(PeerIdentity* identity, SteamId id) {
    // Cleared first, so the bytes after the id do not carry over from an earlier use of the
    // identity.
    std::memset(identity->bytes, 0, sizeof identity->bytes);
    std::memcpy(identity->bytes, &id, sizeof id);
}

}  // extern "C"

// Every flat function is exported with the type the binding calls it with.
#define ZELK_STANDIN_SAME_TYPE(name, ret, params) \
    static_assert(std::is_same_v<decltype(&::name), zelk::steam::flat::name##_fn>, #name);
// Names exported as extern "C" carry no types, so a wrong signature would still load and then be
// called wrongly. This makes it a build error that names the function.
ZELK_STEAM_FLAT_FUNCTIONS(ZELK_STANDIN_SAME_TYPE)
#undef ZELK_STANDIN_SAME_TYPE

// The same for the control functions the tests call.
#define ZELK_STANDIN_SAME_CONTROL(name, ret, params) \
    static_assert(std::is_same_v<decltype(&::name), zelk::test::name##_fn>, #name);
ZELK_STEAM_STANDIN_CONTROLS(ZELK_STANDIN_SAME_CONTROL)
#undef ZELK_STANDIN_SAME_CONTROL
