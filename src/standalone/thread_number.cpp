/*
 * Gives each thread a number on demand; zero in the thread-local slot means none yet, so setting
 * zero makes the next request draw again.
 */
#include "standalone/thread_number.hpp"

#include <atomic>

namespace zelk::fatal {
namespace {
std::atomic<std::uint32_t> counter{1};
thread_local std::uint32_t number = 0;
}  // namespace

std::uint32_t next_thread_number() { return counter.fetch_add(1); }

std::uint32_t thread_number() {
    if (number == 0) number = next_thread_number();
    return number;
}

void set_thread_number(std::uint32_t n) { number = n; }

}  // namespace zelk::fatal
