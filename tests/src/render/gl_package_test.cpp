// The OpenGL frame package as a receiver on the channel reads it: texture releases before the
// frame, the frame's fields, canvas runs copied and reset to the fill, uploads once and again
// when changed, and quads of another screen size dropped.
#include <gtest/gtest.h>

#include "draw_calls/handles/render_stats.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "render/gl_feed/written_lists.hpp"
#include "zelk/platform/sync/channel.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render::gl_feed {
namespace {

// Runs canvas_rows over a small registered canvas with a feed that sends into a channel, and
// checks the messages taken out at the other end. A frame message gathers the flagged canvas rows,
// the noted drawing, the textures to upload and the pending background. The feed remembers what it
// has sent, so the order of frames within a test matters. The pending lists, the hardware flag and
// the statistics belong to the process, so the fixture resets the first two and the tests compare
// the statistics by difference.
constexpr std::uint32_t canvas_key = 41;
constexpr std::uint32_t width = 4, height = 40;

TEST(ChangedRuns, RowsAtMostSixteenApartJoin) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> flagged;
        // Both ends of a run are inclusive row numbers.
        std::vector<RowRun> runs;
    };
    // What counts is the difference of the row numbers: 26 - 10 = 16 joins the two rows, 27 - 10 =
    // 17 keeps them apart. In the last case the closest rows are 20 and 39, 19 apart, so all five
    // stay single.
    const Case cases[] = {
        {"none", {}, {}},
        {"16 apart", {10, 26}, {{10, 26}}},
        {"17 apart", {10, 27}, {{10, 10}, {27, 27}}},
        {"the last row", {39}, {{39, 39}}},
        {"five runs", {0, 20, 40 - 1, 60, 80}, {{0, 0}, {20, 20}, {39, 39}, {60, 60}, {80, 80}}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> flags(100, 0);
        for (std::uint32_t r : c.flagged) flags[r] = 1;
        EXPECT_EQ(changed_runs(flags), c.runs) << c.name;
    }
}

// Holds both ends of the channel, the feed under test and the canvas it reads. A test calls
// frame() to send and received() to take out all that was sent since.
class GlPackageTest : public ::testing::Test {
  protected:
    std::pair<sync::Sender<GlRequest>, sync::Receiver<GlRequest>> channel = sync::channel<GlRequest>(16);
    // Tells received() how many messages to take, so that it doesn't ask an empty channel for one.
    std::size_t waiting = 0;  // sent and not yet received
    GlFeed feed;
    gfx::SharedPixels canvas;
    // The 16 bytes of a texture of 2 x 2 texels at 4 bytes each, as item() describes it.
    std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(16, 3);
    // Answers the same bytes for every key, so whether a texture is uploaded depends on the feed
    // and the pending changes alone.
    textures::HeldPixels held = [this](std::uint32_t, std::uint32_t) {
        return std::optional<std::span<const std::uint8_t>>(texels);
    };

    void SetUp() override {
        feed.send = [this](GlRequest m) {
            ++waiting;
            return channel.first.send(std::move(m));
        };
        frame_flags().hardware_3d.store(1);
        // Changes left pending by an earlier test would otherwise travel with this test's first
        // frame.
        textures::drop_pending();
        background::drop_pending();
        std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4, 0);
        canvas = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(bytes, width * 4, true));
        // No row starts out flagged, so only the rows a test flags itself can travel.
        std::fill(canvas->dirty_rows->begin(), canvas->dirty_rows->end(), 0);
        // Registered under the key that frame() puts in its target; this is how canvas_rows finds
        // the canvas.
        gfx::register_locked_pixels(canvas_key, canvas);
    }
    void TearDown() override {
        // The flag is the process's, so it goes back to 0 for the tests that follow.
        frame_flags().hardware_3d.store(0);
        textures::drop_pending();
    }
    // Takes the messages in the order they were sent and leaves the count at 0, so the next call
    // gives only newer ones.
    std::vector<GlRequest> received() {
        std::vector<GlRequest> out;
        for (; waiting > 0; --waiting) out.push_back(std::move(*channel.second.receive()));
        return out;
    }
    void frame(std::vector<draw_calls::TextureItem> items = {}) {
        draw_calls::NotedDrawing drawing;
        drawing.textures = std::move(items);
        // Three empty draws, enough to see that the drawing arrives whole.
        drawing.draws.resize(3);
        canvas_rows(feed, {width, height, width * 4, canvas_key}, std::move(drawing), held);
    }
};

