// The frame comparison of the developer checks on the recording device, with real bytes in the
// screen target and the check colour texture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fmt/format.h>

#include <filesystem>

#include "render/dev/check.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/ffi/sdl_gpu_readback.hpp"
#include "zelk/test/noted_frames.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/recording_gpu.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::render::dev {
namespace {

// Puts known bytes into the screen target and the check colour texture of one backend, runs
// check_with over them, and reads the outcome from the comparison's counters, the program log and
// the dump folder. The fixture keeps one backend and one FrameComparison for a whole test, so
// repeated calls of frame_checked add up in the same counters. A test fills the targets first and
// then checks frames. Only compare_pictures is tested on plain byte vectors, without a device.
constexpr std::uint32_t check_width = 4, check_height = 3;
using Bytes = std::vector<std::uint8_t>;

// A backend of 4 x 3 screen targets and check textures on a recording device.
class FrameComparisonTest : public ::testing::Test {
  protected:
    // A failed ASSERT leaves SetUp early and the test body is skipped, but TearDown still runs;
    // that is why TearDown looks whether there is a backend.
    void SetUp() override {
        device = std::make_shared<test::RecordingGpu>();
        auto started = gpu::start(device);
        ASSERT_TRUE(started);
        backend = std::move(*started);
        ASSERT_TRUE(gpu::make_targets(*backend, check_width, check_height));
        auto colour = sdl_gpu::create_texture(*device, sdl_gpu::PixelKind::Bgra8, check_width, check_height, 1,
                                              sdl_gpu::use_sampler | sdl_gpu::use_colour_target);
        ASSERT_TRUE(colour);
        // The check texture is put in by hand, and its size and state must go with it: with the
        // state target_none the comparison would count no frame.
        backend->check.colour = *colour;
        backend->check.width = check_width;
        backend->check.height = check_height;
        backend->check.state = gpu::target_made_before;
        picture.assign(std::size_t{check_width} * check_height, canvas_rows::untouched_fill);
    }
    void TearDown() override {
        if (backend) gpu::release(*backend);
    }
    // The bytes put into a colour target through the device's own copy.
    void fill(const gpu::TextureRecord& target, const Bytes& bytes) {
        // The upload covers the whole 4 x 3 target at 4 bytes a pixel, so bytes must hold 48 of
        // them. A failed ASSERT in here returns from fill only, not from the test that called it.
        auto buffer = sdl_gpu::create_transfer_buffer(*device, static_cast<std::uint32_t>(bytes.size()));
        ASSERT_TRUE(buffer);
        ASSERT_TRUE(sdl_gpu::write_transfer_buffer(*device, *buffer, 0, bytes, false));
        const sdl_gpu::CommandId commands = device->acquire_command_buffer();
        const sdl_gpu::CopyPassId pass = sdl_gpu::begin_copy_pass(*device, commands);
        sdl_gpu::upload_to_texture(*device, pass, *buffer, 0, target, check_width, check_height);
        device->end_copy_pass(pass);
        ASSERT_TRUE(device->submit(commands));
        // Released only after the submit, since the recorded copy reads from this buffer.
        device->release(buffer->buffer);
    }
    Status frame_checked() {
        gpu::GpuFrame frame;
        // The span is counted in bytes, four for each 32-bit pixel, and points into the fixture's
        // own picture.
        frame.picture = {reinterpret_cast<std::uint8_t*>(picture.data()), picture.size() * 4};
        frame.drawing = &noted.drawing();
        return check_with(comparison, *backend, frame);
    }

