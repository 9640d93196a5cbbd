// The demo folder's race heard: its sounds set up by the launch's own steps on the race sound
// data the game carries built in, the race run by the race loop with the car dynamics and the
// scripted tape, and at every turn the sound layer's mix (what the device's callback plays) of
// the time the last turn covered. The player's engine sounds from the start, its pitch follows
// the revs, the start's countdown is spoken on its seconds over it, and from the go the car's
// running sounds and the co-driver's calls join.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "../game_folder/demo_folder.hpp"
#include "drive/drive_step.hpp"
#include "files/paths/directories.hpp"
#include "race_audio.hpp"
#include "race_run.hpp"
#include "sound/launch_sounds.hpp"
#include "sound/pace_notes.hpp"
#include "physics/course/split_crossing.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/demo/folder_race.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t output_rate = 44100;

// One turn of the heard race: the race's time when the turn's mix began, the player's engine
// revs as its sound object held them for the turn's sound step, and what was heard.
struct HeardRaceTurn {
    std::uint32_t ms = 0;
    std::int32_t revs = 0;
    HeardTurn heard;

    const SoundingVoice* voice_of(std::int32_t sample) const {
        for (const SoundingVoice& voice : heard.sounding)
            if (voice.sample == sample) return &voice;
        return nullptr;
    }
};

// The engine layers of the player's car as its kind's built-in sound set gives them: the sample
// each plays for player 1 (layer 2 is the speed layer) and layer 0's rate over the revs.
struct EngineLayers {
    std::array<std::int32_t, 3> samples{};
    float revs_low = 0, revs_high = 0, rate_low = 0, rate_high = 0;

    double idle_rate(std::int32_t revs) const {
        return (revs - revs_low) / (revs_high - revs_low) * (rate_high - rate_low) + rate_low;
    }
};

EngineLayers engine_layers(const Owners& owners, std::uint32_t car_kind) {
    const race::RaceSounds& sounds = *owners.sounds->race_sounds;
    const auto& record = sounds.car_sound_sets[sounds.kind_to_set[car_kind]];
    const auto f = [&record](std::size_t word) { return std::bit_cast<float>(record[word]); };
    return {{static_cast<std::int32_t>(record[0]), static_cast<std::int32_t>(record[10]),
             static_cast<std::int32_t>(record[20])},
            f(31), f(32), f(4), f(5)};
}

struct HeardRace {
    EngineLayers engine;
    std::array<bool, 3> layers_ready{};  // each layer's sample had a voice made once the set-up ended
    std::vector<HeardRaceTurn> turns;
    std::string failure;      // the audio engine's first refusal
    std::uint8_t first_note = 0;  // the code of the stage's first pace note
    HeardTurn after_end;          // a turn heard after the race tidy stopped the sounds
};