draw_calls::TextureItem item(std::uint32_t id) {
    draw_calls::TextureItem t;
    t.texture_id = id;
    t.generation = 1;
    t.width = t.height = 2;
    // Two texels of 4 bytes, with no padding between the rows.
    t.row_pitch = 8;
    t.bytes_per_texel = 4;
    t.masks = {0xFF, 0xFF00, 0xFF0000, 0};
    return t;
}

TEST_F(GlPackageTest, FlaggedRowsTravelOnceAndGoBackToTheFill) {
    // The two rows are 16 apart, so they travel as one run, with the unflagged rows 11 to 25 in
    // it.
    for (std::uint32_t r : {10u, 26u}) {
        (*canvas->dirty_rows)[r] = 1;
        canvas->words[r * width] = 0x11223344;
    }
    const RenderStats& stats = render_stats();
    // Other tests raise these counters too, so only the growth from here on is compared.
    const std::uint64_t flushes = stats.gpu_flushes.load(), with_rows = stats.flushes_with_canvas_rows.load();
    frame();
    auto messages = received();
    ASSERT_EQ(messages.size(), 1u);
    const gles::request::Frame& f = std::get<gles::request::Frame>(messages[0]);
    ASSERT_EQ(f.runs.size(), 1u);
    EXPECT_EQ(f.runs[0].first_row, 10u);
    EXPECT_EQ(f.runs[0].last_row, 26u);
    // The rows 10 to 26 are 17 rows of 16 bytes, 272 in all.
    EXPECT_EQ(f.runs[0].bytes.size(), 17u * width * 4);
    // The lowest byte of 0x11223344, as the words lie in memory in little-endian order.
    EXPECT_EQ(f.runs[0].bytes[0], 0x44);
    EXPECT_EQ(f.drawing.draws.size(), 3u);
    EXPECT_EQ(f.width, width);
    EXPECT_EQ(f.height, height);
    EXPECT_EQ(f.background.change, 0) << "nothing pending";
    // Looks at the second pixel of each row, which the test left at 0: the whole run goes back to
    // the fill, not only the pixels written or the rows flagged.
    for (std::uint32_t r = 10; r <= 26; ++r) EXPECT_EQ(canvas->words[r * width + 1], wash::untouched_pixel) << r;
    EXPECT_EQ(canvas->words[9 * width], 0u) << "rows outside the run stay";

    frame();
    // This ends the life of the message f refers to, so f must not be read from here on.
    messages = received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::get<gles::request::Frame>(messages[0]).runs.empty()) << "nothing written: no runs";
    // Both frames are the backend's flushes; only the first sent canvas rows.
    EXPECT_EQ(stats.gpu_flushes.load(), flushes + 2);
    EXPECT_EQ(stats.flushes_with_canvas_rows.load(), with_rows + 1);
}

