// STAND-IN: see session_calls.hpp.
#include "menu/list_state/session_calls.hpp"

#include "net/store.hpp"

namespace zelk::menu::list_state {

// find_sessions only reports whether the store holds a session object, and open_join never joins.
// The lambda keeps a reference, so the store must outlive the returned calls.
SessionCalls stand_in_session_calls(net::NetStore& store) {
    SessionCalls calls;
    calls.find_sessions = [&store]() -> Result<bool> { return *store.session.lock() != nullptr; };
    calls.open_join = []() -> Result<bool> { return false; };
    calls.show_wait_notice = [] { return ok(); };
    calls.password_refused = [] { return false; };
    return calls;
}

}  // namespace zelk::menu::list_state
