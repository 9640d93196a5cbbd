// Camera frames made the scanning page's picture: every form the page converts itself, at odd
// widths and padded pitches, SDL's conversion for another form, the frames that are dropped, the
// turns of a rotated picture, the grey image and the scaling into the box.
#include "save_code/camera_picture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <functional>

#include "zelk/test/fake_cameras.hpp"

namespace zelk::save_code {
namespace {

using camera::PixelFormat;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};
// Signed 32-bit members hold the sums of yuv_of before make_frame narrows them to bytes.
struct Yuv {
    std::int32_t y = 0, u = 0, v = 0;
};

// Limited-range integer conversion with weights scaled by 256; the added 128 rounds before the
// shift. White gives Y = (220 * 255 + 128 >> 8) + 16 = 235 and U = V = 128, since the weights of U
// and of V each sum to zero. The colour (40, 200, 90) gives (136, 104, 66): its U sum is -6112,
// which the arithmetic shift takes down to -24.
Yuv yuv_of(Rgb c) {
    return {((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16, ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128,
            ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128};
}

// The colour of pixel (x, y) of the test pictures: the same over each 2 x 2 block, so that the
// 4:2:0 and two-pixel forms carry it whole.
Rgb colour_at(std::int32_t x, std::int32_t y) {
    // Halving makes pixels 0 and 1 share a block, 2 and 3 the next, and so on; an odd last column
    // or row is a block cut short.
    const std::int32_t bx = x / 2, by = y / 2;
    // The sums must stay within a byte. Red reaches 240 in columns 8 and 9 and would wrap in
    // column 10, so test pictures may be at most ten wide; the widest made here is eight.
    return {static_cast<std::uint8_t>(40 + 50 * bx), static_cast<std::uint8_t>(200 - 30 * by),
            static_cast<std::uint8_t>(90 + 20 * (bx + by))};
}

// A frame of the form, its pixels given by `at`, each row padded by `pad` bytes.
test::FakeFrame make_frame(PixelFormat format, std::int32_t w, std::int32_t h, std::int32_t pad,
                           const std::function<Rgb(std::int32_t, std::int32_t)>& at) {
    // Size of a pixel in bytes, and the offsets of its red, green and blue bytes in memory.
    struct Packed {
        PixelFormat format;
        int bytes, r, g, b;
    };
    // The 32-bit forms are named from the high byte of the word to the low one, so on a
    // little-endian machine xrgb8888 lies in memory as B, G, R, X and its red is at offset 2. The
    // 24-bit forms are named in byte order.
    static constexpr std::array<Packed, 10> packed{{{PixelFormat::rgb24, 3, 0, 1, 2},
                                                    {PixelFormat::bgr24, 3, 2, 1, 0},
                                                    {PixelFormat::xrgb8888, 4, 2, 1, 0},
                                                    {PixelFormat::argb8888, 4, 2, 1, 0},
                                                    {PixelFormat::rgbx8888, 4, 3, 2, 1},
                                                    {PixelFormat::rgba8888, 4, 3, 2, 1},
                                                    {PixelFormat::xbgr8888, 4, 0, 1, 2},
                                                    {PixelFormat::abgr8888, 4, 0, 1, 2},
                                                    {PixelFormat::bgrx8888, 4, 1, 2, 3},
                                                    {PixelFormat::bgra8888, 4, 1, 2, 3}}};
    // Chroma size, rounded up so that an odd last column or row still has its sample: 7 x 5 pixels
    // need 4 x 3.
    const std::int32_t hw = (w + 1) / 2, hh = (h + 1) / 2;
    test::FakeFrame frame;
    frame.width = w;
    frame.height = h;
    frame.format = format;
    for (const Packed& p : packed) {
        if (p.format != format) continue;
        // Pitch counts bytes, not pixels: rgb24 at width 7 with a pad of 3 gives 24.
        frame.pitch = p.bytes * w + pad;
        // Row padding keeps this filler too, so a converter that walks rows by width instead of
        // pitch picks up wrong colours. The alpha byte of the argb and rgba forms also stays 0x5A,
        // while the round trip expects 255 in the output.
        frame.bytes.assign(static_cast<std::size_t>(frame.pitch) * h, 0x5A);  // the X bytes are never read
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                std::uint8_t* px = frame.bytes.data() + y * frame.pitch + x * p.bytes;
                const Rgb c = at(x, y);
                px[p.r] = c.r;
                px[p.g] = c.g;
                px[p.b] = c.b;
            }
        return frame;
    }
    if (format == PixelFormat::yuy2 || format == PixelFormat::yvyu || format == PixelFormat::uyvy) {
        // Offsets of first luma, U, second luma and V within the four bytes that two pixels share.
        // For yvyu the bytes run Y V Y U, which puts U at 3 and V at 1.
        const std::array<int, 4> places = format == PixelFormat::yuy2   ? std::array{0, 1, 2, 3}
                                          : format == PixelFormat::yvyu ? std::array{0, 3, 2, 1}
                                                                        : std::array{1, 0, 3, 2};
        frame.pitch = 4 * hw + pad;
        frame.bytes.assign(static_cast<std::size_t>(frame.pitch) * h, 0);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; x += 2) {
                // Two pixels take four bytes and x moves in steps of two, so 2 * x is the pair's
                // offset: pixels 4 and 5 start at byte 8.
                std::uint8_t* pair = frame.bytes.data() + y * frame.pitch + 2 * x;
                // At an odd width the last pair has one real pixel, and the clamp repeats it as
                // the second: at width 7, x = 6 reads pixel 6 twice. Chroma comes from the first
                // pixel alone, which loses nothing while both have the same colour.
                const Yuv a = yuv_of(at(x, y)), b = yuv_of(at(std::min(x + 1, w - 1), y));
                pair[places[0]] = static_cast<std::uint8_t>(a.y);
                pair[places[1]] = static_cast<std::uint8_t>(a.u);
                pair[places[2]] = static_cast<std::uint8_t>(b.y);
                pair[places[3]] = static_cast<std::uint8_t>(a.v);
            }
        return frame;
    }
    // The 4:2:0 forms.
    frame.pitch = w + pad;
    const std::size_t luma = static_cast<std::size_t>(frame.pitch) * h;
    // Whatever was not caught above is built as planes here, and a form that is none of nv12, nv21
    // and iyuv is laid out as yv12. A new packed form therefore has to be added to the table
    // first.
    const bool interleaved = format == PixelFormat::nv12 || format == PixelFormat::nv21;
    // The separate U and V planes have half the luma pitch, rounded up: a pitch of 10 gives 5.
    const std::size_t half_pitch = static_cast<std::size_t>((frame.pitch + 1) / 2);
    // For 7 x 5 with a pad of 3 the luma takes 50 bytes and the chroma 30 either way: 3 rows of 10
    // interleaved, or two planes of 3 rows of 5. Interleaved rows hold 2 * hw bytes, one more than
    // an odd width, so an odd width needs a pad of at least 1 or the last pair would be written
    // past the end.
    frame.bytes.assign(luma + (interleaved ? std::size_t(hh) * frame.pitch : 2 * std::size_t(hh) * half_pitch), 0);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) frame.bytes[y * frame.pitch + x] = static_cast<std::uint8_t>(yuv_of(at(x, y)).y);
    for (std::int32_t y = 0; y < hh; ++y)
        for (std::int32_t x = 0; x < hw; ++x) {
            // The top left pixel stands for its whole block, without averaging; colour_at gives
            // all four the same colour. 2 * x stays inside the picture even at odd widths, as x =
            // 3 reads column 6 of 7.
            const Yuv c = yuv_of(at(2 * x, 2 * y));
            if (interleaved) {
                std::uint8_t* pair = frame.bytes.data() + luma + y * frame.pitch + 2 * x;
                pair[format == PixelFormat::nv12 ? 0 : 1] = static_cast<std::uint8_t>(c.u);
                pair[format == PixelFormat::nv12 ? 1 : 0] = static_cast<std::uint8_t>(c.v);
            } else {
                // The same sample's place in the two planes that follow the luma. In the 7 x 5
                // frame with pitch 10, sample (1, 1) is at 50 + 5 + 1 = 56 in the first and 15
                // bytes on, at 71, in the second. In iyuv U comes first, in yv12 V.
                const std::size_t first = luma + y * half_pitch + x, second = first + hh * half_pitch;
                frame.bytes[format == PixelFormat::iyuv ? first : second] = static_cast<std::uint8_t>(c.u);
                frame.bytes[format == PixelFormat::iyuv ? second : first] = static_cast<std::uint8_t>(c.v);
            }
        }
    return frame;
}

