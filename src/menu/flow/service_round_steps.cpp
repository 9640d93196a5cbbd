/*
 * Gathers the callbacks that the service and inspection rounds need from the flow context, then
 * passes them to the overloads that take owners and ops.
 */
#include "menu/flow/service_round_steps.hpp"

#include "menu/flow/run_step.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/flow/flow_world.hpp"

namespace zelk::menu {

RoundOps round_ops(flow::FlowContext& f) {
    RoundOps ops;
    ops.steps = flow::event_step_ops(f);
    Owners& owners = f.owners;
    ops.draw_fade_frame = [&owners] { return flow::flow_world().fade_frame(owners); };
    ops.driver.now = ops.steps.now;
    ops.driver.take_key = ops.steps.take_key;
    ops.driver.draw_frame = [&owners] { return flow::flow_world().service_frame(owners); };
    // The lambda keeps a copy of the driver as it is now, so now, take_key and draw_frame must be
    // set above this line. The copy's own wait is still empty.
    ops.driver.wait = [driver = ops.driver](std::uint32_t ms) { return show_service_frames(driver, ms); };
    ops.leave_code = [&f] { return flow::leave_code(f); };
    return ops;
}

Status standings_steps::inspection_round(flow::FlowContext& f) {
    return inspection_round(f.owners, round_ops(f));
}

Status standings_steps::service_round(flow::FlowContext& f) {
    return service_round(f.owners, round_ops(f));
}

}  // namespace zelk::menu
