// Level-load step 20: the lights data file read over the course's car light table, which is
// then copied into the 34 car models' light records.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race {

// A missing file leaves the table as it stands (a shorter one keeps the bytes past it); the
// table is copied into the car models either way. "a text with no end in its allocation" when the
// file name has no NUL; a path the path layer refuses fails with its text.
Status load_lights_data(Session& session);

}  // namespace zelk::race
