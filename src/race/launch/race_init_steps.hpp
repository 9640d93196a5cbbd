// Race start steps over the session alone: "initobjectsoncourse" puts the course's lit faces back
// to their unlit state; "resettimers" sets each of the eight cars' timers to their start value
// and gives every car two fresh random words from the race's shared random word.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

// Over the loaded course's face count: every face marked lit (byte 0 0xFF) has bytes 17..19 and
// 48..59 cleared, and the session's lit-face list is emptied, so a race starts with no face lit
// by the race before. A face count of 0 or past 0xFFFFF, or faces past the table, are refused.
Status copy_course_faces(Session& session);

}  // namespace zelk::session

namespace zelk::race {

// Timers (car words 6 and 9) 800 while the credits race word of the blocks store is set, else
// 0; word 10 and byte 3,366 cleared. Then eight steps of the game's random word (the one the
// start-up seeds and the default records and computer times draw from), car n taking the (n+1)th
// result, a 0 given as 1, into its words 8 and 7. A car block that cannot be reached ends the
// step with its refusal.
Status reset_timers(Session& session, std::uint32_t& random_word);

}  // namespace zelk::race
