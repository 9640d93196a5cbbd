// The thread "GL batches" over channels of its own, without GL: requests become commands in the
// order sent, uploads are judged opaque or not, a frame is batched with the GL backend's comparer
// and its draws let go, and the thread ends behind a frame it was given when the game lets go.
#include <gtest/gtest.h>

#include <thread>

#include "zelk/platform/render/gl_batches.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/test/noted_frames.hpp"

namespace zelk::render::gles {
namespace {

// The key is {slot, 1} and the size is fixed at 2 x 2, whatever the number of bytes. That lets a
// test pass 7, 3 or no bytes where a full picture would have 16.
GlTextureUpload upload_of(std::uint32_t slot, std::vector<std::uint8_t> bytes) {
    GlTextureUpload u;
    u.item = test::noted_texture(slot, 1, 2, 2);
    u.rgba = std::move(bytes);
    return u;
}

// The drawing stays empty, so a test that needs draws has to put them in itself.
request::Frame frame_with(std::vector<GlTextureUpload> uploads) {
    request::Frame f;
    f.uploads = std::move(uploads);
    f.width = 640, f.height = 480;
    return f;
}

// Colour bytes are 7 and only the alpha, at bytes 3, 7, 11 and so on, follows the argument.
// pixels(4) is 16 bytes, just what a 2 x 2 upload holds.
std::vector<std::uint8_t> pixels(std::size_t count, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> bytes(count * 4, 7);
    for (std::size_t i = 3; i < bytes.size(); i += 4) bytes[i] = alpha;
    return bytes;
}

// Only bytes 3, 7, 11 and so on of whole four-byte pixels are judged, and one below 255 is enough
// for a 0. With no whole pixel there is nothing to speak against it, so the mark is 1.
TEST(GlBatches, UploadsAreNotedOpaqueWhenEveryWholePixelHasFullAlpha) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint8_t opaque;
    };
    std::vector<std::uint8_t> one_254 = pixels(4);
    // Byte 11, the alpha of the third pixel: one step below full is already not opaque, and a
    // check of the first pixel alone would miss it.
    one_254[2 * 4 + 3] = 254;
    std::vector<std::uint8_t> seven = {0, 0, 0, 255, 0, 0, 0};  // the part pixel is not judged
    const Case cases[] = {
        {"every alpha 255", pixels(4), 1},
        {"one alpha 254", one_254, 0},
        {"7 bytes, its first pixel opaque", seven, 1},
        {"7 bytes, its first pixel not", {0, 0, 0, 9, 255, 255, 255}, 0},
        {"3 bytes: no whole pixel", {1, 2, 3}, 1},
        {"no bytes", {}, 1},
    };
    for (const Case& c : cases) {
        // A new map for each case, as they share the key {5, 1} and a mark left by the case before
        // could hide a missing one.
        OpaqueTextures opaque;
        (void)make_command(frame_with({upload_of(5, c.bytes)}), opaque, false);
        ASSERT_EQ(opaque.size(), 1u) << c.name;
        EXPECT_EQ(opaque.at({5, 1}), c.opaque) << c.name;
    }

    // A later upload of the key overwrites its mark, either way.
    OpaqueTextures opaque;
    (void)make_command(frame_with({upload_of(5, pixels(4))}), opaque, false);
    (void)make_command(frame_with({upload_of(5, pixels(4, 0))}), opaque, false);
    // The map is the caller's and lives on between commands, so a mark that was only ever added or
    // only ever cleared would go stale here.
    EXPECT_EQ(opaque.at({5, 1}), 0);
    (void)make_command(frame_with({upload_of(5, pixels(4))}), opaque, false);
    EXPECT_EQ(opaque.at({5, 1}), 1);
}

// Textures pair when width and height both match, or when one is 128 x 128 and the other 256 x
// 256, in either order. Being a factor of two apart is not enough (128 with 64), nor is an equal
// area (64 x 32 with 32 x 64).
TEST(GlBatches, TheComparerPairsEqualSizesAndTheStandardPair) {
    struct Case {
        std::uint64_t w1, h1, w2, h2;
        bool same;
    };
    for (const Case& c : {Case{128, 128, 256, 256, true}, Case{256, 256, 128, 128, true}, Case{64, 32, 64, 32, true},
                          Case{128, 128, 64, 64, false}, Case{64, 64, 32, 32, false}, Case{64, 32, 32, 64, false}}) {
        EXPECT_EQ(same_texture_binding(test::noted_texture(1, 1, c.w1, c.h1), test::noted_texture(2, 1, c.w2, c.h2)),
                  c.same)
            << c.w1 << " x " << c.h1 << " with " << c.w2 << " x " << c.h2;
    }
}

