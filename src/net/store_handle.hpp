// The owners' handle on the net store, which they build once and never free: the store itself is
// known only to the code that reads it (net/store.hpp).
#pragma once

#include <memory>

namespace zelk::net {

struct NetStore;

struct NetStoreRelease {
    void operator()(NetStore* store) const;
};
using NetStoreHandle = std::unique_ptr<NetStore, NetStoreRelease>;

// A store as it is built with the owners: tables absent, counts zero, every text empty.
NetStoreHandle build_store();

}  // namespace zelk::net
