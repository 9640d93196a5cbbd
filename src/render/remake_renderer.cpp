/*
 * Swaps the running renderer through a hook set from outside and goes back to the old kind if
 * another one comes up. The hook is shared by all callers and guarded by its own lock.
 * remake_renderer judges the outcome by the kind that runs afterwards, not by the swap's status
 * alone.
 */
#include "render/remake_renderer.hpp"

#include <fmt/format.h>

#include <mutex>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "render/renderer_start.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::draw_calls::handles {
namespace {

struct SwapHook {
    std::mutex lock;
    SwapRenderer swap;
};
SwapHook& hook() {
    static SwapHook h;
    return h;
}

Status swap_to(render::RendererKind kind) {
    SwapRenderer swap;
    {
        // Copies the hook and releases the lock before calling it, so a long swap blocks nobody
        // and the hook may itself call set_swap_renderer without deadlock.
        std::lock_guard guard(hook().lock);
        swap = hook().swap;
    }
    if (!swap) return Error::recoverable("the renderer swap is set where the game starts");
    return swap(kind);
}

void log(const std::string& line) {
    logfile::write_program_line(line);
}

}  // namespace

void set_swap_renderer(SwapRenderer swap) {
    std::lock_guard guard(hook().lock);
    hook().swap = std::move(swap);
}

Status remake_renderer(render::RendererKind wanted) {
    using render::kind_name;
    const render::RendererKind before = render::running_kind();
    // A wanted kind that already runs is still swapped when choose_renderer() gives another.
    if (before == wanted && render::choose_renderer() == wanted) return ok();
    log(fmt::format("render: swapping the renderer {} -> {}", kind_name(before), kind_name(wanted)));
    fans::draw_noted_frame();
    ZELK_TRY(swap_to(wanted));
    const render::RendererKind now = render::running_kind();
    if (now == wanted) {
        log(fmt::format("render: swapped, now {}", kind_name(now)));
        return ok();
    }
    log(fmt::format("render: the swap did not give {}: {} runs", kind_name(wanted), kind_name(now)));
    // If the old kind still runs there is nothing to bring back. A failed way back is only logged;
    // the caller gets the same error either way.
    if (now != before) {
        const Status back = swap_to(before);
        if (back)
            log(fmt::format("render: the old renderer is back, now {}", kind_name(render::running_kind())));
        else
            log(fmt::format("render: the old renderer cannot be made again: {}", back.error().text));
    }
    return Error::recoverable(fmt::format("{} does not start here", kind_name(wanted)));
}

}  // namespace zelk::draw_calls::handles
