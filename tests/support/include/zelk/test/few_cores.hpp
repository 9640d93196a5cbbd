// Keeps a game the tests start to a few of the machine's cores, so that its thread pool is sized
// to them: a pool of one worker per core of a many-core machine, woken for every frame's bands by
// each of the several copies the tests run at once, spent a fifth of a played test's CPU waiting.
// The frames are the same bytes whatever the pool's size.
#pragma once

namespace zelk::test {

// The cores a started game keeps at most.
inline constexpr int game_cores = 4;

// Narrows the calling process to `game_cores` of the cores it may run on, picked from its process
// id so that copies started together spread over the machine. Safe between fork and exec (system
// calls only); does nothing where the machine has no more cores than that.
void keep_to_few_cores();

}  // namespace zelk::test
