// The renderer swap at run time, as a changed renderer setting asks for it: what is noted is
// drawn, the frame shell swaps the renderer keeping the screen's pixels, and when the kind asked
// for does not run afterwards the old one is made again.
#pragma once

#include <functional>

#include "render/renderer_choice.hpp"
#include "zelk/base/error.hpp"

namespace zelk::draw_calls::handles {

// The frame shell's swap of the running renderer for a kind (set where the game starts).
using SwapRenderer = std::function<Status(render::RendererKind kind)>;
void set_swap_renderer(SwapRenderer swap);

// Swaps to the wanted kind: nothing when it runs and is the one chosen; else the lines "render:
// swapping the renderer {running} -> {wanted}", then "render: swapped, now {now}", or, when
// another kind runs, the way back and the error "{wanted} does not start here".
Status remake_renderer(render::RendererKind wanted);

}  // namespace zelk::draw_calls::handles
