// The sound layer's buffers and the mix of one callback, driven directly (SDL is never started
// here, so no callback thread mixes beside the test).
#include "zelk/platform/sound/sound_buffers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zelk/test/reports.hpp"

namespace zelk::platform_sound {
namespace {

// Buffers live in the sound layer, not in the fixture, so each handle made through buffer() is
// noted and released after the test. A looping buffer left behind would add its samples to the
// next test's mix.
class SoundBuffers : public ::testing::Test {
protected:
    test::SoundListener heard;
    std::vector<std::uint32_t> made;

    ~SoundBuffers() override {
        // Some tests release a handle themselves, so release() has to accept one that is gone
        // already.
        for (std::uint32_t handle : made) release(handle);
        sound_in_background() = 0;
    }
    std::uint32_t buffer(std::uint32_t size, Format format) {
        made.push_back(create_buffer(size, format));
        return made.back();
    }
    // A buffer of 16-bit mono samples at the output rate.
    std::uint32_t constant_buffer(std::int16_t value, std::uint32_t frames) {
        // Two bytes a frame at the output rate: each output frame moves on by exactly one buffer
        // frame, and the expected values need no interpolation.
        const std::uint32_t handle = buffer(frames * 2, {1, 16, output_rate});
        EXPECT_EQ(write_block(handle, 0, frames * 2,
                              [&](std::span<std::uint8_t> bytes) {
                                  // The samples are copied in as bytes, so the span needs no
                                  // 16-bit alignment. The step of 2 relies on a span of even
                                  // length.
                                  for (std::size_t k = 0; k < bytes.size(); k += 2) std::memcpy(&bytes[k], &value, 2);
                              }),
                  Code::Done);
        return handle;
    }
};

TEST_F(SoundBuffers, HandlesCountUpAndCodesHaveTheirTexts) {
    const std::uint32_t first = buffer(8, {});
    release(first);
    const std::uint32_t second = buffer(8, {});
    EXPECT_GT(second, first);  // never reused
    EXPECT_EQ(play(first, false), Code::NoBuffer);
    EXPECT_FALSE(is_playing(first));
    EXPECT_EQ(position(first), std::nullopt);
    const std::pair<Code, std::string_view> texts[] = {{Code::NoDevice, "no sound driver or device"},
                                                       {Code::NoBuffer, "no such buffer"},
                                                       {Code::NotPrimary, "not the primary buffer"},
                                                       {Code::BadFormat, "unsupported format"},
                                                       {Code::OutsideBuffer, "bytes outside the buffer"}};
    for (auto [code, text] : texts) EXPECT_EQ(code_text(code), text);
    // Offset 4 plus 5 bytes ends at 9, one past the buffer's 8 bytes.
    EXPECT_EQ(write_block(second, 4, 5, [](std::span<std::uint8_t>) {}), Code::OutsideBuffer);
}

TEST_F(SoundBuffers, OnlyThePrimaryTakesAFormatAndOnlyAPossibleOne) {
    // 22,050 frames of 2 bytes make 44,100 bytes a second. A quarter of that is 11,025, or 11,024
    // in whole frames.
    const std::uint32_t primary = create_primary_buffer(11024, {2, 8, 22050});
    made.push_back(primary);
    const std::uint32_t secondary = buffer(100, {});
    EXPECT_EQ(set_primary_format(secondary, {2, 16, 22050}), Code::NotPrimary);
    EXPECT_EQ(set_primary_format(primary, {2, 16, 48001}), Code::BadFormat);
    EXPECT_EQ(set_primary_format(primary, {3, 16, 22050}), Code::BadFormat);
    EXPECT_EQ(set_primary_format(primary, {2, 16, 22050}), Code::Done);
    // The new format resizes the buffer: 88,200 bytes a second give 22,050 for a quarter, which is
    // 5,512.5 frames, cut to 5,512 frames or 22,048 bytes.
    EXPECT_EQ(size(primary), 22048u);  // a quarter of a second in whole frames of 4 bytes
}

TEST_F(SoundBuffers, TheCallbackFillsEveryByteWithWholeFramesOfTheMix) {
    const std::uint32_t handle = constant_buffer(16384, 2000);
    ASSERT_EQ(play(handle, true), Code::Done);
    // Room for 1,000 stereo frames of 4 bytes and 3 bytes over. The 0xEE fill makes a byte the
    // callback leaves untouched show up.
    std::vector<std::uint8_t> bytes(4003, 0xEE);
    fill_callback(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(heard.samples().size(), 2000u);  // 1,000 frames
    std::int16_t first;
    std::memcpy(&first, bytes.data(), 2);
    // 16384 is half of full scale, so the sample is 0.5 x 0.25 x 32767 = 4095.875, cut to 4095 by
    // the cast.
    EXPECT_EQ(first, static_cast<std::int16_t>(0.5f * 0.25f * 32767.0f));  // the master gain of 0.25
    // The 3 bytes behind the last whole frame are zeroed and do not keep the old fill.
    EXPECT_EQ(bytes[4000], 0);
    EXPECT_EQ(bytes[4002], 0);
    heard.clear();
    std::vector<std::uint8_t> three(3, 0xEE);
    // Too short for even one frame: nothing is mixed, so the listener hears nothing, yet the bytes
    // are still cleared.
    fill_callback(three.data(), 3);
    EXPECT_TRUE(heard.samples().empty());
    EXPECT_EQ(three, std::vector<std::uint8_t>(3, 0));
}

TEST_F(SoundBuffers, AOneShotBufferPlaysToItsEndAndStopsAtPositionZero) {
    // 100 bytes of 8-bit mono at 22,050 Hz: half a frame a output frame, 200 output frames.
    const std::uint32_t handle = buffer(100, {1, 8, 22050});
    ASSERT_EQ(write_block(handle, 0, 100, [](std::span<std::uint8_t> bytes) { std::fill(bytes.begin(), bytes.end(), 255); }),
              Code::Done);
    ASSERT_EQ(play(handle, false), Code::Done);
    // One frame more than the buffer lasts. Samples are interleaved left and right, so 2 * 199 is
    // the last frame with sound and 2 * 200 the first after the end.
    const std::vector<std::int16_t> samples = mix(201);
    EXPECT_NE(samples[2 * 199], 0);
    EXPECT_EQ(samples[2 * 200], 0);
    EXPECT_FALSE(is_playing(handle));
    EXPECT_EQ(position(handle), 0u);
}

TEST_F(SoundBuffers, ALoopingBufferInterpolatesItsLastFrameTowardItsFirst) {
    const std::uint32_t handle = buffer(4, {1, 16, output_rate});
    const std::int16_t frames[] = {0, 16384};
    ASSERT_EQ(write_block(handle, 0, 4, [&](std::span<std::uint8_t> bytes) { std::memcpy(bytes.data(), frames, 4); }),
              Code::Done);
    // The steps read the buffer at 0, 0.5, 1, 1.5 and then 2, which wraps to 0. At 1.5 the value
    // lies midway between 16384 and the 0 of the first frame.
    ASSERT_EQ(set_frequency(handle, output_rate / 2), Code::Done);  // half a frame a step
    ASSERT_EQ(play(handle, true), Code::Done);
    const std::vector<std::int16_t> samples = mix(5);
    const std::int16_t full = static_cast<std::int16_t>(0.5f * 0.25f * 32767.0f);
    // Midway between 0 and 16384 is 8192, a quarter of full scale. After the master gain that is
    // 2047.9, cut to 2047.
    const std::int16_t half = static_cast<std::int16_t>(0.25f * 0.25f * 32767.0f);
    const std::int16_t expected[] = {0, half, full, half, 0};  // frame 1 leans back to frame 0
    for (int k = 0; k < 5; ++k) EXPECT_EQ(samples[2 * k], expected[k]) << k;
}

TEST_F(SoundBuffers, VolumeAndPanAreHeldToTheirRanges) {
    struct Case {
        std::int32_t volume, pan;
        double left, right;  // gains in decibels
    };
    // Volume and pan are in hundredths of a decibel. Volume 500 is held to 0 and -20000 to -10000.
    // A positive pan lowers the left side, a negative one the right. In the last case the pan is
    // held to 10000, so the left side gets -10 - 100 = -110 dB.
    const Case cases[] = {{500, 0, 0, 0}, {-20000, 0, -100, -100}, {0, 2000, -20, 0}, {0, -4000, 0, -40},
                          {-1000, 20000, -110, -10}};
    for (const Case& c : cases) {
        const std::uint32_t handle = constant_buffer(32767, 8);
        ASSERT_EQ(set_volume(handle, c.volume), Code::Done);
        ASSERT_EQ(set_pan(handle, c.pan), Code::Done);
        ASSERT_EQ(play(handle, true), Code::Done);
        const std::vector<std::int16_t> samples = mix(1);
        // About 8191.5 at full volume, so -20 dB gives about 819. The tolerance of 1 covers the
        // cut to a whole number.
        const double base = 32767.0 / 32768.0 * 0.25 * 32767.0;
        EXPECT_NEAR(samples[0], base * std::pow(10.0, c.left / 20), 1.0) << c.volume << " " << c.pan;
        EXPECT_NEAR(samples[1], base * std::pow(10.0, c.right / 20), 1.0) << c.volume << " " << c.pan;
        // Released within the loop, since this looping buffer would otherwise sound in the next
        // case's mix.
        release(handle);
    }
}

TEST_F(SoundBuffers, OutOfFocusTheOutputIsSilentWhilePositionsMoveOn) {
    std::atomic<std::uint32_t> focus{0};
    // The sound layer keeps a pointer to this local, so it has to be taken back before the test
    // returns.
    set_audible_test(&focus);
    const std::uint32_t handle = constant_buffer(16384, 100);
    ASSERT_EQ(play(handle, false), Code::Done);
    const std::vector<std::int16_t> quiet = mix(60);
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), 0), 120);
    // 60 mono frames of 2 bytes were passed over in silence.
    EXPECT_EQ(position(handle), 120u);
    sound_in_background() = 1;
    EXPECT_NE(mix(1)[0], 0);
    sound_in_background() = 0;
    // 61 of the 100 frames are gone, counting the one heard in the background, so 50 more pass the
    // end.
    mix(50);
    EXPECT_FALSE(is_playing(handle));  // it still ran to its end
    focus = 1;
    ASSERT_EQ(play(handle, false), Code::Done);
    EXPECT_NE(mix(1)[0], 0);
    set_audible_test(nullptr);
}

TEST_F(SoundBuffers, APositionCountsWholeFramesInBytes) {
    const std::uint32_t handle = buffer(400, {2, 16, output_rate});
    ASSERT_EQ(set_frequency(handle, 47187), Code::Done);  // 1.07 frames a step
    ASSERT_EQ(play(handle, true), Code::Done);
    mix(10);
    // Ten steps reach frame 10.7. Only the 10 whole frames count, at 4 bytes each.
    EXPECT_EQ(position(handle), 40u);  // 10.7 frames
    const auto copy = duplicate(handle);
    ASSERT_TRUE(copy);
    made.push_back(*copy);
    // The duplicate starts at the beginning and stopped, although its source is playing at byte
    // 40.
    EXPECT_EQ(position(*copy), 0u);
    EXPECT_FALSE(is_playing(*copy));
    EXPECT_EQ(duplicate(0), std::nullopt);
}

}  // namespace
}  // namespace zelk::platform_sound
