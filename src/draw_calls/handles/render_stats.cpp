/*
 * Holds the single set of counters, built on the first call.
 */
#include "draw_calls/handles/render_stats.hpp"

namespace zelk::render {

RenderStats& render_stats() {
    static RenderStats stats;
    return stats;
}

}  // namespace zelk::render
