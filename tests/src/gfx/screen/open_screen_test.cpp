/*
 * Drives the screen from listing modes to opening, reopening, locking and switching it, against
 * SDL windows. The fixture makes a new owner and window record for each test, but the slot with
 * the open screen belongs to the process and outlives a test, so a test can't count on a first
 * opening. An opening goes from a mode key to a window, a frame and pixels registered under handle
 * 1, and fills the window record's description and the owner's surface fields to match. The tests
 * check that these agree after a success and stay as they were after a failure.
 */
#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "zelk/test/choice_records.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"

namespace zelk::shell {
namespace {

// Matches whole lines, not parts of them.
bool screen_log_has_line(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::array<int, 2> window_size_of(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

// The start-up's road to the first screen: list, choose, open the menus.
class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.processor_flag = 1;
        ASSERT_TRUE(gfx::list_primary_modes(*owner_, window_));
        ASSERT_TRUE(gfx::choose_screen_modes(*owner_, window_));
    }
    void open_menus() {
        // The slot's state tells whether a screen is there; the last log line says what the
        // opening came to.
        gfx::reopen_screen(*owner_, window_);
        ASSERT_NE(screen_slot().record.state, no_screen_yet) << log_.last();
    }
    test::ProgramLog log_;
    std::unique_ptr<gfx::GfxOwner> owner_ = std::make_unique<gfx::GfxOwner>();
    WindowRecord window_;
};

TEST_F(Screen, TheFirstOpeningMakesTheWindow) {
    // The window is made once per process, and its log lines come with it, so this test means
    // something only when it is the first to open a screen.
    if (screen_slot().record.state != no_screen_yet)
        GTEST_SKIP() << "a screen is open in this process already";
    open_menus();
    const auto lines = log_.lines();
    EXPECT_TRUE(screen_log_has_line(lines, "platform: screen modes 0x321802 for the menus, 0x321802 for a race"));
    // The icon made in code is set on the window; the line is for a refusal only.
    EXPECT_FALSE(screen_log_has_line(lines, "platform: the window's icon was not set"));
    // The renderer's name depends on the machine, so just the text around it is compared.
    const auto renderer = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("platform: the window's renderer is SDL's `") &&
               line.ends_with("`, the 3D on the software rasteriser");
    });
    EXPECT_NE(renderer, lines.end());
    EXPECT_EQ(lines.back(), "platform: screen mode 0x321802: 800 x 600, 32 bits");

    const ScreenRecord& record = screen_slot().record;
    EXPECT_EQ(record.state, 1);
    EXPECT_EQ(record.frame_width, 800u);
    EXPECT_EQ(record.window_width, 800u);
    EXPECT_STREQ(SDL_GetWindowTitle(record.window), "Oskevar");
    EXPECT_NE(SDL_GetWindowFlags(record.window) & SDL_WINDOW_RESIZABLE, 0u);
    int min_w = 0, min_h = 0;
    SDL_GetWindowMinimumSize(record.window, &min_w, &min_h);
    EXPECT_EQ(min_w, 320);
    EXPECT_EQ(min_h, 240);

    const ScreenDescription& d = window_.screen;
    EXPECT_EQ(d.width, 800u);
    EXPECT_EQ(d.height, 600u);
    EXPECT_EQ(d.bits, 32u);
    // 800 pixels of 4 bytes make 3200 bytes, or 800 dwords, a row.
    EXPECT_EQ(d.pitch, 3200u);
    EXPECT_EQ(d.pitch_dwords, 800u);
    EXPECT_EQ(d.layout_key, 0xE0000000u);
    EXPECT_EQ(d.layout_word, 5u);
    EXPECT_EQ(d.kind_value, 1u);
    const gfx::SurfaceFields& surface = owner_->surface;
    EXPECT_EQ(surface.screen_handle, 1u);
    EXPECT_EQ(surface.screen_stride, 3200u);
    EXPECT_EQ(surface.screen_open, 1);
    EXPECT_EQ(surface.texture_layouts[4].number, 5u);
    EXPECT_EQ(surface.texture_layouts[4].bytes_per_pixel, 4u);
    EXPECT_EQ(surface.texture_layouts[3].number, 6u);
    const gfx::SharedPixels pixels = gfx::find_locked_pixels(1);
    ASSERT_TRUE(pixels);
    // 3200 x 600 bytes.
    EXPECT_EQ(pixels->length, 1'920'000u);
    // Registry and slot must share one object: the registry's reference is weak, and it is the
    // slot's that keeps the pixels alive.
    EXPECT_EQ(pixels, record.pixels);
}

