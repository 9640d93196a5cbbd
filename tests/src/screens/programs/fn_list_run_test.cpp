// The interpreter over recording steps: what runs from a key, where a failing step stops the
// list, the program slots' form, and a screen whose frames draw their lists through it.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/fn_list/opcode_stand_ins.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace {

// What the recording steps saw, and the opcode whose step fails (none: every step answers Ok).
struct StepRecord {
    // Holds opcodes in the order their steps were called, including the one that failed, since a
    // step records itself before it answers.
    std::vector<std::uint8_t> ran;
    // While this is empty it equals no opcode, so the comparison in the step fails nothing.
    std::optional<std::uint8_t> failing;
};
// A step receives nothing but the owners, so the record has to be reachable from outside its
// arguments. The static outlives each test, which is why every run that is checked starts by
// assigning a new record.
StepRecord& step_record() {
    static StepRecord record;
    return record;
}

// The opcode is a template argument because the call itself does not pass it. Each opcode thus
// gets a function of its own that knows which entry it stands for.
template <std::uint8_t Op>
Status recording_step(Owners&) {
    // Recording comes before the failure test, so a failing step still shows in the list: with 8
    // failing, list 1 leaves {8} and not an empty record.
    step_record().ran.push_back(Op);
    if (step_record().failing == Op) return Error::bad_input(fmt::format("step {} failed", Op));
    return ok();
}

// Expands 0, 1, 2 and so on into the table, so entry n is the step that records n. Order matters
// here, as the interpreter picks a step by using the opcode as index.
template <std::size_t... Ops>
constexpr OpcodeSteps recording_table(std::index_sequence<Ops...>) {
    return {&recording_step<static_cast<std::uint8_t>(Ops)>...};
}
constexpr OpcodeSteps recording_steps = recording_table(std::make_index_sequence<opcode_count>());

struct Recorded {
    Status result;
    std::vector<std::uint8_t> ran;
};

// Clears the record, runs one key over default-constructed owners and returns a copy of what ran,
// so a later run cannot change an earlier result.
Recorded run_recorded(FnListKey key, std::optional<std::uint8_t> failing = std::nullopt) {
    step_record() = {{}, failing};
    Owners owners;
    Status result = run_fn_list_with(owners, key, recording_steps);
    return {std::move(result), step_record().ran};
}

// Puts the position at bit 32 and the list at bit 16, leaving the low 16 bits zero. List 86 (0x56)
// from 2 becomes 0x0000000200560000. The position is widened before its shift, since a 32-bit
// value cannot be shifted by 32.
FnListKey key_of(std::uint16_t list, std::uint16_t position = 0) {
    return std::uint64_t{position} << 32 | std::uint64_t{list} << 16;
}

TEST(RunFnList, RunsTheListFromItsPosition) {
    struct Case {
        const char* what;
        FnListKey key;
        std::vector<std::uint8_t> ran;
    };
    // Bit 0 overrides the rest of the key: list 1 alone runs 8 and 6, but with the bit set it runs
    // nothing. A position equal to the list's length is valid and also runs nothing, as list 86
    // holds two steps and 2 is just past them.
    const Case cases[] = {
        {"a key with bit 0 runs nothing", 1, {}},
        {"bit 0 with a list named", key_of(1) | 1, {}},
        {"bit 0 with a position named", key_of(285, 1) | 1, {}},
        {"list 86 from 2 is at its end", key_of(86, 2), {}},
        {"the empty list 0", key_of(0), {}},
        {"list 86 from 0 runs both steps", key_of(86), {89, 89}},
        {"list 285 whole", key_of(285), {10, 14, 74}},
        {"list 285 from 1", key_of(285, 1), {14, 74}},
        {"list 1", key_of(1), {8, 6}},
    };
    for (const Case& c : cases) {
        const Recorded r = run_recorded(c.key);
        EXPECT_TRUE(r.result.ok()) << c.what;
        EXPECT_EQ(r.ran, c.ran) << c.what;
    }
}