// Passes the frame's fields on without checking that they agree, which lets the tests below offer
// a pitch, size or length that contradicts the rest.
camera::CameraFrame view_of(const test::FakeFrame& frame) {
    camera::CameraFrame view;
    view.width = frame.width;
    view.height = frame.height;
    view.pitch = frame.pitch;
    view.format = frame.format;
    view.pixels = frame.bytes;
    view.rotation = frame.rotation;
    return view;
}

// The loops below take their forms from this list, so make_frame has to be able to build each one:
// ten by its table, three as pixel pairs and four as planes.
constexpr std::array<PixelFormat, 17> own_forms{
    PixelFormat::xrgb8888, PixelFormat::rgbx8888, PixelFormat::argb8888, PixelFormat::rgba8888, PixelFormat::xbgr8888,
    PixelFormat::bgrx8888, PixelFormat::abgr8888, PixelFormat::bgra8888, PixelFormat::rgb24,    PixelFormat::bgr24,
    PixelFormat::nv21,     PixelFormat::nv12,     PixelFormat::yv12,     PixelFormat::yuy2,     PixelFormat::yvyu,
    PixelFormat::iyuv,     PixelFormat::uyvy};

// A range test on the enumerators' values: it holds as long as the YUV forms stand together in the
// enum from nv21 to uyvy.
bool is_yuv(PixelFormat f) {
    return f >= PixelFormat::nv21 && f <= PixelFormat::uyvy;
}

