/*
 * Builds the contexts that flows and menu loops run on, and keeps a single-place slot where a
 * variable access leaves its refusal until a step takes it out as a bad-input error.
 */
#include "menu/flow/flow_context.hpp"

namespace zelk::menu::flow {

void FlowContext::leave_pending(std::string text) {
    if (!pending_refusal) pending_refusal = std::move(text);
}

std::optional<Error> FlowContext::take_pending() {
    if (!pending_refusal) return std::nullopt;
    Error refusal = Error::bad_input(std::move(*pending_refusal));
    // A moved-from optional still counts as holding a value, so the reset is what frees the slot
    // for the next refusal.
    pending_refusal.reset();
    return refusal;
}

FlowContext flow_context(LoopContext& context) {
    return FlowContext{{no_record_kind, 0, 0}, context.owners, context.menu, context.plain, std::nullopt, no_carry};
}

FlowContext fresh_context(const FlowContext& from) {
    return FlowContext{{no_record_kind, 0, 0}, from.owners, from.menus, from.plain, std::nullopt, no_carry};
}

LoopContext loop_context(FlowContext& flow) {
    return LoopContext{flow.owners, flow.menus, flow.plain, flow.carry};
}

StepResult step_result(Status status) {
    if (!status.ok()) return std::move(status).error();
    return std::uint8_t{0};
}

}  // namespace zelk::menu::flow