TEST(RunFnList, AFailingStepIsTheResultAndEndsTheList) {
    // List 1 is {8, 6}, so failing the first step shows that the second is not reached and that
    // the step's own error comes back with its text and kind unchanged.
    const Recorded first = run_recorded(key_of(1), 8);
    ASSERT_FALSE(first.result.ok());
    EXPECT_EQ(first.result.error().text, "step 8 failed");
    EXPECT_EQ(first.result.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(first.ran, (std::vector<std::uint8_t>{8})) << "step 6 never runs";

    // Here the failure is in the last of three steps: everything has run, yet the result must
    // still be the error.
    const Recorded last = run_recorded(key_of(285), 74);
    ASSERT_FALSE(last.result.ok());
    EXPECT_EQ(last.ran, (std::vector<std::uint8_t>{10, 14, 74}));
}

TEST(RunFnList, TheOpcodesOwnStepsAnswerOk) {
    // The lists whose opcodes all still run the stand-in step, over owners that hold nothing.
    Owners owners;
    for (std::uint16_t list = 0; list < fn_list_count; ++list) {
        // Starts true, so an empty list counts as well and is run. One opcode with a different
        // step is enough to leave the whole list out.
        bool stand_ins_only = true;
        for (const std::uint8_t opcode : fn_lists()[list].opcodes())
            stand_ins_only = stand_ins_only && opcode_steps()[opcode] == &stand_in_step;
        if (stand_ins_only) EXPECT_TRUE(run_fn_list(owners, key_of(list)).ok()) << "list " << list;
    }
}

TEST(RunFnListDeathTest, AListPastTheTableOrAPositionPastItsEndIsAFaultOfTheProgram) {
    // These are deaths and not error results, unlike a failing step. Lists go up to 303, so 304 is
    // the first number past the table.
    EXPECT_DEATH(test::as_game_thread([] { (void)run_recorded(key_of(304)); }),
                 "a function list past the table");
    EXPECT_DEATH(test::as_game_thread([] { (void)run_recorded(key_of(86, 3)); }), "position past its end");
    // List 0 is empty, so position 0 is already its end and 1 is the nearest one past it.
    EXPECT_DEATH(test::as_game_thread([] { (void)run_recorded(key_of(0, 1)); }), "position past its end");
}

TEST(ProgramSlots, AKeyAndItsSlotFormTurnIntoEachOther) {
    struct Case {
        menu::ProgramKey key;
        std::uint32_t slot;
    };
    // The slot form is the list in the high half and the position plus one in the low half: list
    // 0x56 from 2 gives 0x00560003. Adding one means that a list started at 0 is still not zero,
    // which leaves 0 free to mean unset. Key 1 has no list and maps to all bits set.
    for (const Case c : {Case{0x008D0000, 0x008D0001}, Case{0x0000000200560000, 0x00560003},
                         Case{1, 0xFFFFFFFF}, Case{0x012F0000, 0x012F0001}}) {
        EXPECT_EQ(menu::program_slot_value(c.key), c.slot) << std::hex << c.key;
        EXPECT_EQ(menu::program_key_of_slot(c.slot), c.key) << std::hex << c.slot;
    }
}

TEST(ProgramSlots, ASlotRunsThroughTheInterpreterAndZeroIsNeverSet) {
    test::MenuScreenHarness h;
    auto& programs = h.menu.flow_store.write()->programs;
    const auto at = [](menu::ProgramSlot s) { return static_cast<std::size_t>(s); };
    // Three kinds of slot value side by side: unset, the form of key 1, and list 86 from position
    // 2.
    programs[at(menu::ProgramSlot::Scene)] = 0;
    programs[at(menu::ProgramSlot::Overlay)] = 0xFFFFFFFF;
    programs[at(menu::ProgramSlot::Screen)] = 0x00560003;
    const Status unset = menu::run_program_slot(h.owners, h.menu, menu::ProgramSlot::Scene);
    ASSERT_FALSE(unset.ok());
    EXPECT_EQ(unset.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(unset.error().text, "a screen's function list not set");
    EXPECT_TRUE(menu::run_program_slot(h.owners, h.menu, menu::ProgramSlot::Overlay).ok());
    EXPECT_TRUE(menu::run_program_slot(h.owners, h.menu, menu::ProgramSlot::Screen).ok());
    // The unset slot leaves no entry, so it was refused before the harness's runner was called.
    // The other two appear in call order.
    EXPECT_EQ(h.taken, (std::vector<std::string>{"program flag", "program 86/2"}));
}

// A screen with the main menu's bindings, drawn by the interpreter over the recording steps;
// each frame draws its screen, scene and overlay programs.
TEST(ProgramSlots, TheMainMenusListsRunAtSetUpAndEveryFrame) {
    test::MenuScreenHarness h;
    menu::ScreenWorld& world = menu::screen_world();
    world.run_fn_list = [](Owners& owners, menu::ProgramKey key) {
        return run_fn_list_with(owners, key, recording_steps);
    };
    // Copied before the member is replaced, because the wrapper ends by calling it. Going through
    // the world at that point would call the wrapper again.
    const auto harness_frame = world.draw_screen_frame;
    world.draw_screen_frame = [harness_frame](menu::ScreenState& state, bool first) -> Status {
        // This order decides the order of opcodes in each expected frame: list 1 gives 8 and 6,
        // list 95 gives 72, list 185 gives 9.
        for (const menu::ProgramSlot slot :
             {menu::ProgramSlot::Screen, menu::ProgramSlot::Scene, menu::ProgramSlot::Overlay})
            ZELK_TRY(menu::run_program_slot(state.context.owners, state.context.menu, slot));
        return harness_frame(state, first);
    };
    test::TestLoop loop;
    loop.bindings.assign(menu::loop_descriptor(menu::main_menu_loop).bindings.begin(),
                         menu::loop_descriptor(menu::main_menu_loop).bindings.end());
    h.feed({{}, {}});
    // Cleared after the set-up above and before the run, so that only steps from the run are
    // compared.
    step_record() = {};
    const Result<menu::ScreenEnd> ran = h.run(loop.ready());
    // Running out of fed frames is how this run is meant to end, so the error is the expected
    // result and its text is checked to rule out a failing step.
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, test::frames_ran_out);
    const std::vector<std::uint8_t> frame = {8, 6, 72, 9};
    std::vector<std::uint8_t> expected = {8, 8, 6};  // list 281 while bound, then list 1 with the items
    // Four frames of four opcodes follow the three from set-up, 19 in all.
    for (int f = 0; f < 4; ++f) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(step_record().ran, expected);
}

}  // namespace
}  // namespace zelk::screens
