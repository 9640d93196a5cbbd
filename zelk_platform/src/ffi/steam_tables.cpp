// The tables the network code and the callback thread share, each behind its own mutex.
#include <algorithm>

#include "zelk/platform/ffi/steam.hpp"

namespace zelk::steam {

void ConnectionEvents::send(ConnectionEvent event) {
    {
        std::lock_guard guard(lock_);
        events_.push_back(event);
    }
    // Notified after the lock is released, so the woken receiver need not wait for it.
    arrived_.notify_one();
}

std::optional<ConnectionEvent> ConnectionEvents::receive(std::chrono::milliseconds wait) {
    std::unique_lock guard(lock_);
    // The predicate sees events queued before the wait began and ignores spurious wakeups.
    if (!arrived_.wait_for(guard, wait, [&] { return !events_.empty(); })) return std::nullopt;
    ConnectionEvent event = events_.front();
    events_.pop_front();
    return event;
}

void PendingCalls::add(flat::CallHandle call, Completion completion) {
    std::lock_guard guard(lock_);
    calls_.insert_or_assign(call, std::move(completion));
}

flat::CallHandle PendingCalls::start(const std::function<flat::CallHandle()>& call, Completion completion) {
    std::unique_lock guard(lock_);
    // The call is made under the lock, so a result that comes in at once waits in take until its
    // completion is stored. The function given must not use this table, whose mutex would
    // deadlock.
    const flat::CallHandle handle = call();
    if (handle != 0) {
        calls_.insert_or_assign(handle, std::move(completion));
        return handle;
    }
    // No handle means no result will arrive, so the completion is told of the failure here. The
    // lock is dropped first, which lets it start another call.
    guard.unlock();
    completion({}, true);
    return 0;
}

std::optional<Completion> PendingCalls::take(flat::CallHandle call) {
    std::lock_guard guard(lock_);
    auto found = calls_.find(call);
    if (found == calls_.end()) return std::nullopt;
    // Moved out and erased, so a second take of the same handle finds nothing.
    Completion completion = std::move(found->second);
    calls_.erase(found);
    return completion;
}

bool PendingCalls::empty() const {
    std::lock_guard guard(lock_);
    return calls_.empty();
}

std::shared_ptr<ConnectionEvents> Listeners::add(flat::ListenSocket socket) {
    auto channel = std::make_shared<ConnectionEvents>();
    std::lock_guard guard(lock_);
    entries_.insert_or_assign(socket, channel);
    count_ = entries_.size();
    return channel;
}

std::optional<Listeners::Opened> Listeners::open(const std::function<flat::ListenSocket()>& make) {
    std::lock_guard guard(lock_);
    // As in PendingCalls::start, the socket is made under the lock: an event for it cannot be
    // looked up before its channel is listed.
    const flat::ListenSocket socket = make();
    if (socket == 0) return std::nullopt;
    auto channel = std::make_shared<ConnectionEvents>();
    entries_.insert_or_assign(socket, channel);
    count_ = entries_.size();
    return Opened{socket, std::move(channel)};
}

void Listeners::remove(flat::ListenSocket socket) {
    std::lock_guard guard(lock_);
    entries_.erase(socket);
    count_ = entries_.size();
}

bool Listeners::send(flat::ListenSocket socket, ConnectionEvent event) {
    std::lock_guard guard(lock_);
    auto found = entries_.find(socket);
    if (found == entries_.end()) return false;
    // Takes the channel's lock while holding this one; code that locks both must keep that order.
    found->second->send(event);
    return true;
}

std::size_t Listeners::count() const {
    std::lock_guard guard(lock_);
    return count_;
}

void Connections::add(const std::shared_ptr<PeerConnection>& connection) {
    std::lock_guard guard(lock_);
    list_.push_back(connection);
}

std::vector<std::shared_ptr<PeerConnection>> Connections::live() {
    std::lock_guard guard(lock_);
    std::vector<std::shared_ptr<PeerConnection>> alive;
    // Only weak pointers are kept, so listing a connection does not prolong its life. Expired ones
    // are dropped on the way, and the rest are returned as owners that outlast the lock.
    std::erase_if(list_, [&](const std::weak_ptr<PeerConnection>& weak) {
        auto strong = weak.lock();
        if (!strong) return true;
        alive.push_back(std::move(strong));
        return false;
    });
    return alive;
}

void PendingLobby::set(flat::SteamId lobby) {
    std::lock_guard guard(lock_);
    lobby_ = lobby;
}

std::optional<flat::SteamId> PendingLobby::get() const {
    std::lock_guard guard(lock_);
    return lobby_;
}

// Unlike get, this empties the slot, so a lobby is handed out once.
std::optional<flat::SteamId> PendingLobby::take() {
    std::lock_guard guard(lock_);
    return std::exchange(lobby_, std::nullopt);
}

LobbyList LobbyListState::copy() const {
    std::lock_guard guard(lock_);
    return list_;
}

}  // namespace zelk::steam
