// The race switches of a launch: every switch read into the launch record, the word folding and
// name matching, the refusals in the order the switches are judged, the encoder word and the
// launch records' log forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/launch/launch_form.hpp"
#include "menu/launch/race_switches.hpp"

namespace zelk::menu::launch {
namespace race_switches_test {

using Pairs = std::vector<SwitchPair>;

// EXPECT_TRUE does not stop the test, so a refusal is reported with its text and the caller goes
// on with a default Launch instead of reading a value that is not there.
Launch parsed(const Pairs& pairs) {
    auto launch = parse_launch_switches(pairs);
    EXPECT_TRUE(launch.ok()) << (launch.ok() ? "" : launch.error().text);
    return launch.ok() ? *launch : Launch{};
}

// "(taken)" matches no refusal in the table, so a launch that should have been refused shows up
// plainly in the failed comparison.
std::string refused(const Pairs& pairs) {
    const auto launch = parse_launch_switches(pairs);
    return launch.ok() ? std::string("(taken)") : launch.error().text;
}

TEST(RaceSwitches, TheStageIsAPlaceOrAName) {
    // A place is two numbers around a hyphen, each allowed spaces and a plus sign. Text that does
    // not fit this form becomes a name and is not refused: "-5" has no first number, "7" has no
    // second, and 99999999999 is too large for 32 bits.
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
    };
    for (const Case& c : cases) EXPECT_EQ(parsed({{"stage", c.value}}).stage, c.stage) << c.value;
}

TEST(RaceSwitches, ModesFoldAndTheLastOneWins) {
    // With no mode given the launch is a single rally. Rows for the single rally and the time
    // trial carry a stage because those modes need one, while the arcade and both championship
    // modes start without. "Championship" and "a8-championship" give different modes, so a word is
    // matched whole and not by the part the two share.
    struct Case {
        Pairs pairs;
        LaunchMode mode;
    } cases[] = {
        {{{"stage", "1-1"}}, LaunchMode::Single},
        {{{"stage", "1-1"}, {"mode", "Single Rally"}}, LaunchMode::Single},
        {{{"stage", "1-1"}, {"mode", "Time_Trial"}}, LaunchMode::TimeTrial},
        {{{"stage", "1-1"}, {"mode", "time trial"}}, LaunchMode::TimeTrial},
        {{{"stage", "1-1"}, {"mode", "TIMETRIAL"}}, LaunchMode::TimeTrial},
        {{{"mode", "single"}, {"mode", "arcade"}}, LaunchMode::Arcade},
        {{{"mode", "Championship"}}, LaunchMode::Championship},
        {{{"mode", "a8"}}, LaunchMode::A8},
        {{{"mode", "A8 Rally"}}, LaunchMode::A8},
        {{{"mode", "a8-championship"}}, LaunchMode::A8},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.pairs).mode, c.mode) << c.pairs.back().value;
}

