// The quit question's pad hints in a race over the owners: the yes and no labels asked of the
// current player's binding on controls 0 and 1, none when the start-up gave no hint source.
#include "drive/owned_question.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "drive/owned_race.hpp"
#include "input/controller_table.hpp"
#include "input/profiles.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"
#include "zelk/test/fake_pads.hpp"

namespace zelk::drive {
namespace {

std::vector<shell::HintAsk> asked;

std::optional<shell::PlayerHints> recording_source(std::span<const shell::HintAsk> asks) {
    asked.assign(asks.begin(), asks.end());
    shell::PlayerHints hints;
    hints.pad_kind = 1;
    for (const shell::HintAsk& a : asks) hints.hints.push_back({"label", a.control});
    return hints;
}

class OwnedQuestionHints : public ::testing::Test {
  protected:
    void TearDown() override { shell::set_player_hints_source(nullptr); }
    Owners owners = owners::construct_owners();
};

TEST_F(OwnedQuestionHints, YesAndNoAreAskedOfControlsZeroAndOne) {
    shell::set_player_hints_source(&recording_source);
    auto race = owned_race(owners, {});
    const auto hints = race->hooks.question_hints(race->context);
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->hints.size(), 2u);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].control, 0);
    EXPECT_EQ(asked[0].text_id, 0x2098u);
    EXPECT_EQ(asked[1].control, 1);
    EXPECT_EQ(asked[1].text_id, 0x2099u);
}

TEST_F(OwnedQuestionHints, NoSourceGivesNoHints) {
    shell::set_player_hints_source(nullptr);
    auto race = owned_race(owners, {});
    EXPECT_FALSE(race->hooks.question_hints(race->context));
}

// The question's pictures come from the first player's pad: its picture style as the set, a
// device of its own for anything but a gamepad, and the yes, no and third answers' bindings from
// its profile; a first player on the keyboard, or a pad without pictures, gives none.
TEST(OwnedQuestionPad, TheFirstPlayersPadGivesTheAnswersPictures) {
    test::FakePadsInstalled pads;
    input::InputStore store;
    EXPECT_EQ(first_player_question_pad(store).device_kind, no_device) << "the keyboard";
    struct Case {
        std::uint8_t device_class, style;
        std::uint8_t kind, own;
    } cases[] = {
        {input::class_gamepad, 1, 1, 0},
        {input::class_wheel, 0, 0, 1},
        {input::class_gamepad, input::no_picture_style, no_device, 0},
    };
    std::uint8_t tag = 7;
    for (const Case& c : cases) {
        input::DeviceInfo info = test::fake_device("Pad", tag++, 0x3F, c.device_class);
        info.picture_style = c.style;
        {
            std::lock_guard guard(store.table_lock);
            store.table = {};
        }
        const std::size_t place = pads->plug(info);
        ASSERT_TRUE(input::store::add_controller(store, info).value());
        {
            using options::document::Digital;
            auto lists = store.profiles.lock();
            input::Profile& p = input::profile::profile_for_device((*lists)[0], {"Pad", std::nullopt, 1}, c.device_class);
            p.bindings.digital[input::profile::first_menu_digital].reset();
            p.bindings.digital[input::profile::first_menu_digital + 1] = Digital{Digital::Button, 5, {}};
        }
        input::PlayerDevice& first = store.players[0];
        {
            std::lock_guard guard(first.lock);
            first.controller = 0;
            ASSERT_TRUE(input::store::acquire_player(store, first).ok());
            ASSERT_TRUE(first.pad.has_value());
        }
        const QuestionPad pad = first_player_question_pad(store);
        EXPECT_EQ(pad.device_kind, c.kind) << int(c.device_class) << " " << int(c.style);
        if (c.kind == no_device) continue;
        EXPECT_EQ(pad.style, c.own);
        EXPECT_EQ(pad.bindings[0], input::profile::form_unbound) << "yes: the pad's default";
        EXPECT_EQ(pad.bindings[1], 0x05FFu) << "no: button 5";
        EXPECT_TRUE(pad.has_picture);
        std::lock_guard guard(first.lock);
        ASSERT_TRUE(input::store::release_player(store, first).ok());
        pads->pull(place);
    }
}

}  // namespace
}  // namespace zelk::drive
