// STAND-IN until the owners and the start-up steps land: owners with nothing in them, built on a
// thread of their own, and start-up steps that return at once.
#pragma once

#include <memory>

namespace zelk {

struct Owners {};

std::unique_ptr<Owners> build_owners();

namespace standalone {
void run_start_up(Owners& owners);
}  // namespace standalone

}  // namespace zelk
