// The quit question's pad hints in a race over the owners: the yes and no labels asked of the
// current player's binding on controls 0 and 1, none when the start-up gave no hint source.
#include "drive/owned_question.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "drive/owned_race.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"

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

}  // namespace
}  // namespace zelk::drive