TEST(GlBatches, AFrameCarriesItsPlanAndQuadVerticesAndLetsGoOfItsDraws) {
    test::NotedFrame noted;
    noted.square(0, 0, 10, test::solid_states(), test::noted_texture(3, 1, 128, 128))
        .square(20, 0, 10, test::solid_states(), test::noted_texture(4, 1, 256, 256));
    // A second hold on the first draw's snapshot, taken before the drawing is moved into the
    // frame. Its use count later shows whether the draws were let go.
    const draw_calls::StateSnapshot kept = noted.drawing().draws[0].snapshot;
    request::Frame f = frame_with({});
    f.drawing = std::move(noted.drawing());
    WrittenQuad quad;
    quad.kind = 0;
    // The last value is split when vertices are written: the low byte 0x33 stands alone, and the
    // rest, 0x1122 or 4386, becomes -(4386 + 2) = -4388.
    quad.place = {1, 2, 3, 4, 0, 0, 0x00112233};
    f.written.quads = {quad, quad};

    OpaqueTextures opaque;
    GlCommand made = make_command(std::move(f), opaque, false);
    auto* frame = std::get_if<command::Frame>(&made);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->plan.see_through);
    EXPECT_FALSE(frame->plan.additive);
    ASSERT_TRUE(frame->plan.comparer);
    // The plan must carry the comparer it was batched with, so it is called here on both a pair
    // that matches and one that does not.
    EXPECT_TRUE(frame->plan.comparer(test::noted_texture(1, 1, 128, 128), test::noted_texture(2, 1, 256, 256)));
    EXPECT_FALSE(frame->plan.comparer(test::noted_texture(1, 1, 128, 128), test::noted_texture(2, 1, 64, 64)));
    EXPECT_EQ(frame->plan.vertices.size(), 12u) << "two squares, two triangles each";
    EXPECT_EQ(frame->plan.batches.size(), 1u) << "the standard pair shares a batch";
    // Two written quads at six vertices each, kept apart from the plan's own twelve.
    EXPECT_EQ(frame->quad_vertices.size(), 12u);
    EXPECT_EQ(frame->quad_vertices[0], (gpu::QuadVertex{1, 2, 0, 0, -(0x1122 + 2.0f), 0x33}));
    EXPECT_TRUE(frame->frame.drawing.draws.empty());
    EXPECT_EQ(frame->frame.drawing.vertices.size(), 8u) << "the vertices stay with the frame";
    // The draws are gone but their vertices remain, so whoever takes the command must work from
    // the plan's batches and not from the draws.
    EXPECT_EQ(kept.use_count(), 1) << "no draw holds the snapshot any more";

    // Another comparer's frame: the additive switch the thread was given goes into the plan.
    GlCommand adding = make_command(frame_with({}), opaque, true);
    EXPECT_TRUE(std::get<command::Frame>(adding).plan.additive);
}

TEST(GlBatches, ReleasesDropTheirKeysAndTheMirrorsAttachIsOpaque) {
    OpaqueTextures opaque;
    (void)make_command(frame_with({upload_of(5, pixels(4, 0)), upload_of(6, pixels(4, 0))}), opaque, false);
    // {5, 1} has a mark and {99, 1} has none, so a release has to accept a key the map does not
    // know.
    GlCommand released = make_command(request::ReleaseTextures{{{5, 1}, {99, 1}}}, opaque, false);
    EXPECT_FALSE(opaque.contains({5, 1}));
    EXPECT_TRUE(opaque.contains({6, 1}));
    EXPECT_EQ(std::get<command::ReleaseTextures>(released).keys, (std::vector<TextureKeyPair>{{5, 1}, {99, 1}}))
        << "the command carries every key, known or not";

    // The upload above left {6, 1} marked 0, so the 1 read next can only come from the attach.
    GlCommand attached = make_command(request::Mirror{request::Attach{{6, 1}, 64, 32}}, opaque, false);
    EXPECT_EQ(opaque.at({6, 1}), 1);
    const auto& attach = std::get<request::Attach>(std::get<command::Mirror>(attached).kind);
    EXPECT_EQ(attach.key, (TextureKeyPair{6, 1}));
    EXPECT_EQ(attach.width, 64u);
    EXPECT_EQ(attach.height, 32u);
}