TEST(RaceSwitches, EverySwitchIsReadIntoTheLaunch) {
    // The mode has to be the time trial here, since the six tune switches are refused with the
    // other modes. Two players is also the most it takes, which is why car2 is given but not car3.
    const Launch launch = parsed({{"mode", "time-trial"},
                                  {"stage", "2-3"},
                                  {"car", "fidelia"},
                                  {"car2", " 12 "},
                                  {"players", "2"},
                                  {"tyres", "dry-gravel"},
                                  {"gear-ratio", "1"},
                                  {"ride-height", "0"},
                                  {"suspension", "100"},
                                  {"brake-balance", "0x10"},
                                  {"steering", "+50"},
                                  {"stage-set", "Arcade"},
                                  {"gearbox", "2"},
                                  {"seed", "0x1F"},
                                  {"then", " quit "}});
    EXPECT_EQ(launch.mode, LaunchMode::TimeTrial);
    EXPECT_EQ(launch.stage, StageChoice(StagePlace{2, 3}));
    EXPECT_EQ(launch.level, std::nullopt);
    // Tyres and gear ratio are typed from 1 and kept from 0: dry gravel is the fourth tyre and
    // becomes 3, and gear ratio 1 becomes 0. The other four are kept as typed, so 0x10 is 16 and
    // "+50" is 50.
    EXPECT_EQ(launch.tune, (Tune{3, 0, 0, 100, 16, 50}));
    // A value that reads as a number is held as a number and other text as a name, with its
    // capitals kept; looking the name up is left for later.
    EXPECT_EQ(launch.stage_set, std::optional<NameOrNumber>(std::string("Arcade")));
    EXPECT_EQ(launch.gearbox, std::optional<NameOrNumber>(std::uint32_t{2}));
    EXPECT_EQ(launch.cars[0], std::optional<NameOrNumber>(std::string("fidelia")));
    EXPECT_EQ(launch.cars[1], std::optional<NameOrNumber>(std::uint32_t{12}));
    EXPECT_EQ(launch.cars[3], launch.cars[0]);  // an absent car takes the first player's
    EXPECT_EQ(launch.players, 2u);
    // Hexadecimal 0x1F is 1 * 16 + 15 = 31, so both spellings must give the same seed. The stage
    // "1" in the second launch is a name, as it has no hyphen.
    EXPECT_EQ(launch.seed, parsed({{"stage", "1"}, {"seed", "31"}}).seed);
    EXPECT_EQ(launch.then, Then::Quit);

    const Launch plain = parsed({{"stage", "x"}});
    // With no first car there is nothing for the absent ones to copy, so they stay empty.
    EXPECT_EQ(plain.cars[2], std::nullopt);
    EXPECT_EQ(plain.tune, Tune{});
    EXPECT_EQ(plain.then, Then::Menus);
    // The level is kept as typed, from 1, while the tyres on the next line are moved down by one:
    // "4" gives 3, the same as the word dry-gravel above.
    EXPECT_EQ(parsed({{"mode", "arcade"}, {"level", "6"}}).level, std::optional<std::uint32_t>(6));
    EXPECT_EQ(parsed({{"mode", "time-trial"}, {"stage", "1-1"}, {"tyres", "4"}}).tune.tyres, std::optional<std::uint32_t>(3));
}

