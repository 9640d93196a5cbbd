/*
 * Guards the chosen connection and the session slot with one mutex, held just long enough to copy
 * or exchange a value. Sessions are handed out as shared pointers, so a caller's session stays
 * alive after the slot is emptied.
 */
#include "net/dp_session/session_layer.hpp"

#include <utility>

#include "net/dp_session/close.hpp"

namespace zelk::net {

ChosenConnection SessionLayer::connection() {
    std::lock_guard hold(lock_);
    return connection_;
}

void SessionLayer::set_connection(ChosenConnection chosen) {
    std::lock_guard hold(lock_);
    connection_ = std::move(chosen);
}

std::shared_ptr<dp_session::DpSession> SessionLayer::session() {
    std::lock_guard hold(lock_);
    return slot_;
}

std::shared_ptr<dp_session::DpSession> SessionLayer::put_session(std::shared_ptr<dp_session::DpSession> session) {
    std::lock_guard hold(lock_);
    // The earlier session goes back to the caller and is not closed here.
    return std::exchange(slot_, std::move(session));
}

std::shared_ptr<dp_session::DpSession> SessionLayer::take_session() {
    std::lock_guard hold(lock_);
    // Of two threads closing at once, only one receives the session; the other gets null.
    return std::exchange(slot_, nullptr);
}

}  // namespace zelk::net

namespace zelk::net::dp_session {

void close_slot(SessionLayer& layer) {
    // Closed outside the layer's lock.
    if (const auto session = layer.take_session()) close(*session);
}

}  // namespace zelk::net::dp_session
