// The race switches of a launch: the stage as a place or a name, the car, the seed, `then`, the
// mode this build launches, and which fault is named first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/launch/stand_in_race_launch.hpp"

namespace zelk::menu::launch {
namespace {

using Pairs = std::vector<SwitchPair>;

Launch parsed(const Pairs& pairs) {
    auto launch = parse_launch_switches(pairs);
    EXPECT_TRUE(launch.ok()) << (launch.ok() ? "" : launch.error().text);
    return launch.ok() ? *launch : Launch{};
}

TEST(RaceSwitches, TheStageIsAPlaceOrAName) {
    struct Case {
        const char* value;
        StageChoice stage;
    } cases[] = {
        {"4-5", StagePlace{4, 5}},
        {" 4 - 5 ", StagePlace{4, 5}},
        {"+1-+2", StagePlace{1, 2}},
        {"4-x", StageName{"4-x"}},
        {"hamilton's-folly", StageName{"hamilton's-folly"}},
        {"7", StageName{"7"}},
        {"-5", StageName{"-5"}},
        {"99999999999-1", StageName{"99999999999-1"}},
        {"  level01 ", StageName{"level01"}},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed({{"stage", c.value}}).stage, c.stage) << c.value;
}

TEST(RaceSwitches, CarSeedAndThenAreReadTheLastTimeGiven) {
    const Launch launch = parsed({{"car", "fidelia"},
                                  {"seed", "31"},
                                  {"stage", "1-1"},
                                  {"then", "menus"},
                                  {"car", " 12 "},
                                  {"seed", "0x1F"},
                                  {"then", " quit "},
                                  {"stage", "2-3"}});
    EXPECT_EQ(launch.stage, StageChoice(StagePlace{2, 3}));
    EXPECT_EQ(launch.car, std::optional<NameOrNumber>(std::uint32_t{12}));
    EXPECT_EQ(launch.seed, std::optional<std::uint32_t>(31));
    EXPECT_EQ(launch.then, Then::Quit);

    const Launch named = parsed({{"stage", "x"}, {"car", "Fidelia GT"}, {"mode", "Single_Rally"}});
    EXPECT_EQ(named.car, std::optional<NameOrNumber>(std::string("Fidelia GT")));
    EXPECT_EQ(named.seed, std::nullopt);
    EXPECT_EQ(named.then, Then::Menus);
    EXPECT_EQ(parsed({{"stage", "x"}}).car, std::nullopt);
}

TEST(RaceSwitches, RefusalsNameTheFirstFault) {
    struct Case {
        Pairs pairs;
        const char* refusal;
    } cases[] = {
        {{}, "a launch needs --stage or --replay"},
        {{{"car", "1"}, {"then", "maybe"}}, "a launch needs --stage or --replay"},
        {{{"stage", "  "}}, "--stage: no stage named"},
        {{{"stage", "1-1"}, {"seed", "0x"}}, "--seed: `0x` is not a number"},
        {{{"stage", "1-1"}, {"seed", "-1"}}, "--seed: `-1` is not a number"},
        {{{"stage", "1-1"}, {"seed", "0x1FFFFFFFF"}}, "--seed: `0x1FFFFFFFF` is not a number"},
        {{{"stage", "1-1"}, {"then", "Quit"}}, "--then: `Quit` is neither `menus` nor `quit`"},
        {{{"mode", "rally"}, {"stage", "1-1"}},
         "--mode: `rally` is none of single, time-trial, arcade, championship, a8"},
        {{{"mode", "single"}, {"mode", "Time_Trial"}, {"stage", ""}},
         "--mode Time_Trial: only the single rally can be launched yet"},
        {{{"mode", "A8 Rally"}}, "--mode A8 Rally: only the single rally can be launched yet"},
    };
    for (const Case& c : cases) {
        const auto launch = parse_launch_switches(c.pairs);
        ASSERT_FALSE(launch.ok()) << c.refusal;
        EXPECT_EQ(launch.error().text, c.refusal);
    }
}

TEST(RaceSwitches, WordsFoldToLowerCaseLettersAndDigits) {
    for (const char* word : {"Dry-Gravel", "dry gravel", "DRY_GRAVEL", "dry\xe9gravel"})
        EXPECT_EQ(fold_word(word), "drygravel") << word;
    EXPECT_EQ(fold_word("A8 - 2"), "a82");
}

}  // namespace
}  // namespace zelk::menu::launch
