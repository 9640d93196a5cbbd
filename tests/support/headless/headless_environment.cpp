// Every test program runs headless, however it is started (ctest, by hand, under a debugger):
// SDL's dummy video and audio drivers and no stop dialog, unless the caller set them otherwise.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("ZELK_NO_ERROR_DIALOG", "1", 0);
    }
};

const HeadlessEnvironment headless_environment;

}  // namespace