TEST_F(Screen, TheMenusTakeAWindowOfTheRaceSizeAndOldPixelsGo) {
    open_menus();
    // Held weakly, so that the test itself does not keep the old pixels alive.
    std::weak_ptr<gfx::LockedPixels> old = gfx::find_locked_pixels(1);
    // This key stands for 1024 x 768. The menus still draw an 800-wide frame, but the window takes
    // the race's size, so that frame and window differ.
    owner_->modes.race_key = 0x321808;
    gfx::reopen_screen(*owner_, window_);
    // A reference to the slot's record, so the checks after the next opening see the new values.
    const ScreenRecord& record = screen_slot().record;
    EXPECT_EQ(log_.last(), "platform: screen mode 0x321802: 800 x 600, 32 bits");
    EXPECT_EQ(record.frame_width, 800u);
    EXPECT_EQ(record.window_width, 1024u);
    EXPECT_EQ(window_size_of(record.window), (std::array<int, 2>{1024, 768}));
    // Handle 1 is used again for the new pixels; a holder of the old ones must look them up anew.
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(gfx::find_locked_pixels(1), record.pixels);

    // A race frame of a registered size in a window of the frame's size.
    const auto key = gfx::mode_for_size(owner_->modes, 0x321808, 1366, 768);
    ASSERT_TRUE(key);
    ASSERT_TRUE(gfx::open_screen_mode(*key, *owner_, window_));
    // 0 for a frame opened by its mode key, where opening the menus left 1.
    EXPECT_EQ(record.state, 0);
    EXPECT_EQ(window_.screen.width, 1366u);
    EXPECT_EQ(window_size_of(record.window), (std::array<int, 2>{1366, 768}));
    EXPECT_EQ(gfx::find_locked_pixels(1)->length, 1366u * 768 * 4);
}

TEST_F(Screen, FailuresGiveTheirTextsAndKeepTheScreen) {
    open_menus();
    const gfx::SharedPixels before = gfx::find_locked_pixels(1);
    struct Case {
        std::uint32_t key;
        std::string_view text;
    };
    // The key 0x321100 has both a size and a pixel kind that other rows show refused; the size is
    // reported, so it is checked first.
    const Case cases[] = {
        {0x321100, "a screen size that is not known"},   {0x321402, "a kind of pixel that is not known"},
        {0x321102, "a kind of pixel that is not known"}, {0x381802, "a kind that is not known"},
        {0xFE321800, "a screen size that is not known"},  // no such registered size, and no size code
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(gfx::open_screen_mode(c.key, *owner_, window_));
        EXPECT_EQ(log_.last(), fmt::format("platform: screen mode {:#x}: {}", c.key, c.text));
        EXPECT_EQ(owner_->modes.screen_mode_code, c.key);  // kept even though the opening failed
    }
    // A reader of the description makes an opening fatal before anything changes.
    session::borrow_for_reading(window_.screen_flag);
    // An opening rewrites the description, so with a reader present it throws a Panic where other
    // failures return an error.
    EXPECT_THROW((void)open_screen(0x321801, 0, false, *owner_, window_), Panic);
    // Takes the borrow back by hand; left in place, it would make the opening below throw as well.
    --window_.screen_flag;
    EXPECT_EQ(gfx::find_locked_pixels(1), before);
    EXPECT_EQ(window_.screen.width, 800u);
    // A top byte naming no registered size falls back to the size code.
    EXPECT_TRUE(gfx::open_screen_mode(0xFE321801, *owner_, window_));
    EXPECT_EQ(window_.screen.width, 640u);
    // After a successful opening handle 1 names new pixels, unlike after the failures above.
    EXPECT_NE(gfx::find_locked_pixels(1), before);
}

TEST_F(Screen, AFailedOpeningLeavesTheOldDescriptionOverItsPixels) {
    open_menus();
    // Copies, not references, so that they still hold the old values once the opening has failed.
    const ScreenDescription described = window_.screen;
    const gfx::SharedPixels before = gfx::find_locked_pixels(1);
    const auto layouts = owner_->surface.texture_layouts;
    // A frame far too wide for any texture.
    const auto key = gfx::mode_for_size(owner_->modes, 0x321802, 600'000'000, 1);
    ASSERT_TRUE(key);
    EXPECT_FALSE(gfx::open_screen_mode(*key, *owner_, window_));
    EXPECT_EQ(log_.last(),
              fmt::format("platform: screen mode {:#x}: SDL makes no texture for the frame", *key));
    // Width and pitch must go on describing the pixels still registered. With a new pitch over the
    // old pixels, row offsets would point at the wrong bytes.
    EXPECT_EQ(window_.screen.width, described.width);
    EXPECT_EQ(window_.screen.pitch, described.pitch);
    EXPECT_EQ(gfx::find_locked_pixels(1), before);
    EXPECT_EQ(screen_slot().record.frame_width, described.width);
    EXPECT_EQ(owner_->surface.texture_layouts[4].bytes_per_pixel, layouts[4].bytes_per_pixel);
    EXPECT_EQ(owner_->surface.screen_stride, described.pitch);
}

