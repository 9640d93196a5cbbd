/*
 * Reports success at once and leaves the race untouched.
 */
#include "drive/neighbours.hpp"

namespace zelk::drive {

Status watch_stuck_car(RaceContext&) {
    return ok();
}

}  // namespace zelk::drive
