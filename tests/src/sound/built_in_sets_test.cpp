// The sound data the owners are built with: every car kind has a sound set whose engine samples
// are files the names store names, and the lists a race loads hold every sample that the
// player's car, its co-driver and the stage can play.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <set>
#include <string>

#include "audio/commands.hpp"
#include "audio/sample_table.hpp"
#include "drive/drive_step.hpp"
#include "owners/owners.hpp"
#include "sound/car/stage_sounds.hpp"
#include "sound/car/surface_sounds.hpp"
#include "sound/pace_notes.hpp"
#include "sound/race_sets.hpp"

namespace zelk::sound {
namespace {

constexpr std::uint32_t end_of_list = 0xFFFFFFFFu, passed_over = 0xFFFFFFFEu;

class BuiltInSounds : public ::testing::Test {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    const race::RaceSounds& race = *owners->sounds->race_sounds;

    // The samples of the list at an entry of a section, walked as the audio thread walks it; an
    // unended list gives a sample past the last.
    std::vector<std::uint32_t> list(std::uint32_t section, std::uint32_t entry) const {
        std::vector<std::uint32_t> samples;
        for (std::uint32_t n = 0;; ++n) {
            const auto word = audio::sets_store_entry(owners->sounds->sets_store, section, entry, n);
            if (!word || *word == end_of_list) return samples;
            if (*word != passed_over) samples.push_back(*word);
        }
    }

    // The samples of the list a race set step's command loads.
    std::vector<std::uint32_t> list(const SetStep& step) const {
        const auto command = set_step_command(step);
        if (!command.ok()) {
            ADD_FAILURE() << command.error().text;
            return {};
        }
        return list(command->u8(audio::set_fields::section), command->u32(audio::set_fields::number));
    }

    // The samples a race's set steps load, one list after another.
    std::vector<std::uint32_t> loaded_by(const std::vector<SetStep>& steps) const {
        std::vector<std::uint32_t> samples;
        for (const SetStep& step : steps) {
            const std::vector<std::uint32_t> more = list(step);
            samples.insert(samples.end(), more.begin(), more.end());
        }
        return samples;
    }