TEST(RaceSwitches, RefusalsNameTheFirstFault) {
    // The rows also fix the order of judging. A missing stage is reported before the bad "then"
    // word beside it, and a switch that does not suit the mode is reported before its value is
    // read: "--level x" with a single rally is refused for the mode, not for being no number.
    struct Case {
        // Pairs are given as the switch's name without its dashes and the raw text after it, so
        // spaces reach the parser. The refusals differ in what they quote: " rally " and " 7" are
        // shown trimmed, but the seed " + " keeps its spaces.
        Pairs pairs;
        // The whole text is compared, so a change of wording, range or list of choices in the
        // parser has to be made here too. The seed 0x1FFFFFFFF needs 33 bits and is refused rather
        // than cut. The word after "then" is matched with its case, so "Quit" is refused, although
        // modes are folded.
        const char* refusal;
    } cases[] = {
        {{}, "a launch needs --stage or --replay"},
        {{{"car", "1"}, {"then", "maybe"}}, "a launch needs --stage or --replay"},
        {{{"mode", "time-trial"}}, "--mode time-trial needs --stage (the stage to race)"},
        {{{"stage", "  "}}, "--stage: no stage named"},
        {{{"mode", " rally "}, {"stage", "1-1"}},
         "--mode: `rally` is none of single, time-trial, arcade, championship, a8"},
        {{{"stage", "1-1"}, {"players", "5"}}, "--players: 5 is not between 1 and 4"},
        {{{"stage", "1-1"}, {"players", "0"}}, "--players: 0 is not between 1 and 4"},
        {{{"mode", "arcade"}, {"level", "7"}}, "--level: 7 is not between 1 and 6"},
        {{{"mode", "time-trial"}, {"stage", "1-1"}, {"tyres", "gravel"}},
         "--tyres: `gravel` is none of Slicks, Intermediate, Wets, Dry Gravel, Wet Gravel, Snow (or 1 .. 6)"},
        {{{"mode", "time-trial"}, {"stage", "1-1"}, {"tyres", " 7"}},
         "--tyres: `7` is none of Slicks, Intermediate, Wets, Dry Gravel, Wet Gravel, Snow (or 1 .. 6)"},
        {{{"mode", "time-trial"}, {"stage", "1-1"}, {"gear-ratio", "0"}}, "--gear-ratio: 0 is not between 1 and 5"},
        {{{"mode", "time-trial"}, {"stage", "1-1"}, {"gear-ratio", "6"}}, "--gear-ratio: 6 is not between 1 and 5"},
        {{{"mode", "time-trial"}, {"stage", "1-1"}, {"steering", "101"}}, "--steering: 101 is not between 0 and 100"},
        {{{"mode", "time-trial"}, {"stage", "1-1"}, {"suspension", "soft"}}, "--suspension: `soft` is not a number"},
        {{{"stage", "1-1"}, {"seed", "0x"}}, "--seed: `0x` is not a number"},
        {{{"stage", "1-1"}, {"seed", "-1"}}, "--seed: `-1` is not a number"},
        {{{"stage", "1-1"}, {"seed", " + "}}, "--seed: ` + ` is not a number"},
        {{{"stage", "1-1"}, {"seed", "0x1FFFFFFFF"}}, "--seed: `0x1FFFFFFFF` is not a number"},
        {{{"stage", "1-1"}, {"then", "Quit"}}, "--then: `Quit` is neither `menus` nor `quit`"},
        {{{"stage", "1-1"}, {"tyres", "wets"}},
         "--tyres does not go with --mode single: only a time trial has the service area's tune"},
        {{{"mode", "arcade"}, {"steering", "5"}},
         "--steering does not go with --mode arcade: only a time trial has the service area's tune"},
        {{{"stage", "1-1"}, {"level", "x"}}, "--level does not go with --mode single: only the arcade has levels"},
        {{{"mode", "arcade"}, {"stage", "1-1"}},
         "--stage does not go with --mode arcade: the arcade's levels hold their own stages"},
        {{{"mode", "arcade"}, {"stage-set", "1"}},
         "--stage-set does not go with --mode arcade: the arcade's levels hold their own stages"},
        {{{"mode", "arcade"}, {"car2", "1"}}, "--car2 does not go with --mode arcade: the arcade has one player"},
        {{{"mode", "a8"}, {"stage", "1-1"}},
         "--stage does not go with --mode a8: a championship's stages come in its order"},
        {{{"mode", "championship"}, {"level", "2"}},
         "--level does not go with --mode championship: only the arcade has levels"},
        {{{"mode", "arcade"}, {"players", "2"}},
         "--players 2 does not go with --mode arcade: the arcade has one player"},
        {{{"mode", "time-trial"}, {"stage", "1"}, {"players", "3"}},
         "--players 3 does not go with --mode time-trial: only the single rally has a split screen for more than two"},
        {{{"stage", "1-1"}, {"players", "2"}, {"car3", "1"}}, "--car3 needs --players 3 or more"},
        {{{"stage", "1-1"}, {"players", "3"}, {"car3", "1"}, {"car4", "1"}}, "--car4 needs --players 4 or more"},
    };
    // The refusal itself names the switch, so a failing row can be found without an extra message.
    for (const Case& c : cases) EXPECT_EQ(refused(c.pairs), c.refusal);
}

TEST(RaceSwitches, WordsFoldToLowerCaseLettersAndDigits) {
    // The byte \xe9 is not ASCII and is dropped like a space or a hyphen, so it cannot stop a
    // match. The escape ends there because 'g' is no hexadecimal digit.
    for (const char* word : {"Dry-Gravel", "dry gravel", "DRY_GRAVEL", "dry\xe9gravel"})
        EXPECT_EQ(fold_word(word), "drygravel") << word;
    // Digits survive the folding and the gaps between them do not, so "A8 - 2" and "a82" are the
    // same word.
    EXPECT_EQ(fold_word("A8 - 2"), "a82");
}

TEST(RaceSwitches, NamesMatchByNumberWholeWordOrOneHolder) {
    // Numbers in a query count from 1 and the answers from 0. The empty entry keeps its place, so
    // "Wets" is still number 3 and index 2.
    const std::vector<std::optional<std::string>> names{"Slicks", std::nullopt, "Wets", "Wet Gravel", "Dry Gravel",
                                                        "Area 51"};
    // A whole folded word wins over a part: "WETS" is exactly "wets" and gives index 2, while
    // "wet" is only a part of "wets" and "wetgravel", so both are reported. "dry" is held by one
    // name and is enough. "--" folds to nothing and must match nothing, since an empty word is a
    // part of every name.
    struct Case {
        NameOrNumber query;
        // Found carries one index, and Ambiguous lists every holder in the order of the names, so
        // that a refusal can show the choices.
        NameMatch match;
    } cases[] = {
        {std::uint32_t{1}, Found{0}},
        {std::uint32_t{2}, NotFound{}},  // an absent name is never taken, not even by its number
        {std::uint32_t{0}, NotFound{}},
        {std::uint32_t{51}, Found{5}},  // past the list: matched as the text "51"
        {std::string("WETS"), Found{2}},
        {std::string("wet"), Ambiguous{{2, 3}}},
        {std::string("gravel"), Ambiguous{{3, 4}}},
        {std::string("dry"), Found{4}},
        {std::string("--"), NotFound{}},
        {std::string("snow"), NotFound{}},
    };
    // A number past the six entries is searched for as text, so 51 finds "Area 51" through its
    // folded form "area51". A number inside the list never falls back this way, as the empty entry
    // 2 shows.
    for (const Case& c : cases) EXPECT_EQ(match_name(c.query, names), c.match) << name_or_number_form(c.query);
}

