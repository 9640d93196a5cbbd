// The two open callbacks that the hosting and joining steps run: each opens a session on the
// store's session layer with the store's description, named by the session-layer name for
// hosting and unnamed for joining. Each gives the one 64-bit result word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelk::net {
struct NetStore;
}

namespace zelk::net::steam {

std::uint64_t host_session(NetStore& store);
std::uint64_t join_session(NetStore& store);
// No session layer in the store gives "no connection or session yet".
std::uint64_t open_session(NetStore& store, bool joining, std::span<const std::uint8_t> name, std::size_t length);

}  // namespace zelk::net::steam
