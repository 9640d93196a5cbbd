// The stop dialog over the game's own window: the opened menu screen, the pump's keys and the
// frame presentation, with a tiny font in the dialog's typeface slot.
#include "shell/dialog/game_dialog_port.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "error_dialog/stop_dialog.hpp"
#include "font_fixture.hpp"
#include "opened_screen.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"

namespace zelk::shell {
namespace {

using error_dialog::DialogChoice;
using error_dialog::Rgb;

// Each channel loses its low bits to fit its mask and is then moved to the mask's place. For
// {0x0C, 0x12, 0x38} in 16 bits, red 0x0C >> 3 = 1 gives 0x800, green 0x12 >> 2 = 4 gives 0x80 and
// blue 0x38 >> 3 = 7, together 0x887. Where an alpha mask is described, its bits stay zero in the
// pixel.
TEST(DialogColours, TakeTheScreensPixelForm) {
    struct Case {
        Rgb colour;
        std::uint32_t bits;
        std::array<std::uint32_t, 4> masks;  // blue, green, red, alpha
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {{0x05, 0x08, 0x1A}, 16, {0x1F, 0x7E0, 0xF800, 0}, 0x43},
        {{0x0C, 0x12, 0x38}, 16, {0x1F, 0x7E0, 0xF800, 0}, 0x887},
        {{0x0C, 0x12, 0x38}, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 0x0C1238},
        {{0x0C, 0x12, 0x38}, 32, {0xFF0000, 0xFF00, 0xFF, 0}, 0x38120C},
        {{0xC8, 0x20, 0x2A}, 32, {0, 0, 0, 0}, 0xC8202A},  // no masks described: 0x00RRGGBB
    };
    for (const Case& c : cases) {
        ScreenDescription screen;
        screen.bits = c.bits;
        screen.masks = c.masks;
        EXPECT_EQ(screen_colour_of(c.colour, screen), c.pixel) << c.bits << " bits, pixel " << c.pixel;
    }
}

// The game port keeping the texts each frame drew.
class RecordingPort : public GameDialogPort {
  public:
    using GameDialogPort::GameDialogPort;
    // The new list is added before the real lock is tried, so a frame whose lock fails is still
    // counted, with no texts.
    bool lock_screen(int scale) override {
        frames.emplace_back();
        return GameDialogPort::lock_screen(scale);
    }
    // Needs a lock_screen call first: back() on an empty list of frames is undefined.
    bool draw_text(int slot, std::string_view utf8, int x, int y) override {
        frames.back().emplace_back(utf8);
        return GameDialogPort::draw_text(slot, utf8, x, y);
    }
    // One entry for each lock_screen call, holding that frame's texts in the order they were
    // drawn.
    std::vector<std::vector<std::string>> frames;
};

class GameDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::open_menu_screen(screen_);
        // A failed ASSERT inside the helper returns from the helper alone, so the set-up has to
        // stop here itself before it uses a screen that did not open.
        if (HasFatalFailure()) return;
        const auto font = gfx::test_support::add_tiny_font(*screen_.owner, ink);
        screen_.owner->glyph_store.typefaces[dialog_title_slot] = font.face;
        handles_.window = &screen_.window;
        handles_.gfx = screen_.owner.get();
        handles_.store = &store_;
    }
    // Queues a key press with no release. Tests call it before showing the dialog, which runs on
    // the same thread and so needs its answer already waiting.
    static void press(std::int32_t scancode) {
        sdl::Event key;
        key.kind = sdl::Event::Kind::Key;
        key.scancode = scancode;
        key.down = true;
        sdl::push_event(key);
    }
    // The frame's pixel at (x, y), as the screen's pixels hold it.
    static std::uint32_t pixel(std::uint32_t x, std::uint32_t y) {
        // The slot's lock is held for the read. The top byte is masked off so that results compare
        // directly with 0x00RRGGBB values; x and y must lie inside the frame, as nothing checks
        // them.
        ScreenSlot& slot = screen_slot();
        PoisonGuard hold(slot.lock);
        return slot.record.pixels->words[std::size_t{y} * slot.record.frame_width + x] & 0xFFFFFF;
    }