TEST(CameraPicture, LimitedRangeWhiteIsWhiteInEveryYuvForm) {
    for (PixelFormat format : own_forms) {
        if (!is_yuv(format)) continue;
        SCOPED_TRACE(static_cast<int>(format));
        // Used for its sizes and layout; the bytes are all overwritten next. With 4 x 2 pixels and
        // no pad the luma plane is exactly 8 bytes, the number that luma_end relies on.
        test::FakeFrame frame = make_frame(format, 4, 2, 0, [](auto, auto) { return Rgb{}; });
        // Y 235, U = V = 128 everywhere: the luma bytes and the chroma bytes by where they lie.
        for (std::size_t k = 0; k < frame.bytes.size(); ++k) frame.bytes[k] = 128;
        // Zero marks the two-pixel forms, which have no luma plane and get their luma bytes by
        // stepping through the pairs instead.
        const std::size_t luma_end = format == PixelFormat::nv12 || format == PixelFormat::nv21 ||
                                             format == PixelFormat::iyuv || format == PixelFormat::yv12
                                         ? 8
                                         : 0;
        for (std::size_t k = 0; k < luma_end; ++k) frame.bytes[k] = 235;
        if (luma_end == 0) {
            // In uyvy the luma lies in the odd bytes, in yuy2 and yvyu in the even ones.
            const std::size_t y_at = format == PixelFormat::uyvy ? 1 : 0;
            for (std::size_t k = y_at; k < frame.bytes.size(); k += 2) frame.bytes[k] = 235;
        }
        const std::optional<CameraPicture> picture = convert_camera_frame(view_of(frame));
        ASSERT_TRUE(picture);
        // Covers alpha along with the colours. A converter that took luma as full range would
        // leave 235 here instead of 255.
        for (std::uint8_t byte : picture->rgba) EXPECT_EQ(byte, 255);
    }
}

