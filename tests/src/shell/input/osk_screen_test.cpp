#include <gtest/gtest.h>

#include <memory>

#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

// The keyboard drawn onto the opened menu screen by the frame's first step.
class KeyboardOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        // The screen slot is the process's and may be open from an earlier test; this test's
        // window record is its own, so the screen is opened again on it either way.
        window_.processor_flag = 1;
        ASSERT_TRUE(gfx::list_primary_modes(*owner_, window_));
        ASSERT_TRUE(gfx::choose_screen_modes(*owner_, window_));
        gfx::reopen_screen(*owner_, window_);
        ASSERT_NE(screen_slot().record.state, no_screen_yet);
        handles_.window = &window_;
        handles_.gfx = owner_.get();
    }
    void TearDown() override {
        TextEntry& entry = text_entry();
        std::lock_guard hold(entry.lock);
        entry.keyboard_shift.reset();
    }
    std::uint32_t pixel(std::uint32_t x, std::uint32_t y) {
        ScreenSlot& slot = screen_slot();
        PoisonGuard hold(slot.lock);
        const std::uint64_t at = y * slot.record.frame_width + x;
        return slot.record.pixels->words.at(at) & 0xFFFFFF;
    }

    test::ProgramLog log_;
    WindowRecord window_;
    std::unique_ptr<gfx::GfxOwner> owner_ = std::make_unique<gfx::GfxOwner>();
    LoopHandles handles_;
};

TEST_F(KeyboardOnScreen, ThePanelAndTheSelectedKeyAreWrittenIntoTheScreen) {
    ASSERT_EQ(window_.screen.bytes_per_pixel, 4u);
    const std::uint32_t before = pixel(130, 300);
    draw_keyboard(handles_);
    EXPECT_EQ(pixel(130, 300), before);  // hidden: nothing drawn
    {
        TextEntry& entry = text_entry();
        std::lock_guard hold(entry.lock);
        entry.keyboard_shift = false;
        entry.keyboard_row = 1;
        entry.keyboard_column = 2;
    }
    log_.clear();
    draw_keyboard(handles_);
    EXPECT_EQ(owner_->surface.locked, 0);  // unlocked again
    EXPECT_EQ(pixel(130, 300), panel_colour);
    EXPECT_EQ(pixel(669, 599), panel_colour);
    EXPECT_EQ(pixel(142, 312), field_colour);
    EXPECT_EQ(pixel(142, 352), key_colour);
    EXPECT_EQ(pixel(142 + 2 * 52, 392), selected_colour);
    EXPECT_EQ(pixel(142 + 5 * 86 + 81, 512), function_key_colour);
    EXPECT_EQ(pixel(142 + 5 * 86 + 82, 512), panel_colour);  // the gap between keys
    // No font is set up here: each label's failure is logged and the keyboard goes on.
    const std::vector<std::string> lines = log_.lines();
    ASSERT_EQ(lines.size(), 1u + 46u);
    EXPECT_EQ(lines.front().rfind("osk: echo not drawn: ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind("osk: not drawn: ", 0), 0u) << lines.back();
}

}  // namespace
}  // namespace zelk::shell
