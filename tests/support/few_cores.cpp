/*
 * Narrows the calling thread's CPU affinity to game_cores of the cores it may use, and leaves it
 * alone if it has no more than that or cannot read it.
 */
#include "zelk/test/few_cores.hpp"

#include <sched.h>
#include <unistd.h>

namespace zelk::test {

void keep_to_few_cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int count = CPU_COUNT(&allowed);
    if (count <= game_cores) return;
    int order[CPU_SETSIZE];
    int listed = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && listed < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) order[listed++] = cpu;
    // The process id spreads processes over the cores: id 1003 with 8 cores starts at the fourth
    // listed, wrapping past the end.
    const int first = static_cast<int>(::getpid() % listed);
    cpu_set_t kept;
    CPU_ZERO(&kept);
    for (int k = 0; k < game_cores; ++k) CPU_SET(order[(first + k) % listed], &kept);
    (void)::sched_setaffinity(0, sizeof kept, &kept);
}

}  // namespace zelk::test
