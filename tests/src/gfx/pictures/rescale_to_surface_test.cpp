// The full-screen picture step: unchanged, rescaled with washed sides, stretched on 16 bits,
// black when the picture does not load; and the fixed-point resampler itself.
#include <gtest/gtest.h>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/scaling/rescale_to_surface.hpp"
#include "gfx/screen/screen.hpp"
#include "render/background/pending_background.hpp"
#include "render/background/wash_source.hpp"
#include "render/frame_flags.hpp"
#include "render/quads/switches.hpp"
#include "screen_fixture.hpp"

namespace zelk::gfx::test_support {
namespace {

// Drives rescale_to_surface against a screen held in memory and checks the pixels it leaves there.
// A test stores a PCX file, calls open() to build the screen and window record, then show() to run
// the step; open() has to come first because show() passes on the owner and window it filled. The
// callbacks in steps count their calls, which tells a rescaled picture from one handed on
// unchanged. HandOverTest adds the render state shared by the whole process and clears it around
// its tests. The last test calls the resampler directly on a few bytes.
class RescaleToSurfaceTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The screen slot is shared by the whole process, so its state is saved here and put back
        // in TearDown; otherwise the zero would leak into later tests.
        state_before_ = shell::screen_slot().record.state;
        shell::screen_slot().record.state = 0;
        // The stub draws nothing, so on this path the screen keeps its 0xA5A5A5A5 fill.
        steps.show_unchanged = [this](GfxOwner&) {
            ++unchanged;
            return ok();
        };
        steps.show_frame = [this] { ++frames; };
    }
    void TearDown() override {
        shell::screen_slot().record.state = state_before_;
        ScreenTest::TearDown();
    }
    void open(std::uint32_t width, std::uint32_t height, std::uint32_t bits) {
        screen(width, height, bits, {0xA5A5A5A5});
        // screen() sets the window's size, layout key and masks but not its depth, bytes per pixel
        // or pitch, so these are filled in here and must agree with the lock.
        window.screen.bits = bits;
        window.screen.bytes_per_pixel = bits / 8;
        window.screen.pitch = width * bits / 8;
        owner.surface.screen_handle = screen_pixels_handle;
        owner.surface.screen_stride = width * bits / 8;
    }
    Status show(std::string_view path) {
        BufferPathSource source(path, 256);
        return rescale_to_surface(owner, window, source, steps);
    }

    RescaleSteps steps;
    int unchanged = 0, frames = 0;

private:
    std::uint8_t state_before_ = 0;
};

