// An event flow's shared state and its step record: the flow context every step of one flow
// receives (the stage record it is at, the menus and owners of the action that started it, a
// refusal left pending by a variable access, the carry byte its menu loops get), the step (kind
// 0..80, two bytes, two words) and what a step gives back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "menu/loops/loop_context.hpp"
#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::flow {

// Ok with a byte (a plain Ok is Ok(0)), or the error of the step.
using StepResult = Result<std::uint8_t>;

inline constexpr std::uint8_t no_carry = 255;
inline constexpr std::uint32_t no_record_kind = 2;

struct FlowStep {
    std::uint8_t kind = 0;
    std::uint8_t byte_1 = 0, byte_2 = 0;
    std::uint32_t at_4 = 0, at_8 = 0;
};

struct FlowContext;

// What answers a flow's steps in place of the player (the command line's launch): a step it
// answers gives its result; none runs the step as it is.
class StepAnswerer {
  public:
    virtual ~StepAnswerer() = default;
    virtual std::optional<StepResult> answer(FlowContext& flow, const FlowStep& step) = 0;
};

struct FlowContext {
    // Kind 1 a stage table (slot 0..11), 2 no record found yet, any other the championship table.
    records::StageTableRef current_record{no_record_kind, 0, 0};
    Owners& owners;
    MenuOwner& menus;
    race::PlainSlot& plain;
    std::optional<std::string> pending_refusal;
    std::uint8_t carry = no_carry;
    // None: every step runs as it is.
    StepAnswerer* answerer = nullptr;

    // A refusal of a variable access: kept unless one is already pending (the first one wins).
    void leave_pending(std::string text);
    // The pending refusal as an error, taken out of the context.
    std::optional<Error> take_pending();
};

// A flow's context from the menu context of the action or step that starts it.
FlowContext flow_context(LoopContext& context);
// A context of its own for a screen: the same menus and owners, no record, nothing pending,
// carry 255.
FlowContext fresh_context(const FlowContext& from);
// The loop context a step runs a menu loop with: carry as its byte.
LoopContext loop_context(FlowContext& flow);

// Error or plain Ok as a step result.
StepResult step_result(Status status);

}  // namespace zelk::menu::flow