TEST(RaceSwitches, TheEncoderWordIsTrimmedAndCaseBlind) {
    EXPECT_EQ(parse_encoder_word(" Automatic "), encoder_automatic);
    EXPECT_EQ(parse_encoder_word("SOFTWARE"), encoder_software);
    // The word has to match whole: neither the beginning "soft" nor the longer "automatically" is
    // taken. An empty or strange word gives the unknown value and no refusal.
    for (const char* other : {"", "soft", "software x", "automatically"})
        EXPECT_EQ(parse_encoder_word(other), encoder_unknown) << other;
}

TEST(RaceSwitches, TheLaunchRecordsLogFieldByField) {
    // One car fills all four places of the log although there is one player, because the absent
    // cars are filled in while the switches are read and not when a player needs them.
    EXPECT_EQ(launch_form(parsed({{"stage", "4-5"}, {"car", "3"}, {"then", "quit"}})),
              "Launch { mode: Single, stage: Some(Place { rally: 4, stage: 5 }), level: None, tune: Tune { tyres: "
              "None, gear_ratio: None, ride_height: None, suspension: None, brake_balance: None, steering: None }, "
              "stage_set: None, cars: [Some(Number(3)), Some(Number(3)), Some(Number(3)), Some(Number(3))], gearbox: "
              "None, players: 1, seed: None, then: Quit }");
    // Names are quoted and numbers are not, so the log tells a stage set given as 2 from one named
    // "2". The tyres show the kept value, 2 for the third choice.
    EXPECT_EQ(launch_form(parsed({{"mode", "time-trial"},
                                  {"stage", "Fogo"},
                                  {"tyres", "wets"},
                                  {"stage-set", "2"},
                                  {"gearbox", "manual"},
                                  {"seed", "7"}})),
              "Launch { mode: TimeTrial, stage: Some(Name(\"Fogo\")), level: None, tune: Tune { tyres: Some(2), "
              "gear_ratio: None, ride_height: None, suspension: None, brake_balance: None, steering: None }, "
              "stage_set: Some(Number(2)), cars: [None, None, None, None], gearbox: Some(Name(\"manual\")), players: "
              "1, seed: Some(7), then: Menus }");
    // The first 60 characters end inside "tune: Tune", enough to show the level without repeating
    // the empty tune.
    EXPECT_EQ(launch_form(parsed({{"mode", "arcade"}, {"level", "3"}})).substr(0, 60),
              "Launch { mode: Arcade, stage: None, level: Some(3), tune: Tu");
    EXPECT_EQ(replay_launch_form({ReplaySlot{7}, Then::Quit}), "ReplayLaunch { replay: Slot(7), then: Quit }");
    EXPECT_EQ(replay_launch_form({ReplayFile{"a b.zelr"}, Then::Menus}),
              "ReplayLaunch { replay: File(\"a b.zelr\"), then: Menus }");
    EXPECT_EQ(net_launch_form({NetHost{}, std::nullopt, std::nullopt, Then::Menus}),
              "NetLaunch { role: Host, name: None, port: None, then: Menus }");
    // The join address is logged as the text it holds, port included, and the separate port field
    // is logged beside it.
    EXPECT_EQ(net_launch_form({NetJoin{"pc:2300"}, std::string("Ann"), std::uint16_t{2300}, Then::Quit}),
              "NetLaunch { role: Join(\"pc:2300\"), name: Some(\"Ann\"), port: Some(2300), then: Quit }");
}

}  // namespace race_switches_test
}  // namespace zelk::menu::launch