// The race of one player on the demo stage for the seconds, at 50 frames a second (one sound
// step a frame); `before_turn`, when given, readies the owners at the start of every turn.
HeardRace heard_race(std::uint32_t seconds, const std::function<void(Owners&)>& before_turn = {}) {
    static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
    std::unique_ptr<RaceAudio> audio;
    Owners* raced = nullptr;
    HeardRace heard;
    std::uint32_t clock = 0;
    RaceRunSettings settings;
    settings.cars = 1;
    settings.players = 1;
    settings.frames_per_second = 50;
    settings.seconds = seconds;
    settings.tape = test::scripted_tape(1);
    settings.prepare = [&](Owners& owners) {
        level = std::make_unique<race::OwnedLevel>();
        const Status ready = ready_folder_race(owners, *level, demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
        {
            namespace pn = race::pace_notes;
            const auto notes = owners.session->pace_notes.read();
            heard.first_note = notes->u8(pn::text + notes->u32(pn::group_texts));
        }
        const auto car_kind = static_cast<std::uint32_t>(demo().car_model);
        heard.engine = engine_layers(owners, car_kind);
        audio = std::make_unique<RaceAudio>(owners);
        const Status sounds = audio->set_up(car_kind);
        ASSERT_TRUE(sounds.ok()) << sounds.error().text;
        for (std::size_t l = 0; l < 3; ++l)
            heard.layers_ready[l] = owners.audio->first_voice[static_cast<std::size_t>(heard.engine.samples[l])].load() != 0;
        raced = &owners;
    };
    settings.each_turn = [&](std::uint32_t ms) {
        if (audio == nullptr) return;
        if (before_turn) before_turn(*raced);
        HeardRaceTurn turn;
        turn.ms = clock;
        turn.revs = raced->sounds->race_sounds->objects[0].read()->revs;
        turn.heard = audio->turn(std::size_t{ms} * output_rate / 1000);
        heard.turns.push_back(std::move(turn));
        clock += ms;
    };
    settings.tidy = [&](Owners& owners) {
        if (audio != nullptr) {
            // The race tidy's stop of the race's sounds.
            const Status stopped = race::stop_sounds(*owners.sounds->race_sounds, sound::audio_calls(owners));
            EXPECT_TRUE(stopped.ok()) << stopped.error().text;
            heard.after_end = audio->turn(std::size_t{output_rate} / 50);
            heard.failure = audio->failure();
        }
        audio.reset();
        tidy_folder_race(owners);
    };
    (void)run_race(settings);
    return heard;
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// How often the left channel changes sign: the mix's pitch.
std::size_t sign_changes(const std::vector<std::int16_t>& samples) {
    std::size_t changes = 0;
    for (std::size_t k = 2; k < samples.size(); k += 2)
        if ((samples[k] < 0) != (samples[k - 2] < 0)) ++changes;
    return changes;
}

// The turns from `from` ms on in which the sample sounds.
std::vector<std::uint32_t> turns_sounding(const HeardRace& race, std::int32_t sample, std::uint32_t from = 0) {
    std::vector<std::uint32_t> at;
    for (const HeardRaceTurn& turn : race.turns)
        if (turn.ms >= from && turn.voice_of(sample) != nullptr) at.push_back(turn.ms);
    return at;
}

class HeardFolderRace : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
        // The language's folder, as the start-up leaves it from the folder's language list.
        ASSERT_TRUE(install::set_folder(1, "english\\").ok());
    }
};

TEST_F(HeardFolderRace, ThePlayersEngineIsHeardFromTheStartAndItsPitchFollowsTheRevs) {
    const HeardRace race = heard_race(3);
    EXPECT_EQ(race.failure, "");
    ASSERT_GE(race.turns.size(), 140u);
    std::size_t engine_turns = 0;
    for (const HeardRaceTurn& turn : race.turns) {
        // The first sound steps come with the race's first frames; from then on the engine plays.
        if (turn.ms < 40) continue;
        const SoundingVoice* idle = turn.voice_of(race.engine.samples[0]);
        const SoundingVoice* load = turn.voice_of(race.engine.samples[1]);
        ASSERT_NE(idle, nullptr) << turn.ms << " ms";
        ASSERT_NE(load, nullptr) << turn.ms << " ms";
        EXPECT_GT(rms(turn.heard.samples), 100.0) << turn.ms << " ms";
        // Heard from the car itself: no fading and no Doppler shift, the layers at the revs' rate.
        EXPECT_EQ(idle->volume, 64u) << turn.ms << " ms";
        const double rate = race.engine.idle_rate(turn.revs);
        EXPECT_NEAR(idle->rate, rate, 0.005 * rate) << turn.ms << " ms";
        EXPECT_EQ(load->rate, idle->rate) << turn.ms << " ms";
        ++engine_turns;
    }
    EXPECT_GE(engine_turns, 140u);
    // The revs climb from the start; the mix climbs with them, its pitch nearly doubled once they
    // stand at their height.
    const auto at = [&race](std::uint32_t ms) {
        return *std::find_if(race.turns.begin(), race.turns.end(), [ms](const HeardRaceTurn& t) { return t.ms == ms; });
    };
    const HeardRaceTurn& low = at(60);
    const HeardRaceTurn& high = at(1000);
    ASSERT_LT(low.revs, 5000);
    ASSERT_GT(high.revs, 9000);
    EXPECT_GT(static_cast<double>(sign_changes(high.heard.samples)), 1.6 * static_cast<double>(sign_changes(low.heard.samples)));
}

