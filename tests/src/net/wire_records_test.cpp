/*
 * Fixes the byte layout of session descriptions, players, groups, requests and changes, and checks
 * that decoding gives back what was encoded. Encoders write into a byte vector; decoders advance a
 * cursor and give no value for input they cannot read. Requests and changes open with a code byte
 * that selects the fields behind it, and the change codes leave a gap at 3. Other cases feed cut
 * records, broken texts and counts far beyond the data.
 */
#include "net/dp_session/wire_records.hpp"

#include <gtest/gtest.h>

namespace zelk::net::dp_session::wire {
namespace {

// Each word gives four bytes, lowest first: 8 becomes 08 00 00 00.
Bytes words_le(std::initializer_list<std::uint32_t> words) {
    Bytes out;
    for (const std::uint32_t word : words) put_u32(out, word);
    return out;
}

// The ids count up from 0xA0 and 0xB0, so reversed, shifted or swapped id bytes cannot compare
// equal.
SessionDesc sample_description(std::string name) {
    SessionDesc d;
    d.name = std::move(name);
    for (std::uint8_t i = 0; i < 16; ++i) {
        d.instance_id[i] = static_cast<std::uint8_t>(0xA0 + i);
        d.application_id[i] = static_cast<std::uint8_t>(0xB0 + i);
    }
    d.user_words = {11, 12, 13, 14};
    d.flags = session_password_required | session_no_new_machines;
    d.max_players = 8;
    d.current_players = 3;
    return d;
}

// Also demands that the decoder used up its input, since one that stops early could still return
// an equal record. T follows from the decoder passed in.
template <typename T>
std::optional<T> decoded_whole(const Bytes& bytes, std::optional<T> (*decode)(Cursor&)) {
    Cursor cursor(bytes);
    auto record = decode(cursor);
    EXPECT_EQ(cursor.remaining(), 0u);
    return record;
}

TEST(SessionWireRecords, AnEmptyNamedDescriptionIsSixtyFourBytesInWireOrder) {
    const SessionDesc d = sample_description("");
    Bytes bytes;
    encode_session_record(d, bytes);
    Bytes expected = words_le({d.flags});
    expected.insert(expected.end(), d.instance_id.begin(), d.instance_id.end());
    expected.insert(expected.end(), d.application_id.begin(), d.application_id.end());
    // Most players, current players, a name length of 0, then the user words. With the flags and
    // two ids in front the record takes 4 + 32 + 28 = 64 bytes.
    const Bytes tail = words_le({8, 3, 0, 11, 12, 13, 14});
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decoded_whole(bytes, decode_session_record), d);

    Bytes named;
    encode_session_record(sample_description("Forest"), named);
    // The six letters of the name are all that is added: no terminator and no padding.
    EXPECT_EQ(named.size(), 70u);
    EXPECT_EQ(decoded_whole(named, decode_session_record), sample_description("Forest"));
}

TEST(SessionWireRecords, ShortRecordsAndBadTextsDoNotDecode) {
    Bytes bytes;
    encode_session_record(sample_description("ab"), bytes);
    // The name starts at 48: flags 4, ids 32, two player counts 8 and the name's length 4.
    bytes[48] = 0xC3;  // the name's first byte begins a two-byte sequence that "b" does not end
    Cursor bad(bytes);
    EXPECT_EQ(decode_session_record(bad), std::nullopt);
    // The name is made valid again so that the cuts below fail for their length alone. The record
    // is 66 bytes, so they fall at 0, 7, 14 and on to 63.
    bytes[48] = 'a';
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        Cursor shorter(std::span<const std::uint8_t>(bytes).first(cut));
        EXPECT_EQ(decode_session_record(shorter), std::nullopt) << cut;
    }
    Bytes player;
    // 0xFF occurs in no UTF-8 text, so the name fails although the record is complete.
    encode_player({"\xFF", {1, 2}, 1}, player);
    Cursor player_cursor(player);
    EXPECT_EQ(decode_player(player_cursor), std::nullopt);
}

TEST(SessionWireRecords, AGroupReadReservesNoMoreThanItsLimitWhateverTheCount) {
    // The count claims a million members but two words follow. The read must fail for want of
    // data, and the vector's capacity shows whether the count was reserved.
    Bytes bytes = words_le({1'000'000, 5, 6});
    Cursor cursor(bytes);
    std::vector<std::uint32_t> members;
    EXPECT_FALSE(fields::get(cursor, members));
    EXPECT_LE(members.capacity(), group_members_reserved);

    Bytes group;
    write_text(group, "racers");
    write_bytes(group, Bytes{9});
    // Name, data and the word 1 are well formed, so decoding gets as far as the false member count
    // and fails there.
    const Bytes rest = words_le({1, 1'000'000, 5, 6});
    group.insert(group.end(), rest.begin(), rest.end());
    Cursor group_cursor(group);
    EXPECT_EQ(decode_group(group_cursor), std::nullopt);

    const SessionGroup whole{"racers", {9}, 1, {0x100001, 0x100002}};
    Bytes encoded;
    encode_group(whole, encoded);
    EXPECT_EQ(decoded_whole(encoded, decode_group), whole);
}

