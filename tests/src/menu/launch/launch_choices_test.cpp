// The launch's choices: a query resolved to its index, the refusals that list what could have
// been asked for, and the English names that win over the language's texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/launch/launch_choices.hpp"
#include "refusal_text.hpp"

namespace zelk::menu::launch {
namespace launch_choices_test {

using refusal_text::refusal_lines;
using refusal_text::refusal_logged;

const std::vector<LaunchChoice> stage_sets{{"1", "Simulation"}, {"2", "Arcade"}};

TEST(LaunchChoices, AQueryResolvesByNumberOrName) {
    EXPECT_EQ(resolve_choice(std::uint32_t{2}, "stage set", stage_sets), 1u);
    EXPECT_EQ(resolve_choice(std::string("simul"), "stage set", stage_sets), 0u);
    // Keys are never matched: "2" typed as a name looks for names holding "2".
    const std::vector<LaunchChoice> stages{{"4-5", "Fogo"}, {"1-1", "Ae"}};
    EXPECT_EQ(resolve_choice(std::string("ae"), "stage (set 1)", stages), 1u);
}

TEST(LaunchChoicesDeathTest, AQueryThatNamesNoneOrSeveralEndsTheProgramWithTheList) {
    EXPECT_EQ(refusal_logged([] { resolve_choice(std::string("rally"), "stage set", stage_sets); }),
              refusal_lines("stage set Name(\"rally\"): none of these:\n1 Simulation\n2 Arcade"));
    const std::vector<LaunchChoice> stages{{"1-1", "Wet Hill"}, {"1-2", std::nullopt}, {"1-3", "Dry"},
                                           {"2-1", "Wetlands"}};
    EXPECT_EQ(refusal_logged([&] { resolve_choice(std::string("wet"), "stage (set 1)", stages); }),
              refusal_lines("stage (set 1) Name(\"wet\"): more than one of these:\n1-1 Wet Hill\n2-1 Wetlands"));
    const std::vector<LaunchChoice> nameless{{"1-1", std::nullopt}, {"", std::nullopt}};
    EXPECT_EQ(refusal_logged([&] { resolve_choice(std::uint32_t{1}, "stage (set 2)", nameless); }),
              refusal_lines("stage (set 2) Number(1): none of these:\n"));
}

TEST(LaunchChoices, ChoiceLinesShowTheKeyAndTheNameInUtf8) {
    const std::vector<LaunchChoice> choices = choices_from_names({"Caf\xe9", "Tractor (A5)"});
    EXPECT_EQ(choices[0], (LaunchChoice{"", std::string("Caf\xe9")}));
    EXPECT_EQ(choice_lines(choices, {1, 0}), "Tractor (A5)\nCaf\xc3\xa9");
    EXPECT_EQ(choice_lines({{"3-4", "x"}, {"9", std::nullopt}}, {0, 1}), "3-4 x\n9 ");
}

TEST(LaunchChoices, TheEnglishTableWinsForItsIds) {
    strings::StringsOwner strings;
    // An id the table does not hold follows the language (no lexicon is loaded here: the table's
    // ids are answered without one).
    strings.added_texts.write(std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2005, "Gomme slick"}}));
    const string_table::TextContext texts{strings};
    EXPECT_EQ(english_text(texts, 0x2005).value(), "Gomme slick");
    struct Case {
        strings::TextId id;
        const char* text;
    } cases[] = {{543, "Manual"},  {545, "Automatic"}, {546, "Cirelle Sazzo (A6)"}, {580, "Local Shop (A6)"},
                 {832, "Simulation"}, {833, "Arcade"}, {1000, "Clocaenog Mid"},    {1024, "Hamilton's Folly"},
                 {1035, "Cringle"}};
    for (const Case& c : cases) EXPECT_EQ(english_text(texts, c.id).value(), c.text) << c.id;
}

}  // namespace launch_choices_test
}  // namespace zelk::menu::launch