TEST_F(HeardFolderRace, TheLaunchsSoundStepsReadyTheCarKindsBuiltInEngineAndStartItsVoice) {
    const HeardRace race = heard_race(1);
    EXPECT_EQ(race.failure, "");
    // The built-in set of the car's kind names three distinct samples, each loaded with a voice
    // by the launch's race sound load before the race's first frame.
    EXPECT_NE(race.engine.samples[0], race.engine.samples[1]);
    EXPECT_NE(race.engine.samples[1], race.engine.samples[2]);
    EXPECT_LT(race.engine.revs_low, race.engine.revs_high);
    for (std::size_t l = 0; l < 3; ++l) EXPECT_TRUE(race.layers_ready[l]) << "layer " << l;
    // The engine's voice starts with the race's first sound steps; the speed layer waits for the go.
    const auto idle = turns_sounding(race, race.engine.samples[0]);
    ASSERT_FALSE(idle.empty());
    EXPECT_LE(idle.front(), 40u);
    EXPECT_GE(idle.size(), 45u);
    EXPECT_TRUE(turns_sounding(race, race.engine.samples[2]).empty());
}

// A second player in a car of another kind: the launch's race sound load asks for each player's
// own set of its car's kind (the first player's from section 0, the second's from section 3), and
// the audio engine readies the second car's engine layers as its player's (one sample on).
TEST_F(HeardFolderRace, ASecondPlayersCarOfAnotherKindHasItsKindsSetLoaded) {
    Owners owners = owners::construct_owners();
    const auto first = static_cast<std::uint32_t>(demo().car_model);
    const std::uint32_t second = first + 5;
    ASSERT_NE(owners.sounds->race_sounds->kind_to_set[first], owners.sounds->race_sounds->kind_to_set[second]);
    RaceAudio audio(owners);
    const Status ready = audio.set_up_players({first, second});
    ASSERT_TRUE(ready.ok()) << ready.error().text;
    (void)audio.turn(0);
    EXPECT_EQ(audio.failure(), "");
    const std::vector<audio::AudioCommand> sets = audio.carried_sets();
    auto asked = [&sets](std::uint8_t section, std::uint32_t entry) {
        return std::any_of(sets.begin(), sets.end(), [&](const audio::AudioCommand& c) {
            return c.u8(audio::set_fields::list_kind) == static_cast<std::uint8_t>(audio::ListKind::SetsEntry) &&
                   c.u8(audio::set_fields::section) == section && c.u32(audio::set_fields::number) == entry;
        });
    };
    EXPECT_TRUE(asked(0, 3 * first)) << "the first player's set";
    EXPECT_TRUE(asked(3, 3 * second)) << "the second player's set";
    EXPECT_FALSE(asked(3, 3 * first));
    // The idle and load layers of each car, as its player hears them (the second player's one
    // sample on from the first's).
    const EngineLayers mine = engine_layers(owners, first), theirs = engine_layers(owners, second);
    for (std::size_t l = 0; l < 2; ++l) {
        EXPECT_NE(owners.audio->first_voice[static_cast<std::size_t>(mine.samples[l])].load(), 0u) << "layer " << l;
        EXPECT_NE(owners.audio->first_voice[static_cast<std::size_t>(theirs.samples[l]) + 1].load(), 0u) << "layer " << l;
        EXPECT_EQ(owners.audio->first_voice[static_cast<std::size_t>(mine.samples[l]) + 1].load(), 0u) << "layer " << l;
    }
}

