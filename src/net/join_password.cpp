/*
 * Holds one password in a slot built on first use and replaced whole by each set.
 */
#include "net/join_password.hpp"

#include <algorithm>

#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::net {

namespace {

GuardedSlot<std::vector<std::uint8_t>>& join_password_slot() {
    static GuardedSlot<std::vector<std::uint8_t>> slot;
    return slot;
}

}  // namespace

void set_join_password(std::span<const std::uint8_t> text, std::size_t length) {
    const auto within = text.first(std::min(length, text.size()));
    // The bytes a, b, 0, c with length 4 keep a and b; without a NUL, everything within the length
    // stays.
    join_password_slot().write(std::vector<std::uint8_t>(within.begin(), std::find(within.begin(), within.end(), std::uint8_t{0})));
}

std::vector<std::uint8_t> join_password() { return join_password_slot().read(); }

}  // namespace zelk::net
