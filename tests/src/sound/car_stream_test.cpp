// The car choice screen's action: the wrapping of car, page and picture, which picture is
// reloaded, the speech tables read from the names store, the speech streamed for a speech key,
// and the refusals that keep the new values and speak nothing.
#include "sound/car_stream.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/sample_table.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/test/audio_queue.hpp"

namespace zelk::sound {
namespace {

// The name is copied into a string of its own, so the tests can compare it with a literal whatever
// the store hands back.
std::string name_of(std::uint32_t key) {
    return std::string(audio::sample_name(audio::names_store_bytes(), key).value());
}

// A carousel of five cars whose shown car streams speech `stream`, with speech keys `key` for
// every stream; no audio thread takes the queue, so the drain wait ends when its pump closes the
// window.
struct Screen {
    // The context keeps references to the members above it and its hooks capture `this`, so it
    // must stay declared after them, and a `Screen` must not be copied or moved.
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    CarChoice choice;
    MenuSpeech speech;
    SpeechKeys keys;
    std::atomic<std::uint32_t> closing{0};
    std::uint32_t stream = 3;
    std::vector<std::string> loads;
    // The 40 is the speech volume that a streamed command carries. The 4 fits the last car's
    // number, since the cases wrap between 4 and 0.
    CarStreamContext context{*shared, choice, speech, keys, 40, 4,
                             [this]() -> Result<std::uint32_t> { return stream; },
                             [this] {
                                 loads.push_back("page");
                                 return ok();
                             },
                             [this](bool forward) {
                                 loads.push_back(forward ? "slide on" : "slide back");
                                 return ok();
                             },
                             closing, [this] { closing = 1; }};
    // Both defaults are playable entries: offset 1 is the second speech of the first car, and
    // offset 72 the first entry after the 24 car rows of three. A test that sets no key of its own
    // still speaks.
    Screen() {
        shared->names_store = audio::names_store_bytes();
        keys.first.fill(first_speech_key + 1);
        keys.second.fill(first_speech_key + 72);
    }
    std::vector<audio::AudioCommand> streamed() {
        std::vector<audio::AudioCommand> out;
        for (const auto& command : test::taken_commands(*shared))
            if (command.u32(0) == static_cast<std::uint32_t>(audio::CommandKind::StreamSample)) out.push_back(command);
        return out;
    }
};

TEST(CarStream, ActionsStepAndWrapTheirValueAndReloadTheirPicture) {
    // Actions 0 and 1 step the car, 2 and 3 the page within 0..3, 6 and 7 the picture within
    // 0..99. Actions 4 and 5 step the car back and on and also return the picture to 0, so both
    // load with "slide on". The four that change the car clear the car byte and speak.
    const struct {
        std::uint8_t action;
        CarChoice before, after;
        const char* load;
        bool speaks;
    } cases[] = {
        {0, {4, 1, 7, 1}, {0, 1, 7, 0}, "page", true},
        {1, {0, 1, 7, 1}, {4, 1, 7, 0}, "page", true},
        {2, {2, 3, 7, 1}, {2, 0, 7, 1}, "page", false},
        {3, {2, 0, 7, 1}, {2, 3, 7, 1}, "page", false},
        {4, {0, 1, 7, 1}, {4, 1, 0, 0}, "slide on", true},
        {5, {4, 1, 7, 1}, {0, 1, 0, 0}, "slide on", true},
        {6, {2, 1, 0, 1}, {2, 1, 99, 1}, "slide back", false},
        {7, {2, 1, 99, 1}, {2, 1, 0, 1}, "slide on", false},
    };
    for (const auto& c : cases) {
        // The braces turn the byte into an int, so a failure prints the action's number and not a
        // character.
        SCOPED_TRACE(int{c.action});
        // Each case needs a new screen: speaking sets `closing` through the pump, and that flag
        // would carry over into the next case.
        Screen s;
        s.choice = c.before;
        ASSERT_TRUE(play_car_stream(s.context, c.action).ok());
        EXPECT_EQ(s.choice.shown_car, c.after.shown_car);
        EXPECT_EQ(s.choice.page, c.after.page);
        EXPECT_EQ(s.choice.picture, c.after.picture);
        EXPECT_EQ(s.choice.car_byte, c.after.car_byte);
        EXPECT_EQ(s.loads, std::vector<std::string>{c.load});
        EXPECT_EQ(s.speech.pending, c.speaks ? 1 : 0);
        EXPECT_EQ(s.streamed().size(), c.speaks ? 1u : 0u);
    }
}

TEST(CarStream, TheSpeechTablesNameTheCarsAndStagesOfTheNamesStore) {
    const SpeechTables& t = speech_tables();
    // The names are compared exactly as stored, so the leading ";3" counts. Row 23's name has
    // none.
    EXPECT_EQ(name_of(t.cars[0][0]), ";3files\\%speech\\cars\\megane1.wav");
    EXPECT_EQ(name_of(t.cars[0][1]), ";3files\\%speech\\cars\\megane2.wav");
    EXPECT_EQ(t.cars[6], t.cars[11]) << "row 6 repeats the car of row 11";
    EXPECT_EQ(name_of(t.cars[23][1]), "files\\%speech\\cars\\clio2.wav");
    EXPECT_EQ(name_of(t.stages[0][0]), ";3files\\%speech\\rally\\st1.wav");
    EXPECT_EQ(name_of(t.stages[0][1]), ";3files\\%speech\\rally\\stage01t.wav");
    EXPECT_EQ(name_of(t.stages[35][0]), ";3files\\%speech\\rally\\st6.wav");
    EXPECT_EQ(name_of(t.stages[35][2]), ";3files\\%speech\\rally\\stage36.wav");
    // The last column of both tables is always empty: three entries to a car row, four to a stage
    // row. That is why offsets 71 and 215 stream nothing.
    for (const auto& row : t.cars) EXPECT_EQ(row[2], no_speech);
    for (const auto& row : t.stages) EXPECT_EQ(row[3], no_speech);
}

TEST(CarStream, TheSpeechKeyPicksTheStreamedName) {
    const SpeechTables& t = speech_tables();
    // A key's offset picks the entry: 69 = 23 * 3 + 0 is car row 23, and 214 - 72 = 142 = 35 * 4 +
    // 2 is stage row 35. The last case puts a stage key in the first key table, which shows that
    // the key alone chooses the speech table and the stream only says where to find the key.
    const struct {
        std::uint32_t stream, key, streamed;  // 0: nothing streamed
    } cases[] = {
        {3, first_speech_key + 69, t.cars[23][0]},   // the car table's last row
        {3, first_speech_key + 71, 0},                // its none entry
        {30, first_speech_key + 72, t.stages[0][0]},  // the stage table's first entry, second key table
        {59, first_speech_key + 215, 0},
        {23, first_speech_key + 214, t.stages[35][2]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key - first_speech_key);
        Screen s;
        s.stream = c.stream;
        // Streams 0 to 23 index the first key table and 24 to 59 the second, so stream 30 reads
        // its entry 6.
        if (c.stream < 24) s.keys.first[c.stream] = c.key;
        else s.keys.second[c.stream - 24] = c.key;
        ASSERT_TRUE(play_car_stream(s.context, 0).ok());
        EXPECT_EQ(s.speech.key, c.key);
        // Speech is marked pending even when the key names an empty entry and no command follows.
        EXPECT_EQ(s.speech.pending, 1);
        const auto streamed = s.streamed();
        if (c.streamed == 0) {
            EXPECT_TRUE(streamed.empty());
            continue;
        }
        ASSERT_EQ(streamed.size(), 1u);
        EXPECT_EQ(streamed[0].u32(4), c.streamed);
        EXPECT_EQ(streamed[0].i32(8), 40) << "the speech volume";
        EXPECT_EQ(streamed[0].u8(12), 2);
    }
}

TEST(CarStream, RefusalsKeepTheNewValuesAndSpeakNothing) {
    // Each row is one step past a limit: 24 + 36 = 60 streams, the key just before the first, and
    // offset 72 + 36 * 4 = 216.
    const struct {
        std::uint32_t stream, key;
        const char* text;
    } cases[] = {
        {60, first_speech_key, "a car's stream past the stage speeches"},
        {5, first_speech_key - 1, "a speech row's key off the speech rows"},
        {5, first_speech_key + 216, "a speech entry off the speech rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Screen s;
        s.stream = c.stream;
        s.keys.first.fill(c.key);
        s.choice = {2, 1, 7, 1};
        const Status result = play_car_stream(s.context, 5);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().text, c.text);
        // The car and picture have already moved on when the key is refused, and they are not put
        // back.
        EXPECT_EQ(s.choice.shown_car, 3);
        EXPECT_EQ(s.choice.picture, 0);
        EXPECT_EQ(s.speech.pending, 0);
        EXPECT_TRUE(s.streamed().empty());
    }

    // A failed carousel lookup or picture load passes through; the stepped values stay.
    Screen s;
    // The stream and keys of this screen are valid, so only the load can fail. Nothing is pending
    // afterwards: the failed load ends the action before any speech.
    s.context.load_slideshow_picture = [](bool) { return Status(Error::bad_input("a picture that cannot be read")); };
    s.choice = {2, 1, 7, 1};
    EXPECT_EQ(play_car_stream(s.context, 4).error().text, "a picture that cannot be read");
    EXPECT_EQ(s.choice.shown_car, 1);
    EXPECT_EQ(s.speech.pending, 0);
}

}  // namespace
}  // namespace zelk::sound
