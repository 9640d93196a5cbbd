// Owners built as the game builds them (on a thread of their own, with its large stack), for one
// test, and freed when the test is done with them. The game keeps its owners until the process
// ends, as detached workers may still hold them; a test that starts no worker on them frees them,
// so that the leak checker reports only real leaks.
#pragma once

#include <memory>

#include "owners/owners.hpp"

namespace zelk::test {

inline std::unique_ptr<Owners> built_owners() {
    return std::unique_ptr<Owners>(&build_owners());
}

}  // namespace zelk::test
