/*
 * Takes the waiting developer requests and runs at most one of them per call, a tool before a
 * screen.
 */
#include "menu/screen/dev_requests.hpp"

#include "menu/actions/nested_loop.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu_state/process_values.hpp"
#include "owners/access.hpp"

namespace zelk::menu {

Result<bool> take_dev_requests(LoopContext& context, DevTool run_tool) {
    DevRequests& requests = dev_requests();
    const std::uint32_t tool = requests.tool.exchange(0);
    if (tool >= 1 && tool <= 4) {
        ZELK_TRY(run_tool(context.owners, tool));
        return true;
    }
    const std::uint32_t screen = requests.screen.exchange(0);
    // A tool number outside 1 to 4 runs nothing but still counts as a request taken.
    if (screen == 0) return tool != 0;
    if (screen == car_figures_request) {
        ZELK_TRY(run_nested_loop(context, cspecs_loop));
        return true;
    }
    Flagged<EventStore>& events = context.menu.events;
    const std::uint32_t kept = system::owner::read(events, [](const EventStore& e) { return e.section; });
    system::owner::write(events, [&](EventStore& e) { e.section = screen - 1; });
    Status ran = run_nested_loop(context, section_times_loop);
    // The section is put back before the loop's error is passed up, so a failed run does not leave
    // the borrowed choice behind.
    system::owner::write(events, [&](EventStore& e) { e.section = kept; });
    ZELK_TRY(std::move(ran));
    return true;
}

}  // namespace zelk::menu
