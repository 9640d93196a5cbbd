// The static descriptor of a menu loop: its name, the functions that tell it its menu, the
// function-list programs it binds to the program slots, its remembered-choice slots, the option
// bytes that steer the screen loop, an optional leave question and sixteen step lists that the
// screen loop runs at fixed moments of the screen's life.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "menu_state/menu_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
struct SystemOwner;
}  // namespace zelk

namespace zelk::menu {

struct LoopContext;
struct ScreenEnv;

// The key the function-list interpreter takes: bit 0 a flag, bits 16..31 the list number,
// bits 32..47 the start position.
using ProgramKey = std::uint64_t;
constexpr ProgramKey program_key(std::uint16_t list, std::uint16_t position = 0) {
    return std::uint64_t{position} << 32 | std::uint64_t{list} << 16;
}
inline constexpr ProgramKey flag_key = 1;
// What a slot holds for a key: all ones for the flag key, else (list << 16) + position + 1, so 0
// always means "not set".
constexpr std::uint32_t program_slot_value(ProgramKey key) {
    if (key & 1) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>((key & 0xFFFF0000u) + ((key >> 32) & 0xFFFFu) + 1);
}
// The key a slot value draws with (v not 0): all ones draws with key 1, else list (v - 1) >> 16
// from position (v - 1) & 0xFFFF.
constexpr ProgramKey program_key_of_slot(std::uint32_t v) {
    if (v == 0xFFFFFFFFu) return flag_key;
    const std::uint32_t u = v - 1;
    return std::uint64_t{u & 0xFFFFu} << 32 | (u & 0xFFFF0000u);
}

struct ProgramBinding {
    ProgramSlot slot = ProgramSlot::Screen;
    ProgramKey key = 0;
    std::uint8_t run_now = 0;
};

// A picture source of the menu owner (the draw_backdrop and draw_picture_from steps).
using PictureSourceFn = BackdropRecord* (*)(MenuOwner&);

// One small named piece of work of a step list: its kind (0..33), a small argument and, for the
// picture steps, the picture source.
struct LoopStep {
    std::uint32_t kind = 0;
    std::uint32_t number = 0;
    PictureSourceFn function = nullptr;
};

enum class StepTag : std::uint8_t {
    Step, SetWord, SetChampByte, SetFlag, SetPick, SetPlainWord, SetPlainFloat, StepOrFail,
    CallLoop, Call, CallFlow, CallMenu, CallMenuShell, CallScreen, CheckMenu, CheckFlow, CheckShell, CheckLoop,
};
inline constexpr std::size_t step_tag_count = 18;

using CallLoopFn = Status (*)(LoopContext&);
using CallFn = Status (*)();
using CallFlowFn = Status (*)(InlineSection<FlowStore>&);
using CallMenuFn = Status (*)(MenuOwner&);
using CallMenuShellFn = Status (*)(MenuOwner&, SystemOwner&);
using CallScreenFn = Status (*)(ScreenEnv&);
using CheckMenuFn = Result<std::uint8_t> (*)(MenuOwner&);
using CheckFlowFn = Result<std::uint8_t> (*)(InlineSection<FlowStore>&);
using CheckShellFn = Result<std::uint8_t> (*)(SystemOwner&);
using CheckLoopFn = Result<std::uint8_t> (*)(LoopContext&);
using StepCallback = std::variant<std::monostate, CallLoopFn, CallFn, CallFlowFn, CallMenuFn, CallMenuShellFn,
                                  CallScreenFn, CheckMenuFn, CheckFlowFn, CheckShellFn, CheckLoopFn>;

// One entry of a step list: a tag and the fields it uses.
struct ScreenStep {
    StepTag tag = StepTag::Step;
    std::uint8_t a = 0, b = 0;
    std::uint32_t value = 0;  // the bits of an f32 for SetPlainFloat
    LoopStep step{};
    std::uint64_t target = 0, index = 0;  // SetWord
    StepCallback callback{};
};

// The makers of step-list entries.
namespace steps {
constexpr ScreenStep step(LoopStep s) { return {StepTag::Step, 0, 0, 0, s}; }
constexpr ScreenStep step_or_fail(std::uint32_t code, LoopStep s) { return {StepTag::StepOrFail, 0, 0, code, s}; }
constexpr ScreenStep set_word(std::uint64_t target, std::uint32_t value, std::uint64_t index = 0) {
    return {StepTag::SetWord, 0, 0, value, {}, target, index};
}
constexpr ScreenStep set_champ_byte(std::uint8_t a) { return {StepTag::SetChampByte, a}; }
constexpr ScreenStep set_flag(std::uint8_t flag, std::uint8_t value) { return {StepTag::SetFlag, flag, value}; }
constexpr ScreenStep set_pick(std::uint8_t a) { return {StepTag::SetPick, a}; }
constexpr ScreenStep set_plain_word(std::uint8_t n, std::uint32_t value) { return {StepTag::SetPlainWord, n, 0, value}; }
ScreenStep set_plain_float(std::uint8_t n, float value);
template <typename Fn>
constexpr ScreenStep call(StepTag tag, Fn fn) {
    ScreenStep entry{tag};
    entry.callback = fn;
    return entry;
}
// A callback entry whose tag follows from the callback's type (the loop's own calls and checks).
inline ScreenStep callback(CallLoopFn fn) { return call(StepTag::CallLoop, fn); }
inline ScreenStep callback(CheckLoopFn fn) { return call(StepTag::CheckLoop, fn); }
}  // namespace steps

using StepList = std::span<const ScreenStep>;

// The sixteen moments, by selector.
enum class StepSelector : std::uint8_t {
    OnOpen, OnSetUp, AfterRestore, AfterBindings, BeforeFirstDraw, AfterFirstDraw, FrameBegin, FrameEarly,
    FrameBeforeDraw, FrameEnd, BeforeQuestion, QuestionNo, QuestionYes, LeaveUnasked, OnLeave, AfterLeave,
};
inline constexpr std::size_t step_list_count = 16;

// The leave question. Its lists (before_question, question_no, question_yes) are the loop's
// lists 10..12, which count as empty without a question.
struct LeaveQuestion {
    std::uint8_t ask_when = 255;  // a MenuFlag number, or 255
    bool always_ask = false;
    bool skip_choice_save = false;
    std::uint32_t (*ask_check)(Owners&) = nullptr;
};

using MenuNumberFn = std::uint16_t (*)(MenuOwner&);
using LeaveFn = std::pair<std::uint32_t, std::uint32_t> (*)(MenuOwner&);

struct LoopDescriptor {
    std::string_view type_name;
    MenuNumberFn menu_number = nullptr;
    MenuNumberFn pick_menu_number = nullptr;  // none: the menu at the start
    LeaveFn leave = nullptr;
    std::span<const ProgramBinding> bindings;
    std::optional<std::span<const ProgramBinding>> later_bindings;
    std::uint8_t choice_slot = 0;
    std::optional<std::uint8_t> leave_choice_slot;
    std::optional<std::uint8_t> pick_choice_slot;
    bool restore_choice_late = false;
    bool leave_on_request = false;
    std::uint8_t pick_ending = 0;
    bool rerun_frame_begin = false;
    bool clear_pick_each_frame = false;
    std::uint8_t first_frame_mode = 0;
    std::uint8_t frame_mode = 2;
    bool invitation_allowed = true;
    std::uint8_t leave_at_once_flag = 255;
    std::optional<LeaveQuestion> question;
    std::array<StepList, step_list_count> steps{};

    StepList list(StepSelector selector) const { return steps[static_cast<std::size_t>(selector)]; }
};

// The menu-number function of a loop's field: the field read without a borrow.
template <std::size_t Field>
std::uint16_t menu_field(MenuOwner& owner) {
    static_assert(Field < std::tuple_size_v<MenuNumbers>);
    return owner.menu_numbers[Field];
}

}  // namespace zelk::menu
