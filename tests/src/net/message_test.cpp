/*
 * Checks the codec for session messages from both sides: received bytes are sorted into the
 * alternatives of a variant by first byte and length, and encoding the result must give the same
 * bytes back. Race messages nest inside some of these and have a codec of their own, tested
 * separately at the end. Two small builders make the byte strings, with numbered words so that a
 * shifted or lost field shows.
 */
#include "net/message.hpp"

#include <gtest/gtest.h>

namespace zelk::net {
namespace {

// The length is 4 + 4 * words + rest for a four-letter tag: "XGSM" with 9 words and 1 rest byte is
// 41 bytes, its words counting 1 to 9 and its last byte 0xEE.
Bytes race_bytes(std::string_view tag, std::size_t words, std::size_t rest = 0) {
    Bytes out(tag.begin(), tag.end());
    for (std::size_t i = 0; i < words; ++i) dp_session::wire::put_u32(out, static_cast<std::uint32_t>(i + 1));
    out.resize(out.size() + rest, 0xEE);
    return out;
}

Bytes with_head(std::initializer_list<std::uint8_t> head, const Bytes& tail) {
    Bytes out(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST(SessionMessages, ReceivedBytesAreClassifiedByFirstByteAndLength) {
    const Bytes p_message = race_bytes("PGSM", 40);
    // One message on each side of the length limit: with the same first byte, 255 bytes are still
    // kind 6 and 256 are kind 8.
    Bytes long_90(256, 0x11);
    long_90[0] = 0x90;
    const Bytes kind6_255(long_90.begin(), long_90.end() - 1);
    const struct {
        Bytes bytes;
        // The index in the NetMessage variant, so reordering its alternatives breaks this table.
        // Here 8 is a known first byte whose length or contents do not fit, 9 an unknown first
        // byte.
        std::size_t kind;
    } cases[] = {
        {{0x22}, 0},
        {{0x22, 'h', 'i'}, 0},
        {{0x23, 1, 0, 0, 0, 2, 0, 0, 0}, 1},
        {{0x23, 1, 0, 0, 0, 2, 0, 0}, 8},
        {{0x40, 3}, 2},
        {{0x50, 3}, 2},
        {{0x41, 3}, 3},
        {{0x51, 3, 0}, 8},
        {{0x60, 50}, 4},
        {{0x60, 50, 1}, 8},
        {{0x61, 99}, 5},
        {{0x61}, 8},
        {with_head({0x62, 5, 0x90}, p_message), 7},
        {{0x62, 0x05, 0x10, 1, 2}, 8},
        {{0x62, 0x05}, 8},
        {kind6_255, 6},
        {long_90, 8},
        {with_head({0x81}, p_message), 6},
        {{0x7F, 1}, 9},
        {{0x00}, 9},
    };
    for (const auto& c : cases) {
        const NetMessage message = classify_message(c.bytes);
        EXPECT_EQ(message.index(), c.kind) << "first byte " << int{c.bytes[0]} << ", " << c.bytes.size() << " bytes";
        // This holds for kinds 8 and 9 too, so a message that could not be decoded must still keep
        // its bytes.
        EXPECT_EQ(encode_message(message), c.bytes) << "first byte " << int{c.bytes[0]};
    }
}

TEST(SessionMessages, TheDecodedFieldsAreTheBytesOwn) {
    // Numbers arrive lowest byte first: 1, 0, 0, 0 reads as 1.
    const auto line = classify_message(Bytes{0x23, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'o', 'k'});
    EXPECT_EQ(std::get<message::HostLine>(line), (message::HostLine{1, 0xFFFFFFFFu, {'o', 'k'}}));
    EXPECT_EQ(std::get<message::NumberedSignal>(classify_message(Bytes{0x40, 9})), (message::NumberedSignal{true, 9}));
    EXPECT_EQ(std::get<message::SignalAnswer>(classify_message(Bytes{0x51, 9})), (message::SignalAnswer{false, 9}));
    // The message is copied out, as the classified temporary ends with this statement and the
    // reference taken below points into the copy.
    const auto car = std::get<message::CarRaceMessage>(classify_message(with_head({0x62, 5, 0x90}, race_bytes("XGSM", 9, 1))));
    EXPECT_EQ(car.car, 5);
    EXPECT_EQ(car.sequence, 0x90);
    const auto& tagged = std::get<TaggedPlayerMessage>(car.race);
    EXPECT_EQ(tagged.kind, 2);
    EXPECT_EQ(tagged.head.size(), 9u);
    EXPECT_EQ(tagged.head[8], 9u);
    EXPECT_EQ(tagged.rest, Bytes{0xEE});
}

TEST(SessionMessages, TheTwoByteKindsEncodeToTwoBytesAndRaceKindsKeepTheirSequenceByte) {
    // The flag picks the first byte: true gives 0x40 or 0x41, false 0x50 or 0x51.
    const NetMessage twos[] = {message::NumberedSignal{true, 4}, message::NumberedSignal{false, 4},
                               message::SignalAnswer{true, 4}, message::SignalAnswer{false, 4},
                               message::LoadProgress{false, 40}, message::RaceProgress{false, 100}};
    const Bytes expected[] = {{0x40, 4}, {0x50, 4}, {0x41, 4}, {0x51, 4}, {0x60, 40}, {0x61, 100}};
    for (std::size_t i = 0; i < std::size(twos); ++i) EXPECT_EQ(encode_message(twos[i]), expected[i]) << i;
    // The encoder does not force the sequence byte's top bit.
    const PlayerMessage j = split_player_message(race_bytes("JGSM", 4));
    EXPECT_EQ(encode_message(message::OwnRaceMessage{0x05, j}), with_head({0x05}, race_bytes("JGSM", 4)));
    EXPECT_EQ(encode_message(message::CarRaceMessage{2, 0x05, j}), with_head({0x62, 2, 0x05}, race_bytes("JGSM", 4)));
    EXPECT_EQ(encode_message(message::ChatToHost{{'g', 'o'}}), (Bytes{0x22, 'g', 'o'}));
}

TEST(SessionMessages, RaceMessagesSplitByTagAndHeadLength) {
    const struct {
        Bytes bytes;
        std::size_t form;  // 0 tagged, 1 untagged, 2 short
        // Compared for the tagged form only; the zeros of the other rows are not checked.
        std::size_t rest;
    } cases[] = {
        {race_bytes("JGSM", 4, 0), 0, 0},   {race_bytes("JGSM", 4, 1), 0, 1}, {race_bytes("JGSM", 3, 3), 2, 0},
        {race_bytes("PGSM", 40), 0, 0},     {race_bytes("PGSM", 39, 3), 2, 0}, {race_bytes("XGSM", 9), 0, 0},
        {Bytes{'J', 'G', 'S'}, 2, 0},       {Bytes{'A', 'B', 'C', 'D'}, 1, 0}, {Bytes{'G', 'S', 'M', 'P'}, 1, 0},
        {Bytes{}, 2, 0},
    };
    // A known tag needs its whole head: "JGSM" with 3 words and 3 bytes is 19 bytes, one less than
    // 4 + 4 * 4, so it is short.
    for (const auto& c : cases) {
        const PlayerMessage message = split_player_message(c.bytes);
        EXPECT_EQ(message.index(), c.form) << c.bytes.size();
        if (const auto* tagged = std::get_if<TaggedPlayerMessage>(&message)) {
            EXPECT_EQ(tagged->rest.size(), c.rest);
            // The head starts at the first word after the tag; the tag itself is not part of it.
            EXPECT_EQ(tagged->head.front(), 1u);
        }
        EXPECT_EQ(encode_player_message(message), c.bytes);
    }
}

}  // namespace
}  // namespace zelk::net
