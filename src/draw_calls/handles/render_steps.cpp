#include "draw_calls/handles/render_steps.hpp"

#include <string>

namespace zelk::draw_calls::handles {
namespace {

// Set during the program's static start, before any thread runs, and only read after it.
RenderSteps set_steps;

}  // namespace

void set_render_steps(const RenderSteps& steps) {
    set_steps = steps;
}

const RenderSteps& render_steps() {
    if (set_steps.draw == nullptr) panic(std::string(render_steps_unset));
    return set_steps;
}

}  // namespace zelk::draw_calls::handles