TEST_F(HeardFolderRace, TheCountdownIsSpokenOnItsSecondsOverTheEngine) {
    const HeardRace race = heard_race(9);
    EXPECT_EQ(race.failure, "");
    // The countdown's calls, five to one and "go", one a second from the third second.
    for (std::size_t call = 0; call < drive::countdown_samples.size(); ++call) {
        const std::int32_t sample = drive::countdown_samples[call];
        const std::uint32_t due = 3000 + 1000 * static_cast<std::uint32_t>(call);
        std::vector<std::uint32_t> heard_at;
        double over = 0, under = 0;
        for (const HeardRaceTurn& turn : race.turns) {
            if (turn.voice_of(sample) == nullptr) continue;
            heard_at.push_back(turn.ms);
            over += rms(turn.heard.samples);
        }
        ASSERT_FALSE(heard_at.empty()) << "sample " << sample;
        EXPECT_GE(heard_at.front(), due) << "sample " << sample;
        EXPECT_LE(heard_at.front(), due + 40) << "sample " << sample;
        // It plays its tenth of a second (a turn either side) and adds to the engine's mix.
        EXPECT_LE(heard_at.back() - heard_at.front(), 120u) << "sample " << sample;
        for (const HeardRaceTurn& turn : race.turns)
            if (turn.ms + 200 == heard_at.front()) under = rms(turn.heard.samples);
        EXPECT_GT(over / static_cast<double>(heard_at.size()), 1.3 * under) << "sample " << sample;
    }
}

TEST_F(HeardFolderRace, TheStartsStageSoundIsHeardOnceAsTheRaceBegins) {
    const HeardRace race = heard_race(1);
    EXPECT_EQ(race.failure, "");
    const std::int32_t start_sound = 427;
    const auto heard = turns_sounding(race, start_sound);
    ASSERT_FALSE(heard.empty());
    EXPECT_LE(heard.front(), 40u) << "with the first sound steps";
    EXPECT_LE(heard.back() - heard.front(), 120u) << "once, for its tenth of a second";
}

// With the marks settings asking for the particle bursts (and the first car for its mark slots),
// the bursts' launch and burst cues are heard as the stage's sounds 430 and 431, over and over.
TEST_F(HeardFolderRace, TheParticleBurstsLaunchAndBurstSoundsAreHeardWhenTheMarksAskForThem) {
    const HeardRace race = heard_race(4, [](Owners& owners) {
        auto record = owners.session->car_records.write();
        record->set_i32(marks_settings::particles_switch, 1);
        record->set_u32(marks_settings::car_part(0) + marks_settings::slot_request, 1);
    });
    EXPECT_EQ(race.failure, "");
    for (const std::int32_t sample : {430, 431}) {
        const auto heard = turns_sounding(race, sample);
        ASSERT_FALSE(heard.empty()) << "sample " << sample;
        EXPECT_GT(heard.back(), heard.front()) << "sample " << sample << " heard more than once";
    }
    // Without the switch the bursts stay dark and silent.
    const HeardRace quiet = heard_race(2);
    for (const std::int32_t sample : {430, 431}) EXPECT_TRUE(turns_sounding(quiet, sample).empty()) << sample;
}

// The stage's sound spot stands beside the start line, where the car waits for the go: the first
// view gathers it around its camera, the after-views step hands it to the car sounds and its spot
// voice plays the sample of its kind.
TEST_F(HeardFolderRace, TheSoundSpotBesideTheStartIsHeardAsItsKindsSample) {
    const HeardRace race = heard_race(2);
    EXPECT_EQ(race.failure, "");
    const auto heard = turns_sounding(race, demo_sound_spot_sample);
    ASSERT_FALSE(heard.empty());
    EXPECT_LE(heard.front(), 100u) << "from the first frames";
    EXPECT_GE(heard.size(), race.turns.size() - 5) << "its voice, of a kind without a pause, plays on";
    for (const HeardRaceTurn& turn : race.turns)
        if (const SoundingVoice* voice = turn.voice_of(demo_sound_spot_sample)) {
            EXPECT_GT(voice->volume, 0u) << turn.ms;
        }
}

