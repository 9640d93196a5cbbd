// The first-error slot: steps that cannot return an error (inside iterators and data-parallel
// loops) keep the first refusal text in a lock-guarded slot of their caller and go on with 0;
// the caller looks at the slot when the steps are done.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk {

using FirstErrorSlot = GuardedSlot<std::optional<std::string>>;

// Keeps the text unless a text is kept already.
inline void keep_first_error(FirstErrorSlot& slot, std::string_view text) {
    auto kept = slot.lock();
    if (!kept->has_value()) *kept = std::string(text);
}

// Whether a text is kept.
inline bool holds_error(FirstErrorSlot& slot) {
    return slot.lock()->has_value();
}

// The kept text as a bad-input error, or success when the slot is empty.
inline Status first_error_status(FirstErrorSlot& slot) {
    auto kept = slot.read();
    if (kept) return Error::bad_input(*kept);
    return ok();
}

}  // namespace zelk