TEST_F(Screen, LockingTheScreenAndWritingItsRows) {
    open_menus();
    gfx::SurfaceFields& surface = owner_->surface;
    // Starts from an unlocked surface, so that the lock below is a new one.
    surface.locked = 0;
    ASSERT_TRUE(gfx::lock_screen(*owner_, window_));
    const gfx::SurfaceLock& lock = surface.lock;
    EXPECT_EQ(lock.width, 800u);
    EXPECT_EQ(lock.height, 600u);
    EXPECT_EQ(lock.bits, 32u);
    EXPECT_EQ(lock.pitch, 3200u);
    EXPECT_EQ(lock.pixel_handle, 0xCD000000u);
    EXPECT_EQ(lock.stride, 3200u);
    EXPECT_EQ(lock.pixels_handle, 1u);
    // The stride equals the pitch, so no bytes lie between the end of one row and the start of the
    // next.
    EXPECT_EQ(lock.row_end_gap, 0u);
    // The last column and row are included, hence 799 and 599.
    EXPECT_EQ(surface.clip, (gfx::ClipRect{0, 799, 0, 599}));

    auto view = gfx::locked_surface_view(*owner_);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->length, 1'920'000);
    EXPECT_EQ(view->rows, 600);
    const std::uint8_t four[] = {1, 2, 3, 4};
    // Cleared so that row 599 can only be marked by the write that follows.
    std::fill(view->pixels->dirty_rows->begin(), view->pixels->dirty_rows->end(), 0);
    // 599 x 3200 + 3196 + 4 = 1,920,000: the last four bytes of the frame, which just fit.
    ASSERT_TRUE(gfx::write_surface_row(*view, 599, 3196, four, "a test row"));
    EXPECT_EQ((*view->pixels->dirty_rows)[599], 1);
    EXPECT_EQ((*view->pixels->dirty_rows)[598], 0);
    EXPECT_EQ(gfx::read_surface_row(*view, 599, 3196, 4, "a test row").value(),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));

    log_.clear();
    // One byte further ends at 1,920,001. The write is refused as a whole, not cut short.
    auto past = gfx::write_surface_row(*view, 599, 3197, four, "a test row");
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "past the end of a field");
    EXPECT_EQ(log_.last(), "pixels: a test row: 4 bytes at offset 1919997, past the 1920000 reachable");
    EXPECT_EQ(gfx::read_surface_row(*view, 599, 3196, 4, "a test row").value()[3], 4);  // nothing written
    // A row number is checked on its own and has its own text, apart from a range that runs past
    // the end.
    auto below = gfx::write_surface_row(*view, 600, 0, four, "a test row");
    ASSERT_FALSE(below);
    EXPECT_EQ(below.error().text, "a row past the surface's last");
    // row x pitch + x past 32 bits never wraps into the view.
    EXPECT_FALSE(gfx::write_surface_row(*view, 0, 0xFFFFFFFF, four, "a test row"));

    // With the quit switch set nothing changes.
    surface.locked = 0;
    // A width that a lock of this screen would overwrite with 800, so any change to the lock
    // shows.
    surface.lock.width = 1;
    window_.closed = 1;
    EXPECT_FALSE(gfx::lock_screen(*owner_, window_));
    EXPECT_EQ(surface.lock.width, 1u);
}

