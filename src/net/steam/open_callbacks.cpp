/*
 * Both roles meet in open_session, which builds the description, picks the secret that fits the
 * role and lets open_on_connection do the opening on the store's layer.
 */
#include "net/steam/open_callbacks.hpp"

#include <array>
#include <vector>

#include "net/kept_passwords.hpp"
#include "net/steam/open_session.hpp"
#include "net/store.hpp"

namespace zelk::net::steam {

std::uint64_t open_session(NetStore& store, bool joining, std::span<const std::uint8_t> name, std::size_t length) {
    auto description = store::session_description_named(store, name, length);
    // A joiner proves the password typed for the session, a host locks it with the options' key.
    const std::vector<std::uint8_t> typed = joining ? join_password() : std::vector<std::uint8_t>{};
    const auto key = joining ? std::nullopt : host_password_key();
    // The pointer is copied out and the lock ends with this statement, so a slow opening does not
    // hold it.
    const std::shared_ptr<SessionLayer> layer = *store.session.lock();
    if (!layer) {
        return dp_session::SessionResult::failure(dp_session::SessionError{dp_session::SessionErrorKind::NoSessionYet})
            .word;
    }
    return open_on_connection(*layer, joining, std::move(description), typed, key).word;
}

// The whole 64-byte field is passed with its full size, not the length of the text in it.
std::uint64_t host_session(NetStore& store) {
    const std::array<std::uint8_t, 64> name = store.session_layer_name.read();
    return open_session(store, false, name, name.size());
}

std::uint64_t join_session(NetStore& store) { return open_session(store, true, {}, 0); }

}  // namespace zelk::net::steam
