// The race sound load: the set commands for the players and cars of a race, the single samples of
// the third and fourth cars or the shown cars, and the speech name keys it rewrites.
#include "sound/race_load.hpp"

#include <gtest/gtest.h>

#include "audio/sample_table.hpp"
#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

// Loads the sounds of a race into a shared queue and reads back which sets and samples were asked
// for. A command is reduced to its list kind and number: kind 1 is a whole set, kind 2 a single
// sample, kind 3 the speech. The player and car counts and the flags in RaceSounds decide what is
// sent. Reading the queue empties it, so each later load is judged on its own commands. Loading
// speech also rewrites the name keys.
struct SetCommand {
    std::uint32_t list_kind, number;
    friend bool operator==(const SetCommand&, const SetCommand&) = default;
};

class RaceLoad : public ::testing::Test {
protected:
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    std::unique_ptr<race::RaceSounds> sounds = test::eight_car_sounds();
    void SetUp() override {
        shared->names_store = audio::names_store_bytes();
        // Row 0 belongs to car kind 0. Its columns 0, 10 and 20 hold the three samples of a car,
        // and the values 10, 20 and 30 make each one easy to trace in the numbers sent.
        sounds->car_sound_sets[0][0] = 10;
        sounds->car_sound_sets[0][10] = 20;
        sounds->car_sound_sets[0][20] = 30;
    }
    std::vector<SetCommand> sent() {
        std::vector<SetCommand> commands;
        for (const auto& c : test::taken_commands(*shared)) {
            // Checked for each command, so a command of another kind in the queue fails the test
            // that reads it.
            EXPECT_EQ(c.u32(0), static_cast<std::uint32_t>(audio::CommandKind::SoundSet));
            commands.push_back({c.u8(audio::set_fields::list_kind), c.u32(audio::set_fields::number)});
        }
        return commands;
    }
    static std::size_t of_kind(const std::vector<SetCommand>& commands, std::uint32_t kind) {
        return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(),
                                                       [kind](const SetCommand& c) { return c.list_kind == kind; }));
    }
};

TEST_F(RaceLoad, OnePlayerAndTwoCarsSendFiveSets) {
    sounds->player_count = 1;
    sounds->sound_object_count = 2;
    ASSERT_TRUE(load_race_sound_sets(*sounds, *shared, std::nullopt).ok());
    const auto commands = sent();
    EXPECT_EQ(commands.size(), 5u);
    EXPECT_EQ(of_kind(commands, 1), 5u);
}

TEST_F(RaceLoad, FourPlayersAddTheOtherCarsSamplesAndTheirSpeech) {
    sounds->player_count = 4;
    sounds->sound_object_count = 4;
    sounds->player_sound_slots = 4;
    ASSERT_TRUE(load_race_sound_sets(*sounds, *shared, std::nullopt).ok());
    const auto commands = sent();
    // Seven sets, then three samples for each of the third and fourth cars, then one speech list.
    // The order matters, since the slices below rely on it.
    ASSERT_EQ(commands.size(), 7u + 6u + 1u);
    EXPECT_EQ(of_kind(commands, 1), 7u);
    const std::vector<SetCommand> singles(commands.begin() + 7, commands.begin() + 13);
    // The third car's samples are 10, 20 and 30 raised by 461; the fourth car's are one higher
    // again.
    EXPECT_EQ(singles, (std::vector<SetCommand>{{2, 471}, {2, 481}, {2, 491}, {2, 472}, {2, 482}, {2, 492}}));
    EXPECT_EQ(commands.back(), (SetCommand{3, 1085}));
    EXPECT_EQ(shared->name_keys[1085].load(), audio::male_speech_key);

    // With the voices marked from the drivers the other cars get no samples of their own.
    sounds->mark_by_drivers = 1;
    ASSERT_TRUE(load_race_sound_sets(*sounds, *shared, std::nullopt).ok());
    EXPECT_EQ(of_kind(sent(), 2), 0u);
}

TEST_F(RaceLoad, ASharedSetSendsOneSetAndThreeSamplesPerShownCar) {
    sounds->sound_set_shared = 1;
    sounds->car_list_given = 1;
    // A list longer than eight is accepted, and the two extra entries add no commands.
    const std::vector<std::uint32_t> kinds(10, 0);  // past the eighth are ignored
    ASSERT_TRUE(load_race_sound_sets(*sounds, *shared, kinds).ok());
    const auto commands = sent();
    ASSERT_EQ(commands.size(), 1u + 3u * 8u);
    EXPECT_EQ(of_kind(commands, 1), 1u);
    std::vector<std::uint32_t> firsts;
    // Skips the one set, then takes the first of each car's three samples: for car 2 that is
    // command 1 + 3 * 2 = 7.
    for (std::size_t e = 0; e < 8; ++e) firsts.push_back(commands[1 + 3 * e].number);
    // Cars go in pairs: the second of a pair is one above the first, and the pairs start at 10
    // plus 0, 461, 669 and 877.
    EXPECT_EQ(firsts, (std::vector<std::uint32_t>{10, 11, 471, 472, 679, 680, 887, 888}));

    // Without a list of shown cars the shared set goes out alone.
    ASSERT_TRUE(load_race_sound_sets(*sounds, *shared, std::nullopt).ok());
    EXPECT_EQ(sent().size(), 1u);
    const std::vector<std::uint32_t> bad{34};
    EXPECT_EQ(load_race_sound_sets(*sounds, *shared, bad).error().text,
              "a car's kind past the table of sound sets");
}

TEST_F(RaceLoad, SpeechVoicesChooseTheListsOfThePlayers) {
    struct Case {
        std::uint32_t a, b, list_a, list_b;
    };
    // The two voices are independent. Voice 0 starts its list at key 3514 and voice 1 at 6836; the
    // first player's list begins at sample 237 and the second's at 238.
    for (const Case& c : {Case{0, 0, 3514, 3514}, Case{1, 0, 6836, 3514}, Case{0, 1, 3514, 6836}, Case{1, 1, 6836, 6836}}) {
        ASSERT_TRUE(set_speech_keys(*shared, first_speech_sample, c.a, c.b).ok());
        EXPECT_EQ(shared->name_keys[237].load(), c.list_a) << c.a << c.b;
        EXPECT_EQ(shared->name_keys[238].load(), c.list_b) << c.a << c.b;
    }
    // Each key follows the one before by the name's length and its end.
    const auto name = audio::sample_name(shared->names_store, shared->name_keys[237].load());
    ASSERT_TRUE(name.ok());
    // The lists are interleaved, so the name after sample 237 in the same list is 239, not 238.
    // The 1 added is for the zero that ends the name.
    EXPECT_EQ(shared->name_keys[239].load(), shared->name_keys[237].load() + name.value().size() + 1);
}

TEST_F(RaceLoad, RefusalsSendNothing) {
    // There are eight objects, 0 to 7, so 8 is the first number refused.
    sounds->player_objects = {8, 1};
    EXPECT_EQ(load_race_sound_sets(*sounds, *shared, std::nullopt).error().text, "a car's number past the sound objects");
    // The valid numbers are put back so that the next refusal comes from the car's kind.
    sounds->player_objects = {0, 1};
    sounds->objects[0].write()->car_kind = 34;
    EXPECT_EQ(load_race_sound_sets(*sounds, *shared, std::nullopt).error().text,
              "a car's kind past the table of sound sets");
    // Nothing from either refused load is in the queue, so the checks come before the first
    // command and a race is not left half loaded.
    EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace zelk::sound