TEST_F(Screen, ThePictureBufferAsTheSurface) {
    // No screen is opened in this test: the surface's size and depth come from the mode code
    // alone.
    owner_->modes.screen_mode_code = 0x321201;  // 640 x 480, 16 bits
    owner_->picture_buffer = 0;
    ASSERT_TRUE(gfx::picture_as_surface(*owner_));
    // A reference, so the checks after the second call see what that call wrote.
    const gfx::SurfaceLock& lock = owner_->surface.lock;
    // 640 pixels of 2 bytes make 1280 bytes, or 320 dwords.
    EXPECT_EQ(lock.pitch, 1280u);
    EXPECT_EQ(lock.pitch_dwords, 320u);
    EXPECT_EQ(lock.stride, 1280u);
    EXPECT_EQ(lock.pixels_handle, 0u);
    EXPECT_EQ(lock.picture_buffer_flag, 0u);
    EXPECT_EQ(owner_->surface.clip, (gfx::ClipRect{0, 639, 0, 479}));

    // With a buffer number other than 0 the lock is flagged as the picture buffer and carries its
    // number.
    owner_->picture_buffer = 1;
    ASSERT_TRUE(gfx::picture_as_surface(*owner_));
    EXPECT_EQ(lock.picture_buffer_flag, 1u);
    EXPECT_EQ(lock.picture_buffer_number, 1u);
    auto view = gfx::locked_surface_view(*owner_);
    // Code that draws on the screen only gets an error here, not a view of other pixels.
    ASSERT_FALSE(view);
    EXPECT_EQ(view.error().text, "the picture buffer as the surface of code that draws on the screen only");

    // A copy this time, to compare with the live lock after each failure.
    const gfx::SurfaceLock kept = lock;
    // The first code has no known size and the second no known pixel kind. Each has its own error,
    // and neither may leave a half-changed lock.
    for (auto [code, error] : {std::pair{0x321200u, 0x80A19091u}, std::pair{0x321101u, 0x80A19092u}}) {
        owner_->modes.screen_mode_code = code;
        auto failed = gfx::picture_as_surface(*owner_);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().code, error);
        EXPECT_EQ(lock, kept);
    }
}

TEST_F(Screen, TryingAndApplyingModes) {
    open_menus();
    // A marker value, to show that trying modes leaves the flag alone.
    owner_->surface.texture_flag = 7;
    // A mode that can't be used gives a value of false, not an error, so value() can be read
    // straight away.
    EXPECT_FALSE(gfx::try_screen_mode(0x1000000, *owner_, window_).value());  // no bits under 0xF0FFFF
    EXPECT_FALSE(gfx::try_screen_mode(0x322140, *owner_, window_).value());   // covered by no listed mode
    EXPECT_TRUE(gfx::try_screen_mode(0x321808, *owner_, window_).value());
    EXPECT_EQ(owner_->surface.texture_flag, 7);
    // A successful try leaves the tried mode open; it does not go back to the menus.
    EXPECT_EQ(screen_slot().record.frame_width, 1024u);

    ASSERT_TRUE(gfx::try_listed_mode(0x321801, *owner_, window_).value());
    // Taking a listed mode changes the race's key and leaves the menus' key as it was.
    EXPECT_EQ(owner_->modes.race_key, 0x321801u);
    EXPECT_EQ(owner_->modes.menu_key, 0x321802u);

    // With no monitor sizes and no known desktop the choices list the eight sizes; choice 3
    // is 1024 x 768.
    test::ScopedEnv env("ZELK_MONITOR_SIZES", "");
    // With false the call fills the list of choices; with true it applies the choice set in the
    // modes.
    ASSERT_TRUE(gfx::screen_mode_choices(*owner_, window_, false).value());
    gfx::ScreenModes& modes = owner_->modes;
    ASSERT_EQ(modes.choice_count, 8u);
    EXPECT_EQ(test::choice_record(modes, 3).width, 1024u);
    modes.window_choice = 0;
    modes.kind_choice = 0;
    modes.size_choice = 3;
    // Set beforehand so that the clearing checked below has something to clear.
    gfx::keep_window_size(gfx::FrameSize{1024, 768});
    ASSERT_TRUE(gfx::screen_mode_choices(*owner_, window_, true).value());
    EXPECT_EQ(modes.race_key, 0x321808u);
    EXPECT_EQ(gfx::kept_window_size().flag, 0u);  // a table size clears the kept size
    EXPECT_EQ(screen_slot().record.window_width, 1024u);
    EXPECT_EQ(screen_slot().record.frame_width, 800u);  // the menus again

    // There is no such window choice; it is put back to 0 afterwards so that the next refusal can
    // come from the size alone.
    modes.window_choice = 2;
    EXPECT_FALSE(gfx::screen_mode_choices(*owner_, window_, true).value());
    modes.window_choice = 0;
    // Eight choices run from 0 to 7, so 8 is the first past the list and is refused with false,
    // while 4096, far past it, is an error.
    modes.size_choice = 8;
    EXPECT_FALSE(gfx::screen_mode_choices(*owner_, window_, true).value());
    modes.size_choice = 4096;
    auto far = gfx::screen_mode_choices(*owner_, window_, true);
    ASSERT_FALSE(far);
    EXPECT_EQ(far.error().text, "a size's place far past the choices' list");
    // None of the refused choices has touched the race's key, which is still the 1024 x 768
    // applied above.
    EXPECT_EQ(modes.race_key, 0x321808u);
}

}  // namespace
}  // namespace zelk::shell
