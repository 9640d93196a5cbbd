/*
 * Holds the process-wide race flags, built at the first call.
 */
#include "net/race_flags.hpp"

namespace zelk::net {

NetRaceFlags& race_flags() {
    static NetRaceFlags flags;
    return flags;
}

}  // namespace zelk::net
