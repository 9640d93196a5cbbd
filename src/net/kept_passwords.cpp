/*
 * Cuts a typed password at its first NUL and stores it in one of two process-wide slots. The host
 * text is turned into a key record on the way, while the join text is copied as bytes. Each set
 * replaces the earlier value.
 */
#include "net/kept_passwords.hpp"

#include <algorithm>

#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::net {

namespace {

GuardedSlot<std::optional<password::KeyRecord>>& host_key_slot() {
    static GuardedSlot<std::optional<password::KeyRecord>> slot;
    return slot;
}

GuardedSlot<std::vector<std::uint8_t>>& join_slot() {
    static GuardedSlot<std::vector<std::uint8_t>> slot;
    return slot;
}

// Returns a view into the caller's bytes, so both setters copy or stretch it before they return.
// The length is bounded first because first() must not reach past the span.
std::span<const std::uint8_t> text_before_nul(std::span<const std::uint8_t> text, std::size_t length) {
    const auto within = text.first(std::min(length, text.size()));
    return within.first(static_cast<std::size_t>(std::find(within.begin(), within.end(), std::uint8_t{0}) - within.begin()));
}

}  // namespace

void set_host_password(std::span<const std::uint8_t> text, std::size_t length) {
    const auto kept = text_before_nul(text, length);
    // Stretched outside the lock: the stretch takes a while.
    set_host_password_key(kept.empty() ? std::nullopt : std::optional(password::fresh_record(kept)));
}

void set_join_password(std::span<const std::uint8_t> text, std::size_t length) {
    const auto kept = text_before_nul(text, length);
    join_slot().write(std::vector<std::uint8_t>(kept.begin(), kept.end()));
}

// Stores the record as given; nullopt clears the host key.
void set_host_password_key(const std::optional<password::KeyRecord>& record) { host_key_slot().write(record); }
std::optional<password::KeyRecord> host_password_key() { return host_key_slot().read(); }
std::vector<std::uint8_t> join_password() { return join_slot().read(); }

}  // namespace zelk::net
