/*
 * Sends frames over a connected pair of local sockets and checks what the reader makes of whole,
 * overlong and cut ones. On the stream a frame is a four-byte length followed by its payload, so a
 * test can write a head by itself and announce more than it sends. The last two tests need no
 * socket: they sort hello payloads by their magic and match a password proof against a key and a
 * nonce.
 */
#include "net/dp_session/wire_frames.hpp"

#include "net/dp_session/wire_frame_bodies.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <thread>

namespace zelk::net::dp_session::wire {
namespace {

// Two ends of a local stream socket pair.
struct LinkPair {
    // Held by pointer so that a test can drop one end alone, as the cut-stream test does with
    // `far`.
    std::unique_ptr<SocketLink> near, far;
    LinkPair() {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        near = std::make_unique<SocketLink>(ends[0]);
        far = std::make_unique<SocketLink>(ends[1]);
    }
};

Bytes frame_head(std::uint32_t length) {
    Bytes head;
    put_u32(head, length);
    return head;
}

TEST(SessionFrames, AFrameAtTheLimitIsReadWhole) {
    LinkPair links;
    Bytes payload(frame_limit);
    // Steps of 7 pass through all 256 byte values before repeating, since 7 and 256 share no
    // factor, so a piece that lands a few bytes off shows.
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
    // A payload larger than the socket's buffers blocks its writer until someone reads. With both
    // ends on one thread neither would move on.
    std::thread writer([&] { EXPECT_TRUE(write_frame(*links.far, payload).ok()); });
    const Result<Bytes> read = read_frame(*links.near);
    // Joined ahead of the ASSERT, which leaves the test on failure; destroying a thread that is
    // still joinable ends the program.
    writer.join();
    ASSERT_TRUE(read.ok()) << read.error().text;
    EXPECT_EQ(*read, payload);

    // A length of zero is a valid frame and reads as an empty payload, not as the end of the
    // stream.
    ASSERT_TRUE(write_frame(*links.far, {}).ok());
    const Result<Bytes> empty = read_frame(*links.near);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

TEST(SessionFrames, ALengthPastTheLimitIsRefusedBeforeAnyPayloadIsRead) {
    LinkPair links;
    Bytes sent = frame_head(frame_limit + 1);
    sent.insert(sent.end(), {0x51, 0x52, 0x53});
    ASSERT_TRUE(links.far->write_all(sent).ok());
    const Result<Bytes> read = read_frame(*links.near);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text, "a frame past its limit");
    // The three bytes are still on the stream in order, so the reader took the head and stopped
    // there.
    std::array<std::uint8_t, 3> after{};
    ASSERT_TRUE(links.near->read_exact(after).ok());
    EXPECT_EQ(after, (std::array<std::uint8_t, 3>{0x51, 0x52, 0x53}));
}

TEST(SessionFrames, TheBufferGrowsOnlyAsBytesArrive) {
    LinkPair links;
    ASSERT_TRUE(links.far->write_all(frame_head(frame_limit)).ok());
    // Ends the stream; with the far end still open the read would wait for the announced payload.
    ASSERT_TRUE(links.far->shut_down().ok());
    Bytes buffer;
    const Status read = read_frame_into(*links.near, buffer);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().text, link_ended_early);
    EXPECT_LE(buffer.capacity(), first_frame_room);