    // The file a sample's name key names, empty when it names none.
    std::string file_of(std::uint32_t sample) const {
        if (sample > last_sample) return "";
        const auto name = audio::sample_name(owners->audio->names_store, owners->audio->name_keys[sample].load());
        return name.ok() ? std::string(*name) : std::string();
    }
};

bool holds(const std::vector<std::uint32_t>& list, std::uint32_t sample) {
    return std::find(list.begin(), list.end(), sample) != list.end();
}

TEST_F(BuiltInSounds, EveryCarKindHasASoundSetOfNamedEngineSamples) {
    // The voice offsets of players 1 and 2 and of the cars heard as voices 2 and 3.
    constexpr std::uint32_t voice_offsets[] = {0, 1, 461, 462};
    for (std::uint32_t kind = 0; kind < race::car_kind_count; ++kind) {
        const std::uint32_t set = race.kind_to_set[kind];
        ASSERT_LT(set, race::sound_kind_count) << "kind " << kind;
        const auto& record = race.car_sound_sets[set];
        const auto f = [&record](std::size_t word) { return std::bit_cast<float>(record[word]); };
        EXPECT_LT(f(31), f(32)) << "kind " << kind << ": the revs range";
        std::set<std::uint32_t> bases;
        for (std::size_t layer = 0; layer < 3; ++layer) {
            const std::size_t w = 10 * layer;
            bases.insert(record[w]);
            EXPECT_GT(f(w + 4), 0.0f) << "kind " << kind << " layer " << layer;
            EXPECT_LE(f(w + 4), f(w + 5)) << "kind " << kind << " layer " << layer;
            EXPECT_GE(f(w + 7), 0.0f) << "kind " << kind << " layer " << layer;
            EXPECT_LE(f(w + 8), 64.0f) << "kind " << kind << " layer " << layer;
            for (const std::uint32_t offset : voice_offsets) {
                const std::string file = file_of(record[w] + offset);
                EXPECT_EQ(file.rfind("files\\d\\snd\\", 0), 0u)
                    << "kind " << kind << " layer " << layer << " voice offset " << offset << ": " << file;
            }
        }
        EXPECT_EQ(bases.size(), 3u) << "kind " << kind << ": three layers of their own";
        // A player's engine list loads the set's idle and load layers for that player's voice.
        const std::vector<std::uint32_t> first = list(SetStep{1, kind, 0}), second = list(SetStep{3, kind, 0});
        EXPECT_TRUE(holds(first, record[0]) && holds(first, record[10])) << "kind " << kind;
        EXPECT_TRUE(holds(second, record[0] + 1) && holds(second, record[10] + 1)) << "kind " << kind;
    }
    // The shared voices (-1 and -2) play the shared layer's base + 1 and its base.
    for (const std::uint32_t offset : {0u, 1u})
        EXPECT_FALSE(file_of(race.shared_engine_layer[0] + offset).empty()) << "shared layer + " << offset;
}

TEST_F(BuiltInSounds, EverySampleOfTheListsARaceLoadsIsNamed) {
    struct Entry {
        std::uint32_t section, entry;
    };
    std::vector<Entry> lists = {{1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}};
    for (std::uint32_t kind = 0; kind < 34; ++kind) lists.insert(lists.end(), {{0, 3 * kind}, {3, 3 * kind}});
    for (const Entry& at : lists) {
        const std::vector<std::uint32_t> samples = list(at.section, at.entry);
        EXPECT_FALSE(samples.empty()) << "section " << at.section << " entry " << at.entry;
        for (const std::uint32_t sample : samples)
            EXPECT_FALSE(file_of(sample).empty()) << "section " << at.section << " entry " << at.entry << ": sample " << sample;
    }
    // The front end's list, ended within its ten words.
    const auto& ten = owners->sounds->ten_list;
    const auto end = std::find(ten.begin(), ten.end(), end_of_list);
    ASSERT_NE(end, ten.end());
    for (auto it = ten.begin(); it != end; ++it) EXPECT_FALSE(file_of(*it).empty()) << "menu sample " << *it;
}

TEST_F(BuiltInSounds, ARaceLoadsEverySampleEachPlayersCarCoDriverAndTheStageCanPlay) {
    const std::uint32_t kind = 5;
    const auto& record = race.car_sound_sets[race.kind_to_set[kind]];
    const auto& area = surface_list_area();
    // Player 1 in a race of one, and player 2 (voice 1) in a race of two.
    for (const std::uint32_t voice : {0u, 1u}) {
        const std::vector<std::uint32_t> loaded =
            loaded_by(voice == 0 ? race_set_steps(false, kind, 0, 1, 1) : race_set_steps(false, 0, kind, 2, 2));
        std::vector<std::uint32_t> wanted = {record[0] + voice, record[10] + voice, record[20] + voice};
        // The surfaces: each set's first-pass samples of the voice (either bank) and its second-pass one.
        for (const auto& lists : surface_lists)
            wanted.insert(wanted.end(), {area[lists[0] / 4 + 1 + voice], area[lists[0] / 4 + 1 + (voice | 4)],
                                         area[lists[1] / 4 + 1 + voice]});
        wanted.insert(wanted.end(), slot_samples.begin(), slot_samples.end());
        wanted.insert(wanted.end(), stage_flag_samples.begin(), stage_flag_samples.end());
        wanted.insert(wanted.end(), random_flag_samples.begin(), random_flag_samples.end());
        wanted.push_back(delayed_stage_sample);
        wanted.insert(wanted.end(), duel_samples.begin(), duel_samples.end());
        // The co-driver: the countdown and every call, in the voice's own speech.
        for (const std::int32_t call : drive::countdown_samples) wanted.push_back(static_cast<std::uint32_t>(call) + voice);
        for (std::uint32_t code = 0; code <= last_cue_code; ++code)
            for (const std::int32_t sample : cue_samples(code)) wanted.push_back(static_cast<std::uint32_t>(sample) + voice);
        for (const std::uint32_t sample : wanted) EXPECT_TRUE(holds(loaded, sample)) << "voice " << voice << ": sample " << sample;
    }
}

}  // namespace
}  // namespace zelk::sound