    // Declared before the backend, so that it is destroyed after it.
    std::shared_ptr<test::RecordingGpu> device;
    std::unique_ptr<gpu::GpuBackend> backend;
    std::vector<std::uint32_t> picture;
    test::NotedFrame noted;
    FrameComparison comparison;
};

TEST(PictureDifference, CountsTheLargestByteDifferenceAndTheRanges) {
    // 48 bytes, 4 x 3 pixels. Pixel 5 is column 1 of row 1, as 5 = 1 * 4 + 1, and its bytes start
    // at 4 * 5.
    Bytes a(4 * 4 * 3, 0), b = a;
    b[4 * 5 + 1] = 9;    // (1, 1)
    b[4 * 10 + 3] = 200;  // (2, 2)
    // Here a is the larger side. A plain byte subtraction 0 - 30 would wrap to 226 and beat the
    // 200 above, so the expected largest value also proves that the difference is taken without
    // its sign.
    a[4 * 7] = 30;        // (3, 1), the other way round
    const PictureDifference d = compare_pictures(a, b, 4);
    EXPECT_EQ(d.pixels, 3u);
    EXPECT_EQ(d.largest, 200u);
    // Both ends are inclusive: the columns 1, 2 and 3 and the rows 1 and 2 hold the three pixels.
    EXPECT_EQ(std::tie(d.x_min, d.x_max, d.y_min, d.y_max), std::make_tuple(1u, 3u, 1u, 2u));
    // Eight bytes are two pixels, and a differs from zero only at byte 28, past their end.
    EXPECT_EQ(compare_pictures(a, Bytes(8, 0), 4).pixels, 0u);  // over the shorter picture only
}

TEST_F(FrameComparisonTest, IdenticalPicturesAreCountedAtEachPowerOfTwo) {
    test::ProgramLog log;
    const Bytes same(check_width * check_height * 4, 0x5A);
    fill(backend->screen_colour, same);
    fill(backend->check.colour, same);
    // Nine frames, one more than the last power of two: lines are due at frames 1, 2, 4 and 8, and
    // the ninth must add none.
    for (int frame = 0; frame < 9; ++frame) ASSERT_TRUE(frame_checked());
    std::vector<std::string> counted;
    for (const std::string& line : log.lines())
        if (line.find("render: background check: ") != std::string::npos) counted.push_back(line);
    ASSERT_EQ(counted.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(counted[i].find(fmt::format("render: background check: {} frames checked, 0 bad", 1 << i)),
                  std::string::npos)
            << counted[i];
}

TEST_F(FrameComparisonTest, BadFramesAreLoggedFiftyTimesAndDumpedThreeTimes) {
    test::ProgramLog log;
    test::TempDir dir;
    comparison.folder = dir.path().string();
    // Both sides start out equal, so the two bytes changed below are the only differences.
    Bytes drawn(check_width * check_height * 4, 0x10), old = drawn;
    drawn[4 * 5 + 2] = 0x30;  // (1, 1): by 0x20
    drawn[4 * 10] = 0x11;     // (2, 2): by 1
    fill(backend->screen_colour, drawn);
    fill(backend->check.colour, old);

    ASSERT_TRUE(frame_checked());
    EXPECT_TRUE(log.contains("render: background check: 2 pixels differ by up to 32, in x 1..=2, y 1..=2 "
                             "(frame 1 checked, 1 bad)"));
    // With the frame above this makes 51 bad frames, one past the limit of the log: the last is
    // counted in bad but gets no line.
    for (int frame = 2; frame <= 51; ++frame) ASSERT_TRUE(frame_checked());
    EXPECT_TRUE(log.contains("(frame 50 checked, 50 bad)"));
    EXPECT_FALSE(log.contains("51 bad"));
    EXPECT_EQ(comparison.bad.load(), 51u);

    const long pid = ::getpid();
    // Each dumped frame gives two files, numbered by the bad frame: new holds the screen target
    // and old the check texture.
    for (int b = 1; b <= 3; ++b)
        for (const char* side : {"new", "old"})
            EXPECT_TRUE(std::filesystem::exists(dir.path() / fmt::format("bad{}_{}_{}.raw", pid, b, side))) << b << side;
    // The file is the picture's 48 bytes and nothing else, so it compares equal to what was filled
    // in.
    EXPECT_EQ(dir.read(fmt::format("bad{}_1_new.raw", pid)), drawn);
    EXPECT_EQ(dir.read(fmt::format("bad{}_1_old.raw", pid)), old);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / fmt::format("bad{}_4_new.raw", pid)));
}

TEST_F(FrameComparisonTest, AOneByteFolderWritesNoFile) {
    test::TempDir dir;
    const auto kept = std::filesystem::current_path();
    // The folder below is a relative name, so it has to resolve inside the temporary directory.
    std::filesystem::current_path(dir.path());
    comparison.folder = "a";
    // The folder exists, so a missing folder can't be what keeps the files away.
    std::filesystem::create_directory("a");
    fill(backend->screen_colour, Bytes(check_width * check_height * 4, 1));
    ASSERT_TRUE(frame_checked());
    std::filesystem::current_path(kept);
    // The frame did count as bad; the folder stays empty because of its one-byte name, not because
    // the pictures matched.
    EXPECT_EQ(comparison.bad.load(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "a"));
}

TEST_F(FrameComparisonTest, EveryTargetIsMarkedForADepthClear) {
    // Each flag starts out false, so a true below can only come from the check.
    backend->clear_depth = false;
    // One target made earlier and one not made: the first must turn to target_made_now, the second
    // must stay as it is.
    backend->scaled.state = gpu::target_made_before;
    backend->larger.state = gpu::target_none;
    backend->slots[1].made = true;
    backend->slots[1].clear_depth = false;
    backend->slots[2].clear_depth = false;
    ASSERT_TRUE(frame_checked());
    EXPECT_TRUE(backend->clear_depth);
    EXPECT_EQ(backend->scaled.state, gpu::target_made_now);
    EXPECT_EQ(backend->larger.state, gpu::target_none);
    EXPECT_EQ(backend->check.state, gpu::target_made_now);
    EXPECT_TRUE(backend->slots[1].clear_depth);
    EXPECT_FALSE(backend->slots[2].clear_depth);  // not made
    // The slot was only marked as made. The mark is taken back before TearDown releases the
    // backend.
    backend->slots[1].made = false;
}

TEST_F(FrameComparisonTest, WithoutCheckTexturesNothingIsReadBackAndAFailedReadBackIsReturned) {
    // Without a check texture the call still succeeds, but the frame isn't counted.
    backend->check.state = gpu::target_none;
    ASSERT_TRUE(frame_checked());
    EXPECT_EQ(comparison.checked.load(), 0u);

    backend->check.state = gpu::target_made_before;
    const Status drawn_first = frame_checked();  // the draw's own submit succeeds
    ASSERT_TRUE(drawn_first);
    device->fail(test::RecordingGpu::Fail::Create, 0, "no room for the read-back");
    // The draw makes nothing this frame, so the first creation refused is the read-back's buffer.
    const Status failed = frame_checked();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, "no room for the read-back");
    // The one frame counted is the good one before; a frame whose read-back fails adds nothing.
    EXPECT_EQ(comparison.checked.load(), 1u);
}

}  // namespace
}  // namespace zelk::render::dev