    LinkPair part;
    Bytes sent = frame_head(frame_limit);
    sent.resize(sent.size() + 5000, 0x33);
    ASSERT_TRUE(part.far->write_all(sent).ok());
    ASSERT_TRUE(part.far->shut_down().ok());
    Bytes partial;
    EXPECT_EQ(read_frame_into(*part.near, partial).error().text, link_ended_early);
    // What arrived before the end stays in the buffer, 5000 bytes without the head. Its room may
    // reach twice the first room, however much the head announced.
    EXPECT_EQ(partial.size(), 5000u);
    EXPECT_LE(partial.capacity(), 2 * first_frame_room);
}

TEST(SessionFrames, AStreamCutInsideTheHeadOrPayloadIsAnUnexpectedEnd) {
    // 2 stops halfway through the four-byte head. 4 and 50 count payload bytes behind a whole
    // head, so 8 and 54 bytes are sent of the 104 that the frame needs.
    for (const std::size_t sent_bytes : {2u, 4u, 50u}) {
        LinkPair links;
        Bytes sent = frame_head(100);
        sent.resize(sent_bytes < 4 ? sent_bytes : sent_bytes + 4, 0x11);
        ASSERT_TRUE(links.far->write_all(sent).ok());
        links.far.reset();
        const Result<Bytes> read = read_frame(*links.near);
        ASSERT_FALSE(read.ok()) << sent_bytes;
        EXPECT_EQ(read.error().text, link_ended_early) << sent_bytes;
    }
}

// 1 is the hello's type byte. The magic goes in as given, so a case can make it short or wrong.
Bytes hello_with(std::string_view magic) {
    Bytes frame{1};
    frame.insert(frame.end(), magic.begin(), magic.end());
    return frame;
}

TEST(SessionFrames, HellosAreToldByTheirMagic) {
    Bytes longer = hello_with("ZELKNET6");
    longer.insert(longer.end(), {9, 9, 9});
    Bytes wrong_type = hello_with("ZELKNET6");
    wrong_type[0] = 2;
    // The first seven characters decide whether the hello is ours, and the eighth tells the
    // version. "ZELKNET5" and the seven letters alone are therefore another version, while
    // "ZELKNEX6" and "ZELK" are not ours. Bytes after the magic are ignored, but a type byte other
    // than 1 rules the frame out even with the right magic.
    const struct {
        Bytes frame;
        HelloKind kind;
    } cases[] = {
        {hello_with("ZELKNET6"), HelloKind::ThisVersion},
        {longer, HelloKind::ThisVersion},
        {hello_with("ZELKNET5"), HelloKind::OtherVersion},
        {hello_with("ZELKNET"), HelloKind::OtherVersion},
        {hello_with("XELKNET6"), HelloKind::NotOurs},
        {hello_with("ZELKNEX6"), HelloKind::NotOurs},
        {hello_with("ZELK"), HelloKind::NotOurs},
        {wrong_type, HelloKind::NotOurs},
        {{}, HelloKind::NotOurs},
    };
    for (const auto& c : cases) EXPECT_EQ(read_hello(c.frame), c.kind) << c.frame.size() << " bytes";
    EXPECT_EQ(read_hello(encode_frame(frame::Hello{})), HelloKind::ThisVersion);
    // One type byte and eight of magic.
    EXPECT_EQ(encode_frame(frame::Hello{}).size(), 9u);
}

TEST(SessionFrames, TheHostAcceptsOnlyTheProofOfItsKeyAndNonce) {
    password::Salt salt{};
    salt[3] = 3;
    const password::Key key = password::stretch_key(salt, {});
    password::Challenge nonce{};
    nonce[0] = 0x42;
    const Bytes challenge = encode_frame(frame::Challenge{salt, nonce});
    // 33 is the type byte, 16 of salt and 16 of nonce. So `salt[3]` lands at 1 + 3 = 4 and
    // `nonce[0]` at 1 + 16 = 17.
    ASSERT_EQ(challenge.size(), 33u);
    EXPECT_EQ(challenge[0], 11);
    EXPECT_EQ(challenge[4], 3);
    EXPECT_EQ(challenge[17], 0x42);

    const password::Digest right = password::proof(nonce, key);
    Bytes frame{12};
    frame.insert(frame.end(), right.begin(), right.end());
    EXPECT_TRUE(proof_accepted(frame, key, nonce));
    frame.push_back(0);  // bytes past the proof do not matter
    EXPECT_TRUE(proof_accepted(frame, key, nonce));
    // A proof belongs to one nonce: with a single byte of the nonce changed, the same proof no
    // longer matches.
    password::Challenge other = nonce;
    other[15] = 1;
    EXPECT_FALSE(proof_accepted(frame, key, other));
    // The proof behind it is still the right one, so the type byte alone causes the refusal.
    frame[0] = 14;
    EXPECT_FALSE(proof_accepted(frame, key, nonce));
    frame[0] = 12;
    // 32 bytes less the type leave 31, too few for a whole proof. The type is put back first so
    // that only the length is at fault.
    frame.resize(32);
    EXPECT_FALSE(proof_accepted(frame, key, nonce));
}

}  // namespace
}  // namespace zelk::net::dp_session::wire
