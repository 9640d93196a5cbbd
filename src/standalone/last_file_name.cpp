/*
 * Guards one optional file name with a mutex and gives readers their own copy, so a later remember
 * cannot change it under them.
 */
#include "standalone/last_file_name.hpp"

#include <mutex>

namespace zelk::fatal::last_file {
namespace {
std::mutex lock;
std::optional<std::string> kept;
}  // namespace

void remember(std::optional<std::string_view> name) {
    std::lock_guard guard(lock);
    if (name) {
        kept.emplace(*name);
    } else {
        kept.reset();
    }
}

std::optional<std::string> name() {
    std::lock_guard guard(lock);
    return kept;
}

}  // namespace zelk::fatal::last_file
