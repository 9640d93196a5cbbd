// The network's small records (log texts, locked names, chat lines, addresses) and the race
// messages: their split, checks, position blending and the own player's sending.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "net/address.hpp"
#include "net/dp_session/requests.hpp"
#include "net/log_texts.hpp"
#include "net/owner.hpp"
#include "net/race_message.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/hosted_race.hpp"

namespace zelk::net {
namespace {

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(NetLogTexts, ATextIsReadUpToItsEnd) {
    // Offsets count bytes in the table. The text at 445 is 23 characters long, so 468 is its NUL;
    // the one at 646 has 18, so it ends at 664.
    const auto table = log_text_table();
    EXPECT_EQ(text_of(log_text_at(table, table.size(), 445)), "NET: Destroy connection");
    EXPECT_EQ(text_of(log_text_at(table, table.size(), 646)), "NET: Create player");
    EXPECT_EQ(text_of(log_text_at(table, table.size(), 664)), "");
    EXPECT_EQ(text_of(log_text_at(table, table.size(), 468)), "");  // the NUL after a text
    // A length short of the text's end cuts it.
    EXPECT_EQ(text_of(log_text_at(table, 449, 445)), "NET:");
}

TEST(NetOwnerRecords, LockedNamesAndChatLines) {
    GuardedSlot<std::array<std::uint8_t, 32>> name;
    // A fresh name is all zeros and reads as empty. A name of 32 letters has no NUL, so the
    // array's size has to end it.
    EXPECT_EQ(copy_locked_name(name), Bytes{});
    name.lock()->fill('n');
    EXPECT_EQ(copy_locked_name(name).size(), 32u);

    NetStore store;
    // The tab and the 0x01 are dropped while the closing NUL is kept: six bytes go in and four
    // come out.
    const Bytes text{'h', '\t', 'i', 0x01, '!', 0};
    owner::push_chat_line(store, 3, text, 1, 77);
    EXPECT_EQ(store.chat_queue.lock()->front(), (ChatLine{{'h', 'i', '!', 0}, 1, 77, 3}));
    // With the line above this makes 65 pushes into a queue of 64, so the oldest falls out at the
    // last one.
    for (std::uint32_t i = 1; i <= 64; ++i) owner::push_chat_line(store, i, Bytes{'x'}, 0, 0);
    const auto queue = store.chat_queue.read();
    ASSERT_EQ(queue.size(), 64u);
    EXPECT_EQ(queue.front().player, 1u);  // the first line was pushed out
    EXPECT_EQ(queue.back().player, 64u);
}

TEST(NetAddresses, ComposeAndParse) {
    using namespace address;
    // An address opens with a chunk stating its total size, even when there are no others: a
    // 20-byte header and 4 bytes of data make 24. The size is written from byte 20 on.
    const auto empty = compose_address({});
    ASSERT_EQ(empty.size(), 24u);
    EXPECT_TRUE(std::equal(total_size_type.begin(), total_size_type.end(), empty.begin()));
    EXPECT_EQ(empty[20], 24);

    NetStore store;
    // A chunk without data is still a header of 20 bytes. The next adds 20 + 5 for the host name
    // with its NUL, for a total of 69.
    add_chunk(store, inet_port_type, {});
    const Bytes host{'h', 'o', 's', 't', 0};
    add_chunk(store, inet_type, host);
    const auto chunks = copy_chunks(store);
    const auto bytes = compose_address(chunks);
    ASSERT_EQ(bytes.size(), 24u + 20u + 25u);
    EXPECT_EQ(bytes[20], bytes.size());
    const auto parsed = parse_address(bytes, bytes.size());
    // The total-size chunk is returned too, so two added chunks parse as three.
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0].data_type, total_size_type);
    EXPECT_EQ(parsed[1], (AddressChunk{inet_port_type, {}}));
    EXPECT_EQ(parsed[2], (AddressChunk{inet_type, host}));

    // One byte short of a single chunk header, so nothing can be read.
    EXPECT_TRUE(parse_address(bytes, 19).empty());
    // The last chunk's data runs past the length: the chunks before it are kept.
    EXPECT_EQ(parse_address(bytes, bytes.size() - 1).size(), 2u);
    // A stated size past everything ends the parse too.
    Bytes huge = bytes;
    // Bytes 16 to 19 are the first chunk's data size. At 0xFFFFFFFF, adding the header's length in
    // 32 bits would wrap to a small number and seem to fit. The first chunk already fails, so none
    // is kept.
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
    EXPECT_TRUE(parse_address(huge, huge.size()).empty());
}