TEST_F(GlPackageTest, TexturesUploadOnceAgainWhenChangedAndAreReleasedBeforeTheFrame) {
    // The same texture twice in one frame is uploaded once, so three items give two uploads.
    frame({item(1), item(1), item(2)});
    auto messages = received();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::get<gles::request::Frame>(messages[0]).uploads.size(), 2u);
    ASSERT_EQ(std::get<gles::request::Frame>(messages[0]).uploads[0].rgba.size(), 16u);

    frame({item(1), item(2)});
    EXPECT_TRUE(std::get<gles::request::Frame>(received()[0]).uploads.empty()) << "uploaded and unchanged";

    textures::note_changed(1, 1, false);
    textures::note_changed(2, 1, false);
    // The third argument marks a removal, and it outweighs the change noted just before.
    textures::note_changed(2, 1, true);  // changed, then removed: removed only
    frame({item(1)});
    messages = received();
    ASSERT_EQ(messages.size(), 2u);
    const auto* release = std::get_if<gles::request::ReleaseTextures>(&messages[0]);
    ASSERT_NE(release, nullptr) << "the release comes before the frame";
    // Keys are pairs of id and generation. Texture 1 was only changed, so it isn't released but
    // goes up again with the frame.
    EXPECT_EQ(release->keys, (std::vector<TextureKeyPair>{{2, 1}}));
    const gles::request::Frame& f = std::get<gles::request::Frame>(messages[1]);
    ASSERT_EQ(f.uploads.size(), 1u);
    EXPECT_EQ(f.uploads[0].item.texture_id, 1u);
}

// After a renderer switch the next backend holds nothing: the textures go up again and the
// background is taken anew at the screen's size.
TEST_F(GlPackageTest, AFeedResetAfterASwitchUploadsEverythingAgain) {
    frame({item(1), item(2)});
    ASSERT_EQ(std::get<gles::request::Frame>(received()[0]).uploads.size(), 2u);
    // Gives the reset something to clear; the number itself doesn't matter.
    feed.wash_sent = 5;
    reset_gl_feed(feed);
    EXPECT_FALSE(feed.wash_sent.has_value());
    frame({item(1), item(2)});
    const auto messages = received();
    // The reset sends no releases: the frame is the only message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(std::get<gles::request::Frame>(messages[0]).uploads.size(), 2u);
    EXPECT_EQ(feed.width, width) << "the size seen again";
}

TEST_F(GlPackageTest, APendingBackgroundTravelsWithTheFrame) {
    const auto picture = std::make_shared<const std::vector<std::uint8_t>>(std::size_t{width} * height * 4, 8);
    background::set_pending_picture({picture, 901, width, height});
    const std::uint64_t counted = render_stats().background_bytes.load();
    frame();
    const auto messages = received();
    const gles::request::Frame& f = std::get<gles::request::Frame>(messages[0]);
    // Here 2 means a new picture comes along. With nothing pending the change is 0, and it is 1
    // when the picture already shown stays.
    EXPECT_EQ(f.background.change, 2);
    // Compares the shared pointers, so the picture must be handed on and not copied.
    EXPECT_EQ(f.background.picture, picture);
    EXPECT_EQ(f.background.bytes, std::uint64_t{width} * height * 4);
    EXPECT_EQ(render_stats().background_bytes.load(), counted + f.background.bytes) << "the statistics count it";
    // The same picture under the same number 901 is set pending again, and the feed recognises it
    // as the one it sent last.
    background::set_pending_picture({picture, 901, width, height});
    frame();
    EXPECT_EQ(std::get<gles::request::Frame>(received()[0]).background.change, 1) << "the one shown stays";
}

TEST(FollowScreenSize, QuadsOfAnotherSizeAreDroppedWithOneLine) {
    test::ProgramLog log;
    WrittenLists lists;
    lists.quads.resize(3);
    lists.blocks.resize(1);
    lists.width = 640;
    lists.height = 480;
    const WrittenLists same = follow_screen_size(lists, 640, 480);
    EXPECT_EQ(same.quads.size(), 3u);
    // The first call left lists as it was, so the three quads are there again to be dropped.
    const WrittenLists other = follow_screen_size(lists, 800, 600);
    EXPECT_TRUE(other.quads.empty());
    EXPECT_EQ(other.blocks.size(), 1u) << "the pixel blocks pass on";
    // Exactly one line for both calls: the one with the matching size logs nothing.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "render: 3 quads noted for a screen of 640 x 480, drawn on one of 800 x 600: dropped"}));
}

}  // namespace
}  // namespace zelk::render::gl_feed
