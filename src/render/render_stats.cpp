/*
 * Holds the one RenderStats, built on first use and shared by reference.
 */
#include "render/render_stats.hpp"

namespace zelk::render {

RenderStats& render_stats() {
    static RenderStats stats;
    return stats;
}

}  // namespace zelk::render
