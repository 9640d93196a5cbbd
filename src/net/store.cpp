/*
 * Builds and deletes the net store and derives values from its cells. Descriptions are copied in
 * or out whole, while a connection's host and port come from the launch overlay first and from the
 * player's own fields otherwise.
 */
#include "net/store.hpp"

#include <algorithm>

#include "net/store_handle.hpp"

namespace zelk::net {

// The deletion stands here because store_handle.hpp only declares NetStore, and delete needs the
// whole type.
void NetStoreRelease::operator()(NetStore* store) const { delete store; }

NetStoreHandle build_store() { return NetStoreHandle(new NetStore()); }

}  // namespace zelk::net

namespace zelk::net::store {

dp_session::SessionDesc session_description(NetStore& store) { return store.description.read(); }

dp_session::SessionDesc session_description_named(NetStore& store, std::span<const std::uint8_t> text,
                                                  std::size_t length) {
    // With length 8, the 5-byte text `ab`, NUL, `cd` is searched over its 5 bytes and gives the
    // name `ab`.
    const auto within = text.first(std::min(length, text.size()));
    const auto end = std::find(within.begin(), within.end(), std::uint8_t{0});
    dp_session::SessionDesc named = store.description.read();
    named.name.assign(within.begin(), end);
    return named;
}

void clear_session_description(NetStore& store) { store.description.write(dp_session::SessionDesc{}); }

std::uint32_t port_or_default(NetStore& store) {
    const std::uint32_t chosen = port(store);
    return chosen == 0 ? default_port : chosen;
}

std::array<std::uint8_t, 64> connection_host_address(NetStore& store) {
    if (const auto laid = store.launch_overlay.read()->host_address) return *laid;
    std::array<std::uint8_t, 64> host{};
    const auto kept = *host_address(store).read();
    std::copy_n(kept.all().begin(), host.size(), host.begin());
    return host;
}

std::uint32_t connection_port(NetStore& store) {
    if (const auto laid = store.launch_overlay.read()->port) return *laid;
    // A 0 is passed on as it is, unlike in port_or_default.
    return port(store);
}

}  // namespace zelk::net::store
