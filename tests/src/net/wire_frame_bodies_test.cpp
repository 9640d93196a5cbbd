/*
 * Checks the session frames byte by byte against expected strings assembled in a small builder.
 * One table pairs each frame value with its bytes, and two tests walk it: one encodes, reads the
 * type and decodes back, the other decodes each shorter prefix and expects nothing. The remaining
 * tests cover bytes that follow a complete frame and a list count far larger than the data behind
 * it. The description inside a welcome comes from the record encoder itself, so a fault in that
 * layout would not show here.
 */
#include "net/dp_session/wire_frame_bodies.hpp"

#include <gtest/gtest.h>

namespace zelk::net::dp_session::wire {
namespace {

// Little-endian words and raw bytes, joined in order.
struct FrameBytes {
    Bytes bytes;
    // Each step returns the builder itself, so a frame is written as one chain that ends by taking
    // `bytes`.
    FrameBytes& byte(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    FrameBytes& word(std::uint32_t value) {
        put_u32(bytes, value);
        return *this;
    }
    FrameBytes& raw(std::span<const std::uint8_t> more) {
        put_raw(bytes, more);
        return *this;
    }
    // The shared text writer lays out the text, so its form is not spelled out by hand in the
    // table.
    FrameBytes& text(std::string_view value) {
        write_text(bytes, value);
        return *this;
    }
};

// The two ids and the four user words differ from one another, so a decode that mixes them up does
// not compare equal.
SessionDesc frame_test_description() {
    SessionDesc d;
    d.name = "Col";
    d.instance_id.fill(0x11);
    d.application_id.fill(0x22);
    d.user_words = {1, 2, 3, 4};
    d.flags = session_password_required;
    d.max_players = 4;
    d.current_players = 1;
    return d;
}

Bytes description_bytes() {
    Bytes out;
    encode_session_record(frame_test_description(), out);
    return out;
}

struct FrameCase {
    std::string_view what;
    SessionFrame frame;
    Bytes bytes;
};

// The cases run in the order of their type byte, 1 to 15, which opens each frame. Lists and data
// go behind a count: the latency table writes 2 for its two pairs, then 2, 125, 3, 40. Empty data
// still writes its count of 0, as in the data to a machine.
std::vector<FrameCase> every_frame_case() {
    // Salt, nonce and proof get different fills, so a challenge with the nonce ahead of the salt
    // would not match.
    password::Salt salt;
    salt.fill(0x5A);
    password::Challenge nonce;
    nonce.fill(0xC3);
    password::Digest proof;
    proof.fill(0x7E);
    return {
        {"hello", frame::Hello{}, FrameBytes{}.byte(1).raw(frame::version_magic_bytes).bytes},
        {"welcome",
         frame::Welcome{3, frame_test_description(), {{0x100002, {"Ana", {9}, 1}}}, {{0x100001, {"race", {}, 1, {0x100002}}}}},
         FrameBytes{}
             .byte(2)
             .word(3)
             .raw(description_bytes())
             .word(1)
             .word(0x100002)
             .text("Ana")
             .word(1)
             .byte(9)
             .word(1)
             .word(1)
             .word(0x100001)
             .text("race")
             .word(0)
             .word(1)
             .word(1)
             .word(0x100002)
             .bytes},
        {"refusal", frame::Refusal{0x887700E1}, FrameBytes{}.byte(3).word(0x887700E1).bytes},
        {"request", frame::Request{7, ask::AddToGroup{0x100001, 0x100003}},
         FrameBytes{}.byte(4).word(7).byte(2).word(0x100001).word(0x100003).bytes},
        {"reply", frame::Reply{7, 0, 0x100004}, FrameBytes{}.byte(5).word(7).word(0).word(0x100004).bytes},
        {"change", frame::Change{event::TakenOutOfGroup{0x100001, 0x100003}},
         FrameBytes{}.byte(6).byte(5).word(0x100001).word(0x100003).bytes},
        {"data to the host", frame::DataToHost{0x100002, 0, {0x22, 'h'}},
         FrameBytes{}.byte(7).word(0x100002).word(0).word(2).byte(0x22).byte('h').bytes},
        {"data to a machine", frame::DataToMachine{0x100002, 0x100003, {}},
         FrameBytes{}.byte(8).word(0x100002).word(0x100003).word(0).bytes},
        {"goodbye", frame::Goodbye{}, {9}},
        {"put out", frame::PutOut{}, {10}},
        {"challenge", frame::Challenge{salt, nonce}, FrameBytes{}.byte(11).raw(salt).raw(nonce).bytes},
        {"proof", frame::Proof{proof}, FrameBytes{}.byte(12).raw(proof).bytes},
        {"ping", frame::Ping{0xA0B0C0D0}, FrameBytes{}.byte(13).word(0xA0B0C0D0).bytes},
        {"pong", frame::Pong{5}, FrameBytes{}.byte(14).word(5).bytes},
        {"latency table", frame::LatencyTable{{{2, 125}, {3, 40}}},
         FrameBytes{}.byte(15).word(2).word(2).word(125).word(3).word(40).bytes},
    };
}

TEST(SessionFrameBodies, EveryFrameTypeHasItsBytes) {
    const auto cases = every_frame_case();
    // A shortened table would let the loop pass with types unchecked, so the count is pinned; a
    // new frame type needs a case and a higher number here.
    ASSERT_EQ(cases.size(), 15u);
    for (const FrameCase& c : cases) {
        EXPECT_EQ(encode_frame(c.frame), c.bytes) << c.what;
        EXPECT_EQ(static_cast<std::size_t>(frame_type(c.frame)), c.bytes[0]) << c.what;
        EXPECT_EQ(decode_frame(c.bytes), c.frame) << c.what;
    }
}

TEST(SessionFrameBodies, AShortFrameOrAnUnknownTypeDoesNotDecode) {
    for (const FrameCase& c : every_frame_case()) {
        // The cut goes from empty input to one byte short of the whole. A goodbye is a single
        // byte, so the empty prefix is its one cut.
        for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
            const std::span<const std::uint8_t> shorter = std::span(c.bytes).first(cut);
            EXPECT_EQ(decode_frame(shorter), std::nullopt) << c.what << " cut to " << cut;
        }
    }
    // 0 and 16 lie just outside the types 1 to 15, and 255 is the highest a byte can hold.
    for (const std::uint8_t type : {0, 16, 255}) EXPECT_EQ(decode_frame(Bytes{type, 0, 0, 0, 0}), std::nullopt) << int{type};
    // A request of an unknown kind, and a change under the unused code 3.
    EXPECT_EQ(decode_frame(FrameBytes{}.byte(4).word(1).byte(7).word(1).bytes), std::nullopt);
    // Two words follow, as many as code 5 takes in the table, so it is the code and not a short
    // body that fails.
    EXPECT_EQ(decode_frame(FrameBytes{}.byte(6).byte(3).word(1).word(2).bytes), std::nullopt);
}

TEST(SessionFrameBodies, BytesAfterACompleteFrameAreLeftToTheReader) {
    Bytes hello = encode_frame(frame::Hello{});
    hello.insert(hello.end(), {1, 2, 3});
    // Reading through a cursor lets the caller see where the frame ended: the three added bytes
    // remain.
    Cursor cursor(hello);
    EXPECT_EQ(decode_frame(cursor), SessionFrame(frame::Hello{}));
    EXPECT_EQ(cursor.remaining(), 3u);
}

TEST(SessionFrameBodies, AWelcomesCountsReserveNoMoreThanTheListLimit) {
    // A million players announced, one behind the count.
    const Bytes welcome = FrameBytes{}
                              .byte(2)
                              .word(2)
                              .raw(description_bytes())
                              .word(1'000'000)
                              .word(0x100002)
                              .text("Ana")
                              .word(0)
                              .word(1)
                              .bytes;
    // The count promises 999,999 players more than the bytes hold, so the whole frame fails.
    EXPECT_EQ(decode_frame(welcome), std::nullopt);
    // Skips the type byte, the word behind it and the description, so that the cursor stands on
    // the player count.
    Cursor cursor(std::span<const std::uint8_t>(welcome).subspan(1 + 4 + description_bytes().size()));
    std::vector<frame::NumberedPlayer> players;
    EXPECT_FALSE(fields::get(cursor, players));
    // The failed read keeps the one player it got before the data ran out. The capacity then tells
    // whether the announced million was used as a reservation.
    EXPECT_EQ(players.size(), 1u);
    EXPECT_LE(players.capacity(), list_reserved);
}

}  // namespace
}  // namespace zelk::net::dp_session::wire
