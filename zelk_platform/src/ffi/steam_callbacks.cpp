// The callback thread: pumps the library's callbacks by manual dispatch and moves received
// messages into the open connections' queues.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "zelk/platform/ffi/steam.hpp"
#include "zelk/platform/ffi/steam_invitation.hpp"

namespace zelk::steam {
namespace {

constexpr std::int32_t most_messages = 32;
constexpr std::chrono::milliseconds busy_sleep{5};
constexpr std::chrono::milliseconds idle_sleep{25};

// Copies by memcpy because a field may sit at an unaligned offset. The bounds are not checked
// here, so a caller makes sure the record holds at + sizeof(T) bytes.
template <typename T>
T field(std::span<const std::uint8_t> record, std::size_t at) {
    T value;
    std::memcpy(&value, record.data() + at, sizeof value);
    return value;
}

void call_completed(SteamApi& api, std::span<const std::uint8_t> record) {
    if (record.size() < flat::callback::call_completed_size) return;
    auto call = field<flat::CallHandle>(record, 0);
    auto kind = field<std::int32_t>(record, 8);
    auto size = field<std::uint32_t>(record, 12);
    // The call below takes the size as a signed 32-bit count, so a larger one would turn negative.
    if (size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return;
    std::vector<std::uint8_t> result(size);
    bool failed = false;
    if (!api.flat.SteamAPI_ManualDispatch_GetAPICallResult(api.pipe, call, result.data(),
                                                           static_cast<std::int32_t>(size), kind, &failed)) {
        return;
    }
    // Taking removes the entry, so a completion runs at most once, on the pumping thread and with
    // the table's lock already released. A handle with no entry is ignored.
    if (auto completion = api.pending_calls.take(call)) (*completion)(result, failed);
}

void connection_changed(SteamApi& api, std::span<const std::uint8_t> record) {
    if (record.size() < flat::callback::connection_changed_size) return;
    ConnectionEvent event{field<flat::Connection>(record, 0),
                          field<std::int32_t>(record, flat::callback::connection_changed_state_at)};
    // Other states are dropped here; poll finds the end of an open connection by asking for its
    // state.
    if (event.state != flat::state_connecting && event.state != flat::state_connected) return;
    api.listeners.send(field<flat::ListenSocket>(record, flat::callback::connection_changed_socket_at),
                       event);
}

void join_requested(SteamApi& api, std::span<const std::uint8_t> record) {
    if (record.size() < flat::callback::join_requested_size) return;
    auto lobby = field<flat::SteamId>(record, 0);
    // The lobby goes two ways: kept in pending_lobby, and offered as a join request.
    api.pending_lobby.set(lobby);
    net::offer_invitation(net::steam_join_request(lobby));
}

void handle(SteamApi& api, const flat::CallbackMsg& message) {
    // Stays empty when the message has no data, which the handlers' size checks then refuse.
    std::span<const std::uint8_t> record;
    if (message.param && message.param_size > 0) {
        record = {message.param, static_cast<std::size_t>(message.param_size)};
    }
    switch (message.kind) {
        case flat::callback::call_completed:
            call_completed(api, record);
            break;
        case flat::callback::connection_changed:
            connection_changed(api, record);
            break;
        case flat::callback::join_requested:
            join_requested(api, record);
            break;
        default:
            break;
    }
}

// Moves the connection's waiting messages into its queue, in batches of at most 32.
void take_messages(SteamApi& api, PeerConnection& connection) {
    // With 70 messages waiting this receives 32, 32 and 6, then stops at the short batch. With 64
    // a third call returns 0. The caller holds connection.lock; the bytes are joined with no mark
    // between messages.
    for (;;) {
        flat::ReceivedMessage* messages[most_messages] = {};
        std::int32_t count = api.flat.SteamAPI_ISteamNetworkingSockets_ReceiveMessagesOnConnection(
            api.sockets, connection.handle, messages, most_messages);
        if (count <= 0) return;
        if (count > most_messages) count = most_messages;
        for (std::int32_t i = 0; i < count; ++i) {
            flat::ReceivedMessage* message = messages[i];
            if (!message) continue;
            if (message->data && message->size > 0) {
                auto* bytes = static_cast<const std::uint8_t*>(message->data);
                connection.received.insert(connection.received.end(), bytes, bytes + message->size);
            }
            // A message is released even when it had no data; its bytes were copied above.
            api.flat.SteamAPI_SteamNetworkingMessage_t_Release(message);
        }
        if (count < most_messages) return;
    }
}

bool still_lives(SteamApi& api, flat::Connection connection) {
    alignas(8) std::uint8_t info[flat::connection_info_size] = {};
    if (!api.flat.SteamAPI_ISteamNetworkingSockets_GetConnectionInfo(
            api.sockets, connection, reinterpret_cast<flat::ConnectionInfo*>(info))) {
        // A connection the library gives no information on counts as ended.
        return false;
    }
    return flat::state_lives(field<std::int32_t>(info, flat::connection_info_state_at));
}

// Receives what came on an open connection and wakes its readers; a connection that no longer
// lives has its last messages taken and is marked closed, so readers see its end after them.
void poll(SteamApi& api, PeerConnection& connection) {
    std::lock_guard guard(connection.lock);
    if (connection.state != PeerConnection::connected || connection.closed) return;
    const std::size_t before = connection.received.size();
    take_messages(api, connection);
    if (connection.received.size() != before) connection.arrived.notify_all();
    if (still_lives(api, connection.handle)) return;
    // Messages may have come between the first take and the state check; without this second take
    // they would be lost once closed is set.
    take_messages(api, connection);
    connection.closed = true;
    connection.arrived.notify_all();
}

// Sleeps on the monotonic clock to an end instant, going on after interruptions.
void sleep_for(std::chrono::milliseconds length) {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    // With tv_nsec at 990,000,000 a 25 ms sleep gives 1,015,000,000, which carries into one more
    // second and 15,000,000. The end is absolute, so a restart after a signal does not lengthen
    // the sleep.
    long long nanos = until.tv_nsec + std::chrono::nanoseconds(length).count();
    until.tv_sec += static_cast<time_t>(nanos / 1'000'000'000);
    until.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

std::chrono::milliseconds run_callbacks_once(SteamApi& api) {
    api.flat.SteamAPI_ManualDispatch_RunFrame(api.pipe);
    flat::CallbackMsg message{};
    while (api.flat.SteamAPI_ManualDispatch_GetNextCallback(api.pipe, &message)) {
        handle(api, message);
        // Freed only after handling, since the record lies in the callback's memory.
        api.flat.SteamAPI_ManualDispatch_FreeLastCallback(api.pipe);
    }
    // These shared pointers keep the connections alive while they are polled, even if their owners
    // let go meanwhile.
    auto open = api.connections.live();
    for (const auto& connection : open) poll(api, *connection);
    // An open connection or a pending call shortens the pause from 25 ms to 5 ms.
    return !open.empty() || !api.pending_calls.empty() ? busy_sleep : idle_sleep;
}

void run_callbacks(SteamApi& api) {
    for (;;) sleep_for(run_callbacks_once(api));
}

}  // namespace zelk::steam
