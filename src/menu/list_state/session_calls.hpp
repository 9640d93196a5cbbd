// The lobby's network calls the sessions list and the join step make: the search, the join's
// open, the wait notice and the password-refused flag. The lobby hands the real ones; tests hand
// their own.
#pragma once

#include <functional>

#include "zelk/base/error.hpp"

namespace zelk::menu::list_state {

struct SessionCalls {
    // The search again: false when it did not run (no session-layer object).
    std::function<Result<bool>()> find_sessions;
    // The chosen session opened as a joiner with the join password: whether it was joined.
    std::function<Result<bool>()> open_join;
    std::function<Status()> show_wait_notice;
    std::function<bool()> password_refused;
};

}  // namespace zelk::menu::list_state