Bytes tagged_bytes(std::string_view tag, std::size_t after) {
    Bytes bytes(tag.begin(), tag.end());
    bytes.resize(tag.size() + after, 0x11);
    return bytes;
}

TEST(RaceMessages, SplitByTagAndLength) {
    struct Case {
        std::string_view tag;
        std::size_t after;
        // Compared with the variant's index, so these numbers depend on the order of
        // PlayerMessage's alternatives.
        int form;  // 0 tagged, 1 untagged, 2 short
        std::size_t words = 0, rest = 0;
    };
    // J, P and X messages need 4, 40 and 9 words after the tag. J with 15 bytes is short, with 16
    // exact, and with 17 leaves one byte in the rest. Three bytes cannot hold a tag and count as
    // short; four that match no tag are untagged.
    const Case cases[] = {
        {"JGSM", 15, 2}, {"JGSM", 16, 0, 4, 0}, {"JGSM", 17, 0, 4, 1}, {"PGSM", 159, 2}, {"PGSM", 160, 0, 40, 0},
        {"XGSM", 36, 0, 9, 0}, {"JGS", 0, 2}, {"ABCD", 0, 1}, {"", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " + " + std::to_string(c.after));
        const Bytes bytes = tagged_bytes(c.tag, c.after);
        const PlayerMessage split = split_player_message(bytes);
        ASSERT_EQ(static_cast<int>(split.index()), c.form);
        if (const auto* tagged = std::get_if<TaggedPlayerMessage>(&split)) {
            EXPECT_EQ(tagged->head.size(), c.words);
            EXPECT_EQ(tagged->rest.size(), c.rest);
        }
        EXPECT_EQ(encode_player_message(split), bytes);  // every form encodes back unchanged
    }
}

TEST(RaceMessages, ChecksAndFields) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::uint32_t> p(40, 0);
    EXPECT_TRUE(words_pass(message_kind_p, p));
    p[26] = 8;
    EXPECT_FALSE(words_pass(message_kind_p, p));
    // Passes as -1 in a signed word, where 8 did not. The word stays at this accepted value, so
    // the refusal that follows is due to the NaN alone.
    p[26] = 0xFFFFFFFF;
    EXPECT_TRUE(words_pass(message_kind_p, p));
    p[1] = std::bit_cast<std::uint32_t>(nan);
    EXPECT_FALSE(words_pass(message_kind_p, p));
    // Class 0 takes anything: the J words, P word 39 and the X byte.
    EXPECT_TRUE(words_pass(message_kind_j, std::vector<std::uint32_t>(4, 0xFFFFFFFF)));
    EXPECT_EQ(message_fields(message_kind_p)[39].check, 0);
    EXPECT_EQ(message_fields(message_kind_x)[8].value, FieldValue::Byte);

    Image<blocks::car_size> car;
    // The last word goes into a Byte field and is stored as 1. Cut to its low byte, 0x200 would
    // have become 0. The words read back therefore differ from those written in that one place.
    const std::vector<std::uint32_t> x{1, 2, 3, 4, 5, 6, 7, 8, 0x200};
    write_message_words(message_kind_x, car, x);
    EXPECT_EQ(car.u8(3367), 1);
    EXPECT_EQ(car.u32(108), 8u);
    EXPECT_EQ(read_message_words(message_kind_x, car), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 1}));

    // The top bit stays set and the low seven bits count, so 0xFF wraps to 0x80 and not to 0.
    EXPECT_EQ(next_sequence(0), 0x81);
    EXPECT_EQ(next_sequence(0xFF), 0x80);
    EXPECT_EQ(next_sequence(0x80), 0x81);
}

