// STAND-IN: see start_up.hpp.
#include "stand_ins/start_up.hpp"

#include <thread>

namespace zelk {

std::unique_ptr<Owners> build_owners() {
    std::unique_ptr<Owners> owners;
    std::thread builder([&] { owners = std::make_unique<Owners>(); });
    // The builder writes the local pointer by reference, so it must be finished before the pointer
    // is returned.
    builder.join();
    return owners;
}

void standalone::run_start_up(Owners&) {}

}  // namespace zelk