// The thread itself: what goes in as requests comes out as commands of the same kinds in the
// same order; letting go of the request sender with a frame still to batch ends the thread only
// after that frame was handed on.
TEST(GlBatches, RequestsComeOutInOrderAndTheThreadEndsBehindTheLastFrame) {
    auto [requests, request_receiver] = sync::channel<GlRequest>(gl::request_room);
    auto [commands, command_receiver] = sync::channel<GlCommand>(gl::command_room);
    // The thread is given its ends of both channels to own. When it returns they are destroyed,
    // which is how each neighbour learns that it has ended.
    std::thread batching(batch_requests, std::move(request_receiver), std::move(commands), false);

    // Room for one reply, since this same thread sends it and only later receives it. With no room
    // the send would wait for a receive that cannot come.
    auto [reply, replies] = sync::channel<ReadBackPixels>(1);
    EXPECT_TRUE(requests.send(request::SetWash{{1, 2, 3, 4}, 1, 1}));
    EXPECT_TRUE(requests.send(request::Present{true}));
    std::vector<std::size_t> kinds;
    // Commands are taken between the sends because this thread stands at both ends: with both
    // channels full, a send would wait for good.
    for (int i = 0; i < 2; ++i) kinds.push_back(command_receiver.receive()->index());
    EXPECT_TRUE(requests.send(request::ReadBack{std::move(reply)}));
    EXPECT_TRUE(requests.send(request::ShowPicture{{}, 0, 0, false}));
    EXPECT_TRUE(requests.send(request::Mirror{request::Flip{}}));
    for (int i = 0; i < 3; ++i) {
        std::optional<GlCommand> c = command_receiver.receive();
        kinds.push_back(c->index());
        if (auto* read = std::get_if<command::ReadBack>(&*c)) (void)read->reply.send({42});
    }
    // These are positions in the command variant, in the order sent: SetWash 4, Present 2,
    // ReadBack 5, ShowPicture 3, Mirror 6. Reordering its alternatives changes the numbers without
    // changing the behaviour.
    EXPECT_EQ(kinds, (std::vector<std::size_t>{4, 2, 5, 3, 6}));
    EXPECT_EQ(replies.receive(), (ReadBackPixels{42})) << "the reply goes straight to the requester";

    // The frame must be sent before the sender is dropped. A closed channel still gives out what
    // it holds, and the thread may stop only once that is used up.
    EXPECT_TRUE(requests.send(frame_with({upload_of(5, pixels(4))})));
    { auto gone = std::move(requests); }  // the game lets go with the frame still to batch
    std::optional<GlCommand> last = command_receiver.receive();
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(std::holds_alternative<command::Frame>(*last));
    EXPECT_FALSE(command_receiver.receive().has_value()) << "the command channel closes behind it";
    batching.join();
}

// The request sender stays alive throughout, so the thread cannot end for want of requests. Only
// the refused command can stop it, and a loop that ignored the failed send would hang the join.
TEST(GlBatches, TheThreadEndsWhenTheGlThreadHasGone) {
    auto [requests, request_receiver] = sync::channel<GlRequest>(gl::request_room);
    auto [commands, command_receiver] = sync::channel<GlCommand>(gl::command_room);
    std::thread batching(batch_requests, std::move(request_receiver), std::move(commands), false);
    { auto gone = std::move(command_receiver); }
    (void)requests.send(request::Present{});
    batching.join();  // the failed send ended it
    // The join comes first, so the request receiver is certain to be destroyed and this send is
    // refused instead of being queued.
    EXPECT_FALSE(requests.send(request::Present{})) << "its receiver went with it";
}

}  // namespace
}  // namespace zelk::render::gles
