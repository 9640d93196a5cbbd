// Closing a session, the same on the host and a joiner: the stop signal is set (the keep-alive
// and accepting threads end), a TCP host's listener is woken, every link is sent the goodbye and
// given until one deadline to have it written (a link still writing then is shut), and what must
// end with the session runs, once, whichever thread closes it first.
#pragma once

namespace zelk::net::dp_session {

class DpSession;

void close(DpSession& session);

}  // namespace zelk::net::dp_session
