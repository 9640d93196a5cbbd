/*
 * Keeps one process-wide set of display options, made on first use.
 */
#include "render/display_options.hpp"

namespace zelk::render {

DisplayOptions& display_options() {
    static DisplayOptions options;
    return options;
}

}  // namespace zelk::render
