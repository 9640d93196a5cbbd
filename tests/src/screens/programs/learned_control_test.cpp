// Learning a control on the controls page: a pad's readings against the one held since the
// learning began give the moved button to the control, and the page's step refuses a player or a
// control past its tables.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "input/controller_table.hpp"
#include "input/profiles.hpp"
#include "owners/access.hpp"
#include "screens/players/control_learning.hpp"
#include "screens/steps/player_steps.hpp"
#include "zelk/test/fake_pads.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace learned_control_test {

using options::document::Digital;

// Bindings and controls are numbered differently: control 1 on the page is digital binding 2. The
// two constants must keep naming the same control, or the rig unbinds one entry and looks at
// another.
constexpr std::size_t accelerate_binding = 2;  // the accelerate control's digital binding
constexpr std::uint32_t accelerate_control = 1;

// Sets the button mask and the connected state and leaves the rest of the reading at its defaults,
// so two readings made here differ in their buttons alone.
input::PadReading buttons(std::uint32_t mask) {
    input::PadReading reading;
    reading.buttons = mask;
    reading.connected = input::read_connected;
    return reading;
}

struct LearnRig {
    LearnRig() {
        const input::DeviceInfo pad = test::fake_device("Learn Pad", 9);
        (*pads)->plug(pad);
        // The pad has to be plugged in before the store can list it. It becomes controller 1, the
        // number the tests pass on.
        EXPECT_TRUE(input::store::add_controller(*input, pad).value());
        // Player 0 is pointed at list 0, the list that accelerate() looks into.
        input->profile_list[0].store(0);
        // Besides unbinding the control, this makes the pad's profile when the list has none.
        // accelerate() calls back() on that list, which is undefined on an empty one.
        mark_control_learning(*input, 0, 1, control_code(accelerate_control));
    }
    // Copies the binding out while the lock is held. An empty result means the control is unbound.
    std::optional<Digital> accelerate() {
        auto lists = input->profiles.lock();
        return (*lists)[0].back().bindings.digital[accelerate_binding];
    }
    // Declared before the input store, so the fake pads are made first and destroyed last.
    std::unique_ptr<test::FakePadsInstalled> pads = std::make_unique<test::FakePadsInstalled>();
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
};

TEST(LearnFromReading, TheButtonPressedSinceTheLearningBeganIsGiven) {
    LearnRig rig;
    const std::uint16_t code = input::profile::control_code(2);
    ASSERT_FALSE(rig.accelerate()) << "marked as being learned";
    // Button 0 is held from the first frame on: it is the rest, not a control pressed.
    EXPECT_FALSE(learn_from_reading(*rig.input, 0, 1, code, buttons(0b0001)));
    EXPECT_FALSE(learn_from_reading(*rig.input, 0, 1, code, buttons(0b0001)));
    EXPECT_FALSE(rig.accelerate());
    // Against the resting 0b0001, the mask 0b1001 adds bit 3, so button 3 is learned although
    // button 0 is still down.
    EXPECT_TRUE(learn_from_reading(*rig.input, 0, 1, code, buttons(0b1001)));
    EXPECT_EQ(rig.accelerate(), (Digital{Digital::Button, 3}));
}

TEST(LearnFromReading, NothingForAPlayerOrControllerPastTheTables) {
    LearnRig rig;
    const std::uint16_t code = input::profile::control_code(2);
    // Frame 0 passes an empty mask and frame 1 presses button 0, a change that would be learned
    // for a valid pair. Player 4 is past players 0 to 3, and the rig lists no controller 2.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_FALSE(learn_from_reading(*rig.input, 4, 1, code, buttons(frame)));
        EXPECT_FALSE(learn_from_reading(*rig.input, 0, 2, code, buttons(frame)));
    }
    EXPECT_FALSE(rig.accelerate());
}

struct StepRig {
    void set_current(std::uint32_t p) {
        system::owner::write(harness.menu.events, [&](EventStore& e) { e.current_player = p; });
    }
    // Puts the page into its learning state for the given code and row, as the step finds it in
    // the loop store.
    void learn(std::uint16_t code, std::uint32_t row) {
        auto loop = harness.menu.loop_store.write();
        loop->learning_control = 1;
        loop->learned_code = code;
        loop->learned_row = row;
    }
    test::MenuScreenHarness harness;
};

TEST(DrawLearnedControl, RefusesAPlayerOrControlPastItsTablesAndWaitsWithoutAPad) {
    StepRig rig;
    Owners& owners = rig.harness.owners;
    rig.set_current(4);
    EXPECT_EQ(draw_learned_control_step(owners).error().text, "no current player record");
    rig.set_current(0);
    EXPECT_TRUE(draw_learned_control_step(owners)) << "nothing learned: nothing to do";
    // Codes of kind 17 run from 0 to 7, so 8 is the first one past them. Row 0 is in range, which
    // leaves the code as the cause of the refusal.
    rig.learn(input::profile::control_code(17, 8), 0);
    EXPECT_EQ(draw_learned_control_step(owners).error().text, "a learned control past the bindings");
    // Now the code is good and the row is too high. Both refusals share one text.
    rig.learn(input::profile::control_code(2), 8);
    EXPECT_EQ(draw_learned_control_step(owners).error().text, "a learned control past the bindings");
    rig.learn(input::profile::control_code(2), 3);
    rig.harness.menu.draw_work_store.write()->blink_slow = 0;
    EXPECT_TRUE(draw_learned_control_step(owners));
    // The step succeeds without clearing the flag, so a later call can still pick up a button.
    EXPECT_EQ(rig.harness.menu.loop_store.read()->learning_control, 1u) << "no pad moved: still learning";
}

}  // namespace learned_control_test
}  // namespace zelk::screens