TEST(CameraPicture, EveryOwnFormRoundTripsAtOddWidthsAndPaddedPitches) {
    struct Size {
        std::int32_t w, h, pad;
    };
    for (PixelFormat format : own_forms) {
        // The sizes are an even one without padding, an odd one where chroma is rounded up in both
        // directions, and a single pixel whose chroma block is three quarters outside the picture.
        // Both odd widths have the pad that make_frame's interleaved forms need.
        for (const Size& s : {Size{6, 4, 0}, Size{7, 5, 3}, Size{1, 1, 1}}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(format) << ": " << s.w << " x " << s.h << " + " << s.pad);
            const test::FakeFrame frame = make_frame(format, s.w, s.h, s.pad, colour_at);
            const std::optional<CameraPicture> picture = convert_camera_frame(view_of(frame));
            ASSERT_TRUE(picture);
            ASSERT_EQ(picture->width, static_cast<std::uint32_t>(s.w));
            ASSERT_EQ(picture->height, static_cast<std::uint32_t>(s.h));
            // Packed bytes are only moved, so they must match exactly. YUV values are rounded to
            // whole numbers on the way in and again on the way out, which can shift a channel by a
            // few steps.
            const int tolerance = is_yuv(format) ? 3 : 0;
            for (std::int32_t y = 0; y < s.h; ++y)
                for (std::int32_t x = 0; x < s.w; ++x) {
                    // The output has no row padding, whatever the input pitch was: at width 7,
                    // pixel (2, 1) starts at byte 4 * (7 + 2) = 36.
                    const std::uint8_t* px = picture->rgba.data() + 4 * (y * s.w + x);
                    const Rgb want = colour_at(x, y);
                    EXPECT_LE(std::abs(px[0] - want.r), tolerance);
                    EXPECT_LE(std::abs(px[1] - want.g), tolerance);
                    EXPECT_LE(std::abs(px[2] - want.b), tolerance);
                    EXPECT_EQ(px[3], 255);
                }
        }
    }
}