    static constexpr std::uint32_t ink = 0x00F0E0D0;
    test_support::OpenedScreen screen_;
    input::InputStore store_;
    LoopHandles handles_;
};

TEST_F(GameDialog, ANoticeDrawsItsPanelAndGoesOnAfterReturn) {
    RecordingPort port(handles_, false);
    press(sdl::scancode_return);
    const std::array choices{DialogChoice::Continue};
    EXPECT_EQ(error_dialog::show_stop_dialog(port, error_dialog::text_id::notice, "HHH", choices, 0, 0),
              static_cast<std::uint8_t>(DialogChoice::Continue));
    // Return was already queued, so the dialog ends after a single frame.
    ASSERT_EQ(port.frames.size(), 1u);
    EXPECT_EQ(port.frames[0],
              (std::vector<std::string>{"Notice", "HHH", "Continue", "Up and Down choose, Enter confirms"}));
    // 800 x 600: the panel is 720 x 230 from (40, 185); the message's first line is drawn from
    // (60, 268), its "H" glyphs two rows down; the Continue bar is at (60, 325).
    EXPECT_EQ(pixel(10, 10), 0x05081Au);
    // The panel's last column is 40 + 720 - 1 = 759 and its last row 185 + 230 - 1 = 414. The
    // points at x = 39 and y = 415 lie just outside and keep the backdrop's colour, which pins the
    // edges to the pixel.
    EXPECT_EQ(pixel(39, 200), 0x05081Au);
    EXPECT_EQ(pixel(40, 185), 0x0C1238u);
    EXPECT_EQ(pixel(759, 414), 0x0C1238u);
    EXPECT_EQ(pixel(40, 415), 0x05081Au);
    EXPECT_EQ(pixel(60, 325), 0xC8202Au);
    EXPECT_EQ(pixel(60, 324), 0x0C1238u);
    // Any ink in this 20 x 12 block at the message's start is enough, so the test does not depend
    // on the glyphs' exact shape.
    std::size_t inked = 0;
    for (std::uint32_t y = 268; y < 268 + 12; ++y)
        for (std::uint32_t x = 60; x < 80; ++x) inked += pixel(x, y) == (ink & 0xFFFFFF);
    EXPECT_GT(inked, 0u);
}

TEST_F(GameDialog, TheDeleteQuestionCountsDownAndEscapeSaysNo) {
    RecordingPort port(handles_, false);
    const std::array choices{DialogChoice::Yes, DialogChoice::No};
    press(sdl::scancode_escape);
    EXPECT_EQ(
        error_dialog::show_stop_dialog(port, error_dialog::text_id::delete_title, "Delete?", choices, 1, 5),
        static_cast<std::uint8_t>(DialogChoice::No));
    ASSERT_FALSE(port.frames.empty());
    // The last argument, 5, shows up in the first frame as the count beside Yes. The text is
    // searched for, so its place among the frame's other texts is left open.
    EXPECT_NE(std::find(port.frames[0].begin(), port.frames[0].end(), "Yes (5)"), port.frames[0].end());
}

TEST_F(GameDialog, AClosedWindowShowsNothing) {
    RecordingPort port(handles_, false);
    // No key is queued here: the dialog has to return on the closed flag alone, with a result that
    // stands for no choice.
    screen_.window.closed = 1;
    const std::array choices{DialogChoice::Continue};
    EXPECT_EQ(error_dialog::show_stop_dialog(port, error_dialog::text_id::notice, "x", choices, 0, 0),
              error_dialog::dialog_not_shown);
    screen_.window.closed = 0;
}

}  // namespace
}  // namespace zelk::shell