TEST(RaceMessages, PositionOffset) {
    using P = std::array<std::int32_t, 3>;
    // Each difference is divided by 32, rounding down: 655359 gives 20479. The limit is 655360: a
    // difference that reaches it is refused once the state word is 1000 or more, and still
    // accepted at 999.
    EXPECT_EQ(position_offset({655359, 0, 0}, {0, 0, 0}, 5000), (P{20479, 0, 0}));
    EXPECT_EQ(position_offset({655360, 0, 0}, {0, 0, 0}, 1000), std::nullopt);
    EXPECT_EQ(position_offset({655360, 0, 0}, {0, 0, 0}, 999), (P{20480, 0, 0}));
    // Rounding goes down and not towards zero, so -1 stays -1.
    EXPECT_EQ(position_offset({0, -1, 0}, {0, 0, 0}, 5000), (P{0, -1, 0}));
    // The differences wrap: opposite ends of the range lie one unit apart.
    EXPECT_EQ(position_offset({INT32_MIN, 0, 0}, {INT32_MAX, 0, 0}, 5000), (P{0, 0, 0}));
    // A state word that wraps below 1000 counts as past it.
    EXPECT_EQ(position_offset({0, 0, 0x100000}, {0, 0, 0}, INT32_MIN + 10), std::nullopt);
}

// The own player's sending over a hosted race of three players.
struct SendingRace {
    // The race is built on the store, so the store must be declared before it and outlive it.
    std::unique_ptr<Session> session = session::build_session();
    NetStore store;
    test::HostedRace race{store, 3};
};

TEST(RaceMessages, TheOwnPlayersMessageGoesToTheRace) {
    test::GameLog log;
    SendingRace sending;
    sending.session->current_car.write()->set_u32(220, 0x1234);
    // The length of 7 takes in the NUL after the six characters. The logged text stops before it.
    ASSERT_TRUE(send_player_message(*sending.session, sending.store, {std::string_view("send p\0", 7), message_kind_p}).ok());
    EXPECT_EQ(log.text(), "send p 0 0\r\n");
    {
        auto blocks = race::blocks_store::blocks_store_ref(*sending.session);
        // The message is left in the blocks at 1536: the tag's four bytes read as one
        // little-endian word, then the words from 1540. Word 1, at 1544, is the value set at the
        // car's offset 220.
        EXPECT_EQ(blocks->u32(1536), 0x4D534750u);  // "PGSM"
        EXPECT_EQ(blocks->u32(1536 + 8), 0x1234u);
    }
    // With no race group, to everyone.
    auto queued = sending.race.drop_queued();
    // Three players, and the sender gets no copy. Each copy has 1 sequence byte, 4 of tag and 40
    // words of 4 bytes: 165.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].bytes.size(), 165u);
    EXPECT_EQ(queued[0].bytes[0], 0x81);
    EXPECT_EQ(store::race_message_sequence(sending.store), 0x81);

    // With a race group, to its members only.
    auto group = dp_session::handle_request(sending.race.session(), dp_session::ask::CreateGroup{"race", {}}, 1);
    ASSERT_TRUE(group.ok());
    // Player 1 is left out, so a message to the group gives one copy where a message to everyone
    // would give two.
    for (const std::uint32_t member : {sending.race.ids[0], sending.race.ids[2]})
        ASSERT_TRUE(dp_session::handle_request(sending.race.session(), dp_session::ask::AddToGroup{group.value(), member}, 1).ok());
    (void)sending.race.drop_queued();
    sending.store.race_group_id = group.value();
    // The next number after 0xFF is 0x80, which is what the sent message must carry.
    store::set_race_message_sequence(sending.store, 0xFF);
    ASSERT_TRUE(send_player_message(*sending.session, sending.store, {"send j", message_kind_j}).ok());
    queued = sending.race.drop_queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].receiver, sending.race.ids[2]);
    EXPECT_EQ(queued[0].bytes[0], 0x80);
}

TEST(RaceMessages, AnEncodingPastTheBufferIsRefused) {
    // Four bytes of tag, 36 of words and these 240 already make 280, past the buffer's 256.
    const Bytes rest(240, 0);
    const NetMessage long_one = message::CarRaceMessage{3, 0x81, TaggedPlayerMessage{message_kind_x, std::vector<std::uint32_t>(9, 0), rest}};
    const auto encoded = encode_race_message(long_one);
    ASSERT_FALSE(encoded.ok());
    EXPECT_EQ(encoded.error().text, "a message longer than the buffer's 0x100 bytes");
    SendingRace sending;
    EXPECT_FALSE(send_race_message(sending.store, long_one).ok());
    // The refusal comes before anything is queued, so no player receives a cut message.
    EXPECT_TRUE(sending.race.drop_queued().empty());
}

}  // namespace
}  // namespace zelk::net