TEST(CameraPicture, AnotherFormGoesThroughSdlAndMjpgIsDropped) {
    // Two 16-bit pixels, low byte first: 0xF800 has the five red bits set and 0x07E0 the six green
    // ones. The members are width, height, pitch, form, bytes and rotation.
    test::FakeFrame frame{2, 1, 4, PixelFormat::rgb565, {0x00, 0xF8, 0xE0, 0x07}, 0};  // red, green
    const std::optional<CameraPicture> picture = convert_camera_frame(view_of(frame));
    ASSERT_TRUE(picture);
    // SDL widens the five and six bits its own way: within one of full.
    const std::vector<std::uint8_t> want{255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_EQ(picture->rgba.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_LE(std::abs(picture->rgba[k] - want[k]), 1) << k;
    // Nothing but the form changes, so the refusal is due to MJPG itself and not to the sizes.
    frame.format = PixelFormat::mjpg;
    EXPECT_FALSE(convert_camera_frame(view_of(frame)));
}

// A frame whose pitch is shorter than a row of its form holds pitch x height bytes, so the length
// check alone lets it through: SDL, given that pitch, would read whole rows past the frame's end.
TEST(CameraPicture, APitchShorterThanARowIsNeverHandedToSdl) {
    struct Case {
        PixelFormat format;
        std::int32_t w, h, pitch;
        bool converts;
    };
    // The cases sit on both sides of the limit where they can. Three rgb24 pixels need 9 bytes, so
    // 8 fails and 9 passes; three yuy2 pixels need two whole pairs, so 7 fails and 8 passes. For
    // nv12 a longer pitch is not enough: 4 passes at width 4, but the odd 5 is refused.
    const std::vector<Case> cases = {
        {PixelFormat::rgb565, 4, 1, 1, false},  // 8 bytes a row in a 1-byte frame
        {PixelFormat::rgb565, 4, 1, 7, false},
        {PixelFormat::rgb565, 4, 1, 8, true},
        {PixelFormat::xrgb8888, 3, 2, 11, false},
        {PixelFormat::rgb24, 3, 2, 8, false},
        {PixelFormat::rgb24, 3, 2, 9, true},
        {PixelFormat::yuy2, 3, 2, 7, false},  // two pairs of four bytes
        {PixelFormat::yuy2, 3, 2, 8, true},
        {PixelFormat::iyuv, 4, 2, 3, false},
        {PixelFormat::nv12, 4, 2, 3, false},
        {PixelFormat::nv12, 4, 2, 5, false},  // SDL reads the pairs at an even pitch
        {PixelFormat::nv12, 4, 2, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << ": " << c.w << " x " << c.h << " at "
                                        << c.pitch);
        const std::optional<std::size_t> length = camera::frame_data_length(c.format, c.pitch, c.h);
        ASSERT_TRUE(length);
        // Exactly the bytes the pitch accounts for, so a read past them is a read past the frame.
        const test::FakeFrame frame{c.w, c.h, c.pitch, c.format, std::vector<std::uint8_t>(*length, 0x40), 0};
        // Calls the shared converter directly, because all the forms in the table but rgb565 are
        // in own_forms, which the page converts itself.
        EXPECT_EQ(camera::convert_frame_to_rgba(view_of(frame)).has_value(), c.converts);
        // For the one form that the page passes on to SDL, its own entry point must give the same
        // answer.
        if (c.format == PixelFormat::rgb565) {
            EXPECT_EQ(convert_camera_frame(view_of(frame)).has_value(), c.converts);
        }
    }
}

TEST(CameraPicture, FramesThatCannotBeConvertedAreDropped) {
    // The 8 x 4 frame has 32 luma and 16 chroma bytes, 48 in all, with no spare byte, so taking
    // one away already makes it too short.
    const test::FakeFrame good = make_frame(PixelFormat::nv12, 8, 4, 0, colour_at);
    struct Case {
        const char* what;
        std::function<void(test::FakeFrame&)> change;
    };
    // In the last case the product of pitch and height is far beyond 32 bits; a length worked out
    // in 32 bits would wrap and could seem to fit the 48 bytes.
    const std::vector<Case> cases = {
        {"no pixels", [](test::FakeFrame& f) { f.bytes.clear(); }},
        {"width 0", [](test::FakeFrame& f) { f.width = 0; }},
        {"a negative height", [](test::FakeFrame& f) { f.height = -4; }},
        {"one byte short", [](test::FakeFrame& f) { f.bytes.pop_back(); }},
        {"a pitch shorter than a row", [](test::FakeFrame& f) { f.pitch = 7; }},
        {"wider than 4,096", [](test::FakeFrame& f) { f.width = 4'097; }},
        {"an overflowing size", [](test::FakeFrame& f) { f.pitch = INT32_MAX; f.height = INT32_MAX; }},
    };
    // The unchanged frame has to convert, or the refusals below would prove nothing about the
    // changes.
    ASSERT_TRUE(convert_camera_frame(view_of(good)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one change does not carry over into the next.
        test::FakeFrame frame = good;
        c.change(frame);
        EXPECT_FALSE(convert_camera_frame(view_of(frame)));
    }
}

TEST(CameraPicture, RotationsTurnThePictureByQuarters) {
    // Degrees in, clockwise quarter turns from 0 to 3 out.
    struct Case {
        float rotation;
        std::uint32_t quarters;
    };
    // Halves round away from zero: 45 becomes one quarter and -45 minus one, which is 3. 450 is
    // five quarters and wraps to 1. NaN means no turn. The results for the huge values, 3 and 0,
    // are the remainders by four of the largest and smallest integers, as when the count is
    // clamped to an integer's limits before it is wrapped.
    for (const Case& c : {Case{0, 0}, Case{90, 1}, Case{-90, 3}, Case{180, 2}, Case{44.9f, 0}, Case{45, 1},
                          Case{-45, 3}, Case{450, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{1e30f, 3}, Case{-1e30f, 0}}) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(rotation_quarters(c.rotation), c.quarters);
    }
    // 3 x 2: pixels numbered 0 1 2 / 3 4 5 in their red byte.
    CameraPicture picture{3, 2, {}};
    for (std::uint8_t n = 0; n < 6; ++n) picture.rgba.insert(picture.rgba.end(), {n, 0, 0, 255});
    // Takes the first byte of each pixel, so the lists below read as pixel numbers, row by row.
    auto reds = [](const CameraPicture& p) {
        std::vector<int> out;
        for (std::size_t k = 0; k < p.rgba.size(); k += 4) out.push_back(p.rgba[k]);
        return out;
    };
    // An odd number of quarters swaps width and height. The turned rows are 3 0, 4 1 and 5 2.
    const CameraPicture clockwise = turn_picture(picture, 1);
    EXPECT_EQ(clockwise.width, 2u);
    EXPECT_EQ(clockwise.height, 3u);
    EXPECT_EQ(reds(clockwise), (std::vector<int>{3, 0, 4, 1, 5, 2}));  // the top row is the right column
    EXPECT_EQ(reds(turn_picture(picture, 2)), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Three quarters clockwise is one to the left: the old top row 0 1 2 becomes the left column,
    // read from the bottom up.
    EXPECT_EQ(reds(turn_picture(picture, 3)), (std::vector<int>{2, 5, 1, 4, 0, 3}));
}

TEST(CameraPicture, GreyAndScaledPictures) {
    CameraPicture picture{2, 1, {255, 255, 255, 255, 10, 200, 30, 255}};
    // The weights 77, 150 and 29 sum to 256, so white stays 255. The second pixel is 31640 / 256 =
    // 123.6, cut to 123.
    EXPECT_EQ(grey_image(picture), (std::vector<std::uint8_t>{255, (77 * 10 + 150 * 200 + 29 * 30) / 256}));
    // 6 x 2 into 3 x 1: each output pixel the mean of a 2 x 2 area; mirrored it runs backwards.
    CameraPicture wide{6, 2, {}};
    // Red is 10 * x + y, so that each area has its own mean, with a fraction that shows how it is
    // rounded.
    for (int y = 0; y < 2; ++y)
        for (std::uint8_t x = 0; x < 6; ++x) wide.rgba.insert(wide.rgba.end(), {static_cast<std::uint8_t>(10 * x + y), 0, 7, 255});
    // The first area holds 0, 10, 1 and 11, mean 5.5, cut to 5; the others are 25.5 and 45.5,
    // giving 0x19 and 0x2D. A result is one word with red in bits 16 to 23, blue in the lowest
    // byte and the top byte zero; alpha is not carried over.
    EXPECT_EQ(scaled_picture(wide, 3, 1, false), (std::vector<std::uint32_t>{0x050007, 0x190007, 0x2D0007}));
    EXPECT_EQ(scaled_picture(wide, 3, 1, true), (std::vector<std::uint32_t>{0x2D0007, 0x190007, 0x050007}));
    // Larger: each output pixel repeats its source pixel.
    EXPECT_EQ(scaled_picture(CameraPicture{1, 1, {1, 2, 3, 255}}, 2, 2, false),
              (std::vector<std::uint32_t>(4, 0x010203)));
}

}  // namespace
}  // namespace zelk::save_code