TEST_F(RescaleToSurfaceTest, AFourThreePictureOnAWideScreenGetsWashedSides) {
    put("files/p.pcx", test::pcx_8bit(640, 480, std::vector<Bytes>(480, Bytes(640, 4))));
    open(1280, 720, 32);
    ASSERT_TRUE(show("files\\p.pcx").ok());
    const std::uint32_t colour = owner.palette[4] & 0xFFFFFF;
    const auto washed = [](std::uint32_t c) {
        std::uint32_t w = 0;
        // Adding 0.5 before the cast rounds to nearest: a channel of 50 gives 37.5 + 0.5 = 38, and
        // one of 100 gives 75.
        for (int k = 0; k < 3; ++k) w |= static_cast<std::uint32_t>(((c >> (8 * k)) & 0xFF) * 0.75f + 0.5f) << (8 * k);
        return w;
    };
    // The last column of the last rows blends with the buffer's spare row past the picture.
    for (const std::size_t y : {0u, 360u, 700u}) {
        // At 4:3 a height of 720 gives a width of 960, which leaves (1280 - 960) / 2 = 160 columns
        // on either side. The picture therefore covers columns 160 to 1119, and both edges are
        // probed from inside and outside.
        for (const std::size_t x : {160u, 640u, 1119u}) EXPECT_EQ(screen_word(y * 1280 + x), colour) << x << "," << y;
        for (const std::size_t x : {0u, 159u, 1120u, 1279u}) EXPECT_EQ(screen_word(y * 1280 + x), washed(colour)) << x << "," << y;
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(unchanged, 0);
    EXPECT_EQ(owner.surface.locked, 0);
    EXPECT_EQ(owner.room_width, 1280u);
    EXPECT_EQ(owner.pitch_code, 1280 * 4);
}

TEST_F(RescaleToSurfaceTest, SixteenBitScreensAreStretchedToTheirWholeWidth) {
    put("files/p.pcx", test::pcx_8bit(640, 480, std::vector<Bytes>(480, Bytes(640, 4))));
    open(1280, 720, 16);
    ASSERT_TRUE(show("files\\p.pcx").ok());
    const std::uint32_t colour = owner.palette[4];
    // Packs to 5-6-5 with blue lowest, matching the masks screen() sets for 16 bits. A colour of
    // 0xC86432 would give 6 | 25 << 5 | 25 << 11.
    const std::uint32_t packed = ((colour & 0xFF) >> 3) | (((colour >> 8) & 0xFF) >> 2) << 5 | (((colour >> 16) & 0xFF) >> 3) << 11;
    // Columns 0 and 1279 would be washed sides on a 32-bit screen; here they hold the plain
    // picture colour. Index 720 * 640 is the start of row 360, and the last probe stops one short
    // of the final pixel, which blends with the spare row.
    for (const std::size_t k : {0u, 1279u, 720u * 640u, 1280u * 720u - 2}) EXPECT_EQ(screen_word(k), packed) << k;
}

TEST_F(RescaleToSurfaceTest, AsWideAsTheWindowOrNotLoadedIsShownUnchanged) {
    put("files/w.pcx", test::pcx_8bit(800, 200, std::vector<Bytes>(200, Bytes(800, 4))));
    open(800, 600, 32);
    ASSERT_TRUE(show("files\\w.pcx").ok());
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(screen_word(0), 0xA5A5A5A5u);

    // Byte offset 400 is pixel 100 at four bytes a pixel. The mark stands for an earlier picture
    // and must be gone after the failed load, or old pixels would be shown as the new picture.
    ASSERT_TRUE(write_picture_buffer(owner, 1, 400, Bytes{9, 9, 9, 9}).ok());
    ASSERT_TRUE(show("files\\missing.pcx").ok());
    EXPECT_EQ(unchanged, 2);
    EXPECT_EQ(pixel(100), 0u);
}

TEST_F(RescaleToSurfaceTest, OnceTheFontsAreBuiltTheTitleIsPrintedOnThePictureFirst) {
    struct Case {
        const char* name;
        bool fonts;
        std::uint32_t mode;  // the screen mode the picture is described as
        Status title;
        std::string error;  // empty: shown
        int titles;
    };
    const std::vector<Case> cases = {
        {"fonts not built", false, 0x321201, ok(), "", 0},
        {"title printed", true, 0x321201, ok(), "", 1},
        {"title refused", true, 0x321201, Error::bad_input("no typeface 56"), "no typeface 56", 1},
        {"a mode without a size", true, 0x321200, ok(), "", 0},
    };
    put("files/p.pcx", test::pcx_8bit(640, 480, std::vector<Bytes>(480, Bytes(640, 4))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(1280, 720, 32);
        owner.modes.screen_mode_code = c.mode;
        frames = 0;
        int titles = 0;
        std::uint32_t drawn_on_buffer = 0;
        // The callbacks capture this pass's locals by reference, so they are set anew for each
        // case before show() runs.
        steps.fonts_built = [&] { return c.fonts; };
        steps.print_title = [&] {
            ++titles;
            // The flag is read while the title is being printed, because the lock may describe
            // another surface by the time show() returns.
            drawn_on_buffer = owner.surface.lock.picture_buffer_flag;
            return c.title;
        };
        const Status shown = show("files\\p.pcx");
        EXPECT_EQ(titles, c.titles);
        // The kind word is also checked for the mode without a size, although that case ends in an
        // error.
        if (c.fonts) {
            EXPECT_EQ(owner.kind_word, 0x802u);
        }
        if (c.mode == 0x321200) {
            ASSERT_FALSE(shown.ok());
            EXPECT_EQ(shown.error().code, 0x80A19091u);
            continue;
        }
        if (c.titles) {
            EXPECT_EQ(drawn_on_buffer, 1u) << "the title goes into the picture buffer";
        }
        if (c.error.empty()) {
            ASSERT_TRUE(shown.ok()) << shown.error().text;
            EXPECT_EQ(frames, 1);
        } else {
            ASSERT_FALSE(shown.ok());
            EXPECT_EQ(shown.error().text, c.error);
            // A refused title stops the step before the frame is shown, and its error text reaches
            // the caller as it was.
            EXPECT_EQ(frames, 0);
        }
    }
}

class HandOverTest : public RescaleToSurfaceTest {
protected:
    void SetUp() override {
        RescaleToSurfaceTest::SetUp();
        // Clears what an earlier test may have left: the kept wash source, the pending background
        // and, by taking it and dropping the result, the frame list.
        forget();
        (void)draw2d::take_frame_list();
        put("files/p.pcx", test::pcx_8bit(64, 48, std::vector<Bytes>(48, Bytes(64, 4))));
    }
    void TearDown() override {
        // These flags and switches outlive the fixture, so they go back to their resting values
        // before the base class tears down.
        render::frame_flags().hardware_3d.store(0);
        render::frame_in_flight().store(false);
        draw2d::set_switches({});
        (void)draw2d::take_frame_list();
        forget();
        RescaleToSurfaceTest::TearDown();
    }
    static void forget() {
        render::wash::forget_source();
        render::background::drop_pending();
    }
    // The pending background as a backend would take it, forced.
    static render::background::PictureBytes taken(std::uint64_t screen_bytes) {
        // A fresh state for each call means that no earlier take can influence this one. Both a
        // failed take and a take without a picture come back as null.
        render::background::BackgroundState state;
        auto result = render::background::take_background(state, screen_bytes, true);
        return result && result->picture ? result->picture : nullptr;
    }
};

TEST_F(HandOverTest, AHardwareBackendTakesThePictureInPlaceOfItsRows) {
    struct Case {
        const char* name;
        std::uint32_t bits;
        bool hardware;
        bool kept, handed;
    };
    const std::vector<Case> cases = {
        {"hardware backend", 32, true, true, true},
        {"software renderer", 32, false, true, false},
        {"16-bit screen", 16, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a picture kept or left pending by the case before could satisfy the checks
        // of this one.
        forget();
        render::frame_flags().hardware_3d.store(c.hardware ? 1 : 0);
        render::frame_in_flight().store(false);
        // The 64 x 48 picture is narrower than the window, so it is rescaled and not shown
        // unchanged. At 96 rows the 4:3 width is 128, the whole screen, so there are no sides and
        // word 64 lies inside the picture.
        open(128, 96, c.bits);
        ASSERT_TRUE(show("files\\p.pcx").ok());
        const auto kept = render::wash::washed_background(128, 96);
        ASSERT_EQ(kept.has_value(), c.kept);
        const auto handed = taken(128u * 96 * 4);
        EXPECT_EQ(handed != nullptr, c.handed);
        if (c.handed) {
            EXPECT_EQ(screen_word(64), render::wash::untouched_pixel) << "the surface is reset to the fill";
            EXPECT_EQ(load_colour(handed->data() + 4 * 64), owner.palette[4] & 0xFFFFFF);
        } else {
            // A 16-bit pixel holds just the low half of the fill word, hence the two values to
            // compare with.
            EXPECT_NE(screen_word(64), c.bits == 16 ? 0xA5A5u : 0xA5A5A5A5u) << "the rows are written";
        }
    }
    const auto first = render::background::next_picture_number();
    // Two calls in a row must give different numbers, one apart.
    EXPECT_EQ(render::background::next_picture_number(), first + 1);
}

TEST_F(HandOverTest, WhileNotingTheRowsGoIntoTheCanvasAndOneCommandIsNoted) {
    draw2d::set_switches({true, false, false});
    render::frame_flags().hardware_3d.store(1);
    open(128, 96, 32);
    ASSERT_TRUE(show("files\\p.pcx").ok());
    const draw2d::FrameList list = draw2d::take_frame_list();
    // An assertion, since the next line indexes the first command.
    ASSERT_EQ(list.commands.size(), 1u);
    const auto* rows = std::get_if<draw2d::RowsWrittenCommand>(&list.commands[0]);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->row_bytes, 128u * 4);
    EXPECT_EQ(rows->stride, 128u * 4);
    const auto handed = taken(128u * 96 * 4);
    ASSERT_NE(handed, nullptr);
    // The noted rows and the picture handed to the backend must be the same bytes, so replaying
    // the command draws what the backend would.
    EXPECT_EQ(rows->bytes, *handed);
    ASSERT_EQ(list.canvas.size(), 128u * 96 * 4);
    EXPECT_TRUE(std::equal(list.canvas.begin(), list.canvas.end(), rows->bytes.begin()))
        << "the canvas holds the rows also when the picture was handed over";
}

TEST(ResamplePicture, StepsInFixedPointAndRefusesReadsPastThePicture) {
    // 2 x 1 picture (blue 0 and 100, then a spare pixel) to 4 x 1: 0, 50, 100, and the last
    // column blends with the spare pixel past the row.
    const Bytes bytes = {0, 0, 0, 0, 100, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0};
    // One source row, starting at offset 0.
    const std::array<std::uint32_t, 1> rows{0};
    const PixelLayout layout{static_cast<std::int32_t>(0xE0000000), {0xFF, 0xFF00, 0xFF0000, 0}};
    // The step is 2 / 4 = half a pixel, so the columns sample at 0, 0.5, 1 and 1.5. The last one
    // is halfway between 100 and the spare 20, which gives 60.
    const auto out = resample_picture(bytes, rows, 2, 1, 4, 1, layout, false);
    ASSERT_TRUE(out.ok()) << out.error().text;
    EXPECT_EQ(*out, (Bytes{0, 0, 0, 0, 50, 0, 0, 0, 100, 0, 0, 0, 60, 0, 0, 0}));

    // Eight bytes are exactly the two pixels without a spare one, so the sample at 1.5 needs a
    // pixel that is not there and the call returns an error.
    const auto past = resample_picture(Bytes(8, 1), rows, 2, 1, 4, 1, layout, false);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a pixel read past the decoded picture");
    // 720 * 4 / 3 = 960 on 32 bits. A 16-bit screen takes the full 1280, and 800 x 600 is 4:3
    // already, so its width stays.
    EXPECT_EQ(rescale_target_width(1280, 720, 32), 960u);
    EXPECT_EQ(rescale_target_width(1280, 720, 16), 1280u);
    EXPECT_EQ(rescale_target_width(800, 600, 32), 800u);
}

}  // namespace
}  // namespace zelk::gfx::test_support