TEST_F(HeardFolderRace, TheRaceTidySilencesEverySound) {
    const HeardRace race = heard_race(2);
    EXPECT_EQ(race.failure, "");
    ASSERT_FALSE(race.turns.back().heard.sounding.empty()) << "the engine plays to the end";
    EXPECT_TRUE(race.after_end.sounding.empty());
    EXPECT_EQ(rms(race.after_end.samples), 0.0);
}

TEST_F(HeardFolderRace, FromTheGoTheCarsRunningAndTheCoDriversFirstCallAreHeard) {
    const HeardRace race = heard_race(20);
    EXPECT_EQ(race.failure, "");
    const std::uint32_t go = 8000;
    // The speed layer and the wheels' surface sounds start once the car is let go, not before.
    const auto speed = turns_sounding(race, race.engine.samples[2]);
    ASSERT_FALSE(speed.empty());
    EXPECT_GE(speed.front(), go);
    EXPECT_GE(speed.size(), 300u);
    // (Samples 140..209 are the surfaces' sounds.)
    std::uint32_t surface_from = 0;
    for (const HeardRaceTurn& turn : race.turns)
        for (const SoundingVoice& voice : turn.heard.sounding)
            if (voice.sample >= 140 && voice.sample <= 209 && surface_from == 0) surface_from = turn.ms;
    EXPECT_GE(surface_from, go);
    EXPECT_LT(surface_from, go + 2000);
    // The co-driver reads the stage's first note once the car reaches it: its call, spoken once.
    const std::span<const std::int32_t> call = sound::cue_samples(race.first_note);
    ASSERT_FALSE(call.empty()) << "note " << int{race.first_note};
    const auto spoken = turns_sounding(race, call.front());
    ASSERT_FALSE(spoken.empty()) << "sample " << call.front();
    EXPECT_GE(spoken.front(), 10000u) << "the calls begin ten seconds into the run";
    EXPECT_LE(spoken.back() - spoken.front(), 120u) << "one call";
}

// A second into the race every checkpoint's course direction is turned half a turn, so the car
// stands turned against the course from then on: three seconds later the split crossing queues
// the wrong-way warning on its player's sound record, and the co-driver speaks it. The same race
// unturned never hears it.
TEST_F(HeardFolderRace, ACarTurnedAgainstTheCourseHearsTheWrongWayWarningAfterThreeSeconds) {
    namespace cp = session::checkpoints;
    std::uint32_t turn = 0;
    const HeardRace race = heard_race(6, [&turn](Owners& owners) {
        if (++turn != 50) return;  // one second at 50 frames a second
        auto tables = session::write(owners.session->checkpoint_tables);
        auto& t = tables.image();
        for (std::size_t word = cp::c_first_word + 2; word < cp::c_first_word + cp::c_entries; ++word)
            t.set_u32(4 * word, t.u32(4 * word) + 0x80000000u);
    });
    EXPECT_EQ(race.failure, "");
    const std::span<const std::int32_t> warning = sound::cue_samples(physics::wrong_way_cue);
    ASSERT_FALSE(warning.empty());
    const auto spoken = turns_sounding(race, warning.front());
    ASSERT_FALSE(spoken.empty()) << "sample " << warning.front();
    EXPECT_GE(spoken.front(), 3900u) << "three seconds turned";
    EXPECT_LT(spoken.front(), 4500u);
    EXPECT_TRUE(turns_sounding(heard_race(6), warning.front()).empty());
}

}  // namespace
}  // namespace zelk::test
