// Every test program runs headless, however it is started (ctest, by hand, under a debugger):
// SDL's dummy video and audio drivers and no stop dialog, unless the caller set them otherwise.
// The system's software OpenGL (Mesa's llvmpipe, the only one on the virtual displays and the
// headless GL tests) draws on the thread that asks rather than on a thread of its own per core:
// its pictures are the same, and the many copies the tests run at once no longer spend a fifth
// of a played game's CPU handing each frame's tiles to those threads and waking them. tesseract,
// which reads the played tests' screen grabs, reads on one thread too: its OpenMP threads spun
// beside the reading and doubled the CPU of every page it read for the same words. The games and
// tools the tests start inherit both.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("ZELK_NO_ERROR_DIALOG", "1", 0);
        ::setenv("LP_NUM_THREADS", "0", 0);
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
    }
};

const HeadlessEnvironment headless_environment;

}  // namespace
