/*
 * Checks the stream that holds car states step by step as prediction errors. write_state_stream
 * takes the flagged cars, their start states and a record for each step; it writes a step count,
 * then a zig-zag varint for every word of every flagged car. read_state_stream needs the same
 * flags and start states, because it repeats the predictions and adds the errors back. Some words
 * are kept divided by 1,024, so they come back only to that precision.
 */
#include "zelk/core/race/replay_v2/state_stream.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace zelk::race::replay_v2 {
namespace {

using StateStep = std::array<std::uint8_t, state_record_size>;

// A slot is a present word followed by the state words. The steps start zeroed, so a car never put
// in reads as not taken.
void put_slot(StateStep& step, std::size_t car, const CarStateWords& words) {
    std::uint8_t* slot = step.data() + car * state_slot_size;
    const std::uint32_t present = 1;
    std::memcpy(slot, &present, 4);
    std::memcpy(slot + 4, words.data(), state_words * 4);
}

// The stream's varints read back as zig-zag decoded errors.
std::vector<std::int32_t> stream_errors(const std::vector<std::uint8_t>& stream) {
    std::vector<std::int32_t> errors;
    std::uint32_t value = 0;
    int shift = 0;
    // Byte 0 is the step count, so the varints begin at 1.
    for (std::size_t n = 1; n < stream.size(); ++n) {
        // Each byte gives seven bits, the lowest first, and its high bit says that another
        // follows.
        value |= static_cast<std::uint32_t>(stream[n] & 0x7F) << shift;
        shift += 7;
        if ((stream[n] & 0x80) != 0) continue;
        // Even values are positive and odd ones negative: 10 gives 5, and 9 gives -5.
        errors.push_back(static_cast<std::int32_t>((value >> 1) ^ (0u - (value & 1))));
        value = 0;
        shift = 0;
    }
    return errors;
}

TEST(ReplayStateStream, DividedWordsAreRoundedToTheirThousandTwentyFours) {
    CarStateWords words{};
    // Rounding goes to the nearest: 1000 becomes 1 and 511 becomes 0. Words 0 and 26 are not
    // divided, so they keep their 1000.
    words[3] = 1000;
    words[4] = 511;
    words[0] = 1000;
    words[26] = 1000;
    const CarStateWords form = stream_form(words);
    EXPECT_EQ(form[3] << 10, 1024u);
    EXPECT_EQ(form[4] << 10, 0u);
    EXPECT_EQ(form[0], 1000u);
    EXPECT_EQ(form[26], 1000u);
}

TEST(ReplayStateStream, TheStagingRecordGivesItsWordsAtTheirPlaces) {
    std::array<std::uint8_t, staging_record_size> record{};
    // Each pair is a state word and its byte place in the record. That place is also the value
    // stored there, so a wrong place gives a wrong number.
    const std::pair<std::size_t, std::uint32_t> places[] = {{0, 308}, {3, 180}, {16, 232}, {19, 408}, {25, 452},
                                                            {35, 1612}, {39, 396}};
    for (const auto& [word, at] : places) std::memcpy(record.data() + at, &at, 4);
    const CarStateWords words = car_state_words(record);
    for (const auto& [word, at] : places) EXPECT_EQ(words[word], at) << word;
}

TEST(ReplayStateStream, PredictsFiveWordsFromTwoStatesAndTheRestFromOne) {
    // Every word grows by 5 a step: the two-state words are foreseen exactly from the second step.
    std::array<CarStateWords, 8> start{};
    std::vector<StateStep> steps(2, StateStep{});
    for (std::size_t s = 0; s < 2; ++s) {
        CarStateWords full{};
        // Divided words are shifted up by 10 so that they too grow by 5 once the stream form has
        // shifted them down.
        for (std::size_t i = 0; i < state_words; ++i) full[i] = divided_word(i) ? (5 * (s + 1)) << 10 : 5 * (s + 1);
        put_slot(steps[s], 2, full);
    }
    const std::vector<std::uint8_t> stream = write_state_stream(0b100, start, steps);
    ASSERT_EQ(stream[0], 2);
    const std::vector<std::int32_t> errors = stream_errors(stream);
    ASSERT_EQ(errors.size(), 2 * state_words);
    for (std::size_t i = 0; i < state_words; ++i) {
        // Both earlier states are the zero start at the first step, so each word misses by 5. At
        // the second, a word predicted from two states expects 5 + (5 - 0) = 10 and is exact,
        // while one predicted from the last state expects 5 and misses by 5 again.
        EXPECT_EQ(errors[i], 5) << i;
        EXPECT_EQ(errors[state_words + i], predicted_twice(i) ? 0 : 5) << i;
    }
}

TEST(ReplayStateStream, ACarNotTakenRepeatsItsPreviousState) {
    std::array<CarStateWords, 8> start{};
    // The start is not zero, so taking the empty slot as a state would show as errors of -9 in the
    // undivided words.
    start[0].fill(9);
    std::vector<StateStep> steps(1, StateStep{});
    const std::vector<std::uint8_t> stream = write_state_stream(0b1, start, steps);
    ASSERT_EQ(stream[0], 1);
    const std::vector<std::int32_t> errors = stream_errors(stream);
    ASSERT_EQ(errors.size(), state_words);
    // The previous and the one before are both the start: every prediction is the start.
    for (std::int32_t error : errors) EXPECT_EQ(error, 0);
}

TEST(ReplayStateStream, AStepThatWouldPassTheRoomIsDroppedAndTheStreamEnds) {
    // Eight cars whose words swing from end to end each step: long varints, at most 1,600 bytes a
    // step (40 words of five bytes for eight cars).
    std::array<CarStateWords, 8> start{};
    // The words follow a fixed recurrence in wrapping 32-bit arithmetic, so every run makes the
    // same stream.
    std::vector<StateStep> steps(100, StateStep{});
    std::uint32_t x = 1;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t car = 0; car < 8; ++car) {
            CarStateWords full{};
            for (std::uint32_t& word : full) word = x = x * 1664525u + 1013904223u;
            put_slot(steps[s], car, full);
        }
    }
    const std::vector<std::uint8_t> stream = write_state_stream(0xFF, start, steps);
    EXPECT_LE(stream.size(), stream_room);
    EXPECT_LT(stream[0], 100);
    // Less than one largest step of room is left, so the writer did not stop early.
    EXPECT_GT(stream.size() + 1600, stream_room);
    const std::vector<std::uint8_t> shorter =
        write_state_stream(0xFF, start, std::span(steps).first(stream[0]));
    // Writing just the steps that were kept gives the same bytes, so the dropped step leaves
    // nothing behind and the first byte counts the kept steps alone.
    EXPECT_EQ(shorter, stream);
    // A second that fits is written whole.
    const std::vector<std::uint8_t> quiet = write_state_stream(0xFF, start, std::vector<StateStep>(100, StateStep{}));
    EXPECT_EQ(quiet[0], 100);
    // With zero states every error is 0 and takes one byte, after the single count byte.
    EXPECT_EQ(quiet.size(), 1u + 100 * 8 * state_words);
}

