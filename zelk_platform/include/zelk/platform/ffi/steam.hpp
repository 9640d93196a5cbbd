// The Steam binding: the client library is loaded at run time on first use, its callbacks are
// pumped by a thread of the binding's own, and the network code builds lobbies and peer links on
// the state kept here. When loading fails Steam is simply absent for the rest of the run.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/steam_flat.hpp"

namespace zelk::steam {

// What a listener hears of one of its connections: an incoming one to accept (state 1) or one
// now connected (state 3).
struct ConnectionEvent {
    flat::Connection connection = 0;
    std::int32_t state = 0;
    friend bool operator==(const ConnectionEvent&, const ConnectionEvent&) = default;
};

// The channel of one listener's connection events: the callback thread sends, the network code
// receives.
class ConnectionEvents {
  public:
    void send(ConnectionEvent event);
    // The next event, waiting at most `wait` for one.
    std::optional<ConnectionEvent> receive(std::chrono::milliseconds wait);

  private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<ConnectionEvent> events_;
};

// One peer connection, shared by the network code and the callback thread (which fills its
// queue of received bytes, and sets `closed` once the connection is gone and its last messages
// are in the queue). Readers wait on `arrived` with the lock.
struct PeerConnection {
    std::mutex lock;
    std::condition_variable arrived;
    flat::Connection handle = 0;
    std::int32_t state = 0;  // 1 = open on this side
    std::deque<std::uint8_t> received;
    bool closed = false;

    static constexpr std::int32_t connected = 1;
};

// The completion of an asynchronous call: the result record's bytes and the library's failed flag.
using Completion = std::function<void(std::span<const std::uint8_t> result, bool failed)>;

class PendingCalls {
  public:
    void add(flat::CallHandle call, Completion completion);
    // Makes the call and registers the completion under its handle with the lock held from the
    // one to the other, so that the callback thread cannot finish the call first. A call that
    // gives handle 0 was not made: the completion runs at once, with no answer. Gives the handle.
    flat::CallHandle start(const std::function<flat::CallHandle()>& call, Completion completion);
    std::optional<Completion> take(flat::CallHandle call);
    bool empty() const;

  private:
    mutable std::mutex lock_;
    std::unordered_map<flat::CallHandle, Completion> calls_;
};

class Listeners {
  public:
    // Registers a listen socket and gives the channel its connection events arrive on.
    std::shared_ptr<ConnectionEvents> add(flat::ListenSocket socket);
    // Makes a listen socket and registers it with the lock held across both, so that no event
    // of it comes before its channel is known. None when the socket was not made (handle 0).
    struct Opened {
        flat::ListenSocket socket = 0;
        std::shared_ptr<ConnectionEvents> events;
    };
    std::optional<Opened> open(const std::function<flat::ListenSocket()>& make);
    void remove(flat::ListenSocket socket);
    // Sends the event to the socket's channel; false when the socket has no entry.
    bool send(flat::ListenSocket socket, ConnectionEvent event);
    std::size_t count() const;

  private:
    mutable std::mutex lock_;
    std::unordered_map<flat::ListenSocket, std::shared_ptr<ConnectionEvents>> entries_;
    std::size_t count_ = 0;
};

// The open peer connections the callback thread polls; it holds them only weakly.
class Connections {
  public:
    void add(const std::shared_ptr<PeerConnection>& connection);
    // The connections still alive; those that are gone leave the list.
    std::vector<std::shared_ptr<PeerConnection>> live();

  private:
    std::mutex lock_;
    std::vector<std::weak_ptr<PeerConnection>> list_;
};

class PendingLobby {
  public:
    void set(flat::SteamId lobby);
    std::optional<flat::SteamId> get() const;
    std::optional<flat::SteamId> take();

  private:
    mutable std::mutex lock_;
    std::optional<flat::SteamId> lobby_;
};

// The lobbies of the last lobby list answer, when it came and whether a request waits for one.
struct LobbyList {
    std::vector<flat::SteamId> lobbies;
    std::optional<std::chrono::steady_clock::time_point> answered;
    bool pending = false;
};

class LobbyListState {
  public:
    // Runs the change under the lock (which may be held while Steam is asked).
    template <typename Change>
    void change(Change&& change) {
        std::lock_guard guard(lock_);
        change(list_);
    }
    LobbyList copy() const;

  private:
    mutable std::mutex lock_;
    LobbyList list_;
};

// The binding's state, built once and never freed.
struct SteamApi {
    flat::Functions flat;
    void* matchmaking = nullptr;
    void* friends = nullptr;
    void* sockets = nullptr;
    void* utils = nullptr;
    flat::Pipe pipe = 0;

    PendingCalls pending_calls;
    Listeners listeners;
    Connections connections;
    PendingLobby pending_lobby;
    LobbyListState lobby_list;
};

// The Steam binding, or null when Steam is not available. The first call loads the library;
// concurrent first calls wait for it; later calls return at once.
SteamApi* api();

// Loads the library, starts the client and the callback thread. Null when any of it fails, with
// the reason written once to the program log.
SteamApi* load();

// The lobby id that follows "+connect_lobby" among the arguments, when there is a valid one.
std::optional<flat::SteamId> launch_lobby(std::span<const std::string> arguments);

// Sets a rich presence key; no value removes it. NUL bytes are dropped from both.
void set_rich_presence(const SteamApi& api, std::string_view key, std::optional<std::string_view> value);

// The callback thread's loop: never returns.
[[noreturn]] void run_callbacks(SteamApi& api);
// One turn of it: runs the dispatch, handles the waiting callbacks and polls the open
// connections. Gives how long to sleep before the next turn.
std::chrono::milliseconds run_callbacks_once(SteamApi& api);

inline constexpr std::string_view not_connected = "not connected";

// Writes all bytes to a connected peer (reliable, unbatched sends); a peer not open on this side
// gives `not_connected`.
Status write(const SteamApi& api, PeerConnection& connection, std::span<const std::uint8_t> bytes);
// Takes up to out.size() received bytes; gives how many were taken.
std::size_t read(PeerConnection& connection, std::span<std::uint8_t> out);
// Closes with reason 1000 and "closed", lingering.
void close(const SteamApi& api, flat::Connection connection);
void close(const SteamApi& api, const PeerConnection& connection);

// A lobby the network code has joined or made.
struct Lobby {
    flat::SteamId id = 0;
    bool left = false;
};
void leave_lobby(const SteamApi& api, Lobby& lobby);

void stop_listening(SteamApi& api, flat::ListenSocket socket);
// Takes the next event of a listener (waiting at most `wait`); an incoming connection is accepted.
// None when no event came in time.
Result<std::optional<ConnectionEvent>> accept(const SteamApi& api, ConnectionEvents& listener,
                                              std::chrono::milliseconds wait);

}  // namespace zelk::steam
