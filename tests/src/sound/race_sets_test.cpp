// The race's sound-set steps and the commands they send, and the speech names' lengths.
#include "sound/race_sets.hpp"

#include <gtest/gtest.h>

#include "audio/sample_table.hpp"

namespace zelk::sound {
namespace {

// Reduces the steps to their numbers, so that a test can compare their order without the values
// they carry.
std::vector<std::uint32_t> step_numbers(const std::vector<SetStep>& steps) {
    std::vector<std::uint32_t> numbers;
    for (const SetStep& step : steps) numbers.push_back(step.step);
    return numbers;
}

TEST(RaceSets, TheStepsFollowThePlayersAndTheCars) {
    // Step 5 appears when there are more cars than players, so four players in four cars go
    // without it. A second player adds step 3 and two of step 4.
    EXPECT_EQ(step_numbers(race_set_steps(false, 5, 0, 1, 2)), (std::vector<std::uint32_t>{1, 2, 2, 2, 5}));
    EXPECT_EQ(step_numbers(race_set_steps(false, 5, 6, 4, 4)), (std::vector<std::uint32_t>{1, 2, 2, 2, 3, 4, 4}));
    EXPECT_EQ(step_numbers(race_set_steps(false, 5, 6, 2, 8)), (std::vector<std::uint32_t>{1, 2, 2, 2, 3, 4, 4, 5}));
    // A shared set replaces the whole list with one step, whatever the counts.
    EXPECT_EQ(race_set_steps(true, 5, 6, 2, 8), (std::vector<SetStep>{{0, 0, 0}}));
}

TEST(RaceSets, EachStepLoadsOneEntryOfTheStore) {
    struct Case {
        SetStep step;
        std::uint32_t section, entry;
    };
    // The entry is mostly three times the value: 5 gives 15 and 33 gives 99. Value 34 is the
    // exception, landing on 51 and not 102.
    const Case cases[] = {{{0, 0, 0}, 8, 0},  {{1, 5, 0}, 0, 15}, {{1, 34, 0}, 0, 51}, {{3, 33, 0}, 3, 99},
                          {{2, 0, 1}, 7, 0},  {{2, 0, 2}, 2, 0},  {{4, 0, 1}, 5, 0},   {{5, 0, 0}, 6, 0}};
    for (const Case& c : cases) {
        const audio::AudioCommand command = set_step_command(c.step).value();
        EXPECT_EQ(command.u8(audio::set_fields::list_kind), 1);
        EXPECT_EQ(command.u8(audio::set_fields::section), c.section) << c.step.step << " " << c.step.value;
        EXPECT_EQ(command.u32(audio::set_fields::number), c.entry) << c.step.step << " " << c.step.value;
    }
    EXPECT_FALSE(set_step_command({1, 36, 0}).ok());
}

TEST(RaceSets, SpeechNamesFollowOneAnother) {
    const auto male = speech_name_lengths(audio::names_store_bytes(), audio::male_speech_key).value();
    // The lengths leave out the ending zero: the first name counts 27 characters and takes 28
    // bytes in the store.
    EXPECT_EQ(male[0], std::string("files\\%speech\\m\\count\\1.wav").size());
    EXPECT_EQ(male[94], std::string("files\\%speech\\m\\comment\\wonchamp.wav").size());
    EXPECT_FALSE(speech_name_lengths(audio::names_store_bytes(), 3).ok());
}

}  // namespace
}  // namespace zelk::sound