TEST(SessionWireRecords, TheSevenRequestsRoundTripAndKindSevenIsUnreadable) {
    // The place in this list is the kind byte expected on the wire, 0 to 6, so the entries cannot
    // be reordered.
    const std::vector<SessionRequest> requests{
        ask::CreatePlayer{"Ana", {1, 2, 3}},
        ask::CreateGroup{"race", {}},
        ask::AddToGroup{0x100001, 0x100002},
        ask::TakeOutOfGroup{0x100001, 0x100003},
        ask::DestroyPlayer{0x100004},
        ask::SetPlayerData{0x100002, Bytes(16, 7)},
        ask::SetDescription{sample_description("Forest")},
    };
    for (std::size_t kind = 0; kind < requests.size(); ++kind) {
        Bytes bytes;
        encode_request(requests[kind], bytes);
        EXPECT_EQ(bytes[0], kind);
        EXPECT_EQ(decoded_whole(bytes, decode_request), requests[kind]) << kind;
        // One missing byte already makes a request of each kind unreadable; a short tail is not
        // filled in.
        bytes.pop_back();
        Cursor shorter(bytes);
        EXPECT_EQ(decode_request(shorter), std::nullopt) << kind;
    }
    // Two ids are what kind 2 takes, so the fields would suffice and the kind byte is what fails.
    Bytes unknown{7};
    const Bytes ids = words_le({1, 2});
    unknown.insert(unknown.end(), ids.begin(), ids.end());
    Cursor cursor(unknown);
    EXPECT_EQ(decode_request(cursor), std::nullopt);
}

TEST(SessionWireRecords, TheSevenChangesRoundTripUnderTheirWireCodes) {
    const std::vector<SessionEvent> changes{
        event::PlayerCreated{0x100002, {"Ana", Bytes(16, 1), 2}},
        event::PlayerDestroyed{0x100002},
        event::GroupCreated{0x100001, {"race", {}, 1, {0x100002}}},
        event::AddedToGroup{0x100001, 0x100002},
        event::TakenOutOfGroup{0x100001, 0x100002},
        event::PlayerDataSet{0x100002, {4, 5}},
        event::DescriptionSet{sample_description("Forest")},
    };
    // Matched to the list by position. As 3 is skipped, the entries at positions 3 to 6 go out
    // under 4 to 7.
    const std::uint8_t codes[] = {0, 1, 2, 4, 5, 6, 7};
    for (std::size_t n = 0; n < changes.size(); ++n) {
        Bytes bytes;
        encode_change(changes[n], bytes);
        EXPECT_EQ(bytes[0], codes[n]);
        EXPECT_EQ(decoded_whole(bytes, decode_change), changes[n]) << n;
    }
    // Code 7 carries a whole session record.
    Bytes description;
    encode_change(changes[6], description);
    Bytes record;
    encode_session_record(sample_description("Forest"), record);
    // Behind the code byte comes the record itself, with no length or other wrapping around it.
    EXPECT_EQ(Bytes(description.begin() + 1, description.end()), record);
    // 3 is the gap among the codes, 8 the first past the last one and 255 the highest byte.
    for (const std::uint8_t unused : {3, 8, 255}) {
        Bytes bytes{unused};
        const Bytes ids = words_le({1, 2});
        bytes.insert(bytes.end(), ids.begin(), ids.end());
        Cursor cursor(bytes);
        EXPECT_EQ(decode_change(cursor), std::nullopt) << int{unused};
    }
}

TEST(SessionWireRecords, BytesLeftAfterACompleteRecordAreTheCallers) {
    Bytes bytes;
    encode_player({"Ana", {1}, 2}, bytes);
    bytes.push_back(0xEE);
    bytes.push_back(0xFF);
    Cursor cursor(bytes);
    const auto player = decode_player(cursor);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->name, "Ana");
    // The decoder stops right behind the player, so the next read gives 0xEE and a caller can go
    // on with whatever follows in the same buffer.
    EXPECT_EQ(cursor.remaining(), 2u);
    EXPECT_EQ(cursor.u8(), 0xEE);
}

}  // namespace
}  // namespace zelk::net::dp_session::wire
