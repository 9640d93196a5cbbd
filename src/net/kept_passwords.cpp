#include "net/kept_passwords.hpp"

#include <algorithm>

#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::net {

namespace {

using PasswordSlot = GuardedSlot<std::vector<std::uint8_t>>;

PasswordSlot& host_slot() {
    static PasswordSlot slot;
    return slot;
}

PasswordSlot& join_slot() {
    static PasswordSlot slot;
    return slot;
}

void keep_text(PasswordSlot& slot, std::span<const std::uint8_t> text, std::size_t length) {
    const auto within = text.first(std::min(length, text.size()));
    slot.write(std::vector<std::uint8_t>(within.begin(), std::find(within.begin(), within.end(), std::uint8_t{0})));
}

}  // namespace

void set_host_password(std::span<const std::uint8_t> text, std::size_t length) { keep_text(host_slot(), text, length); }
void set_join_password(std::span<const std::uint8_t> text, std::size_t length) { keep_text(join_slot(), text, length); }
std::vector<std::uint8_t> host_password() { return host_slot().read(); }
std::vector<std::uint8_t> join_password() { return join_slot().read(); }

}  // namespace zelk::net