// What the writer wrote is read back step by step: the flagged cars' slots present with their
// words in full (rounded to 1,024 where divided), the others empty.
TEST(ReplayStateStream, AStreamIsReadBackAsItsStatesInFull) {
    std::array<CarStateWords, 8> start{};
    start[1].fill(3);
    std::vector<StateStep> steps(3, StateStep{});
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t car : {1u, 6u}) {
            CarStateWords full{};
            // Divided words are made multiples of 1,024, so rounding loses nothing and the states
            // can be compared exactly.
            for (std::size_t i = 0; i < state_words; ++i)
                full[i] = static_cast<std::uint32_t>((i * 7919 + s * 104729 + car) * (divided_word(i) ? 1024 : 1));
            // The test's car index 6 is the comment's car 7, counting from one.
            if (s != 1 || car != 6) put_slot(steps[s], car, full);  // car 7 not taken at the second step
        }
    }
    const std::uint8_t flagged = 0b01000010;
    const std::vector<std::uint8_t> stream = write_state_stream(flagged, start, steps);
    const StreamRead read = read_state_stream(flagged, start, stream);
    ASSERT_FALSE(read.damage);
    ASSERT_EQ(read.records.size(), 3u);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        for (std::size_t car = 0; car < 8; ++car) {
            const std::uint8_t* slot = read.records[s].data() + car * state_slot_size;
            std::uint32_t present = 0;
            std::memcpy(&present, slot, 4);
            EXPECT_EQ(present, (flagged >> car) & 1u) << s << " " << car;
        }
        // Car 6 has no state of its own at step 1, so what is expected there is its state from
        // step 0.
        const std::uint8_t* expected = steps[s == 1 ? 0 : s].data() + 6 * state_slot_size;
        // The compare starts 4 bytes in, past the present word checked above.
        EXPECT_EQ(std::memcmp(read.records[s].data() + 6 * state_slot_size + 4, expected + 4, state_words * 4), 0)
            << "step " << s << ": a car not taken repeats its state";
        EXPECT_EQ(std::memcmp(read.records[s].data() + 1 * state_slot_size + 4,
                              steps[s].data() + 1 * state_slot_size + 4, state_words * 4),
                  0)
            << s;
    }
}

TEST(ReplayStateStream, ADamagedStreamGivesNoStates) {
    std::array<CarStateWords, 8> start{};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
        // For the varint cases the pair is where reading stopped and the stream's length; for too
        // many steps it is the count found and the limit of 100. The overlong varint stops at 6,
        // after its fifth byte, without taking the last one.
        StreamDamage damage;
    };
    std::vector<std::uint8_t> short_one = write_state_stream(0b1, start, std::vector<StateStep>(1, StateStep{}));
    // Every varint here is one byte, so dropping one leaves the last word with nothing to read.
    short_one.pop_back();
    // The length is taken now because the vector is moved into the table before the expected
    // damage is built.
    const std::size_t short_length = short_one.size();
    const Case cases[] = {
        {"more than 100 steps", {101}, {101, 100}},
        {"a varint with a fifth high bit", {1, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, {6, 7}},
        {"a varint past the stream", std::move(short_one), {static_cast<std::uint32_t>(short_length),
                                                               static_cast<std::uint32_t>(short_length)}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const StreamRead read = read_state_stream(0b1, start, one.stream);
        ASSERT_TRUE(read.damage);
        EXPECT_EQ(*read.damage, one.damage);
        // Words decoded before the damage are not handed out either.
        EXPECT_TRUE(read.records.empty());
    }
}

TEST(ReplayStateStream, FullFormsComeBackFromTheStreamForm) {
    CarStateWords form{};
    form[3] = 0x00C00001;  // word 3 keeps its low 22 bits
    form[4] = 1;
    form[0] = 1000;
    const CarStateWords full = full_form(form);
    // Shifting up by 10 in 32 bits pushes out bits 22 and 23, leaving 1 << 10.
    EXPECT_EQ(full[3], 1u << 10);
    EXPECT_EQ(full[4], 1024u);
    EXPECT_EQ(full[0], 1000u);
}

}  // namespace
}  // namespace zelk::race::replay_v2
