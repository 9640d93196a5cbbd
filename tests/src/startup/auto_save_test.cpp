// The automatic progress save and the closing path, in a temporary game folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "owners/owners.hpp"
#include "fatal/local_time.hpp"
#include "saves/auto_save.hpp"
#include "settings/running_settings.hpp"
#include "system/main_loop.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/test/plain_typeface.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Each test runs with a fresh temporary folder as the working directory, because the code under
// test uses relative paths.
class InGameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        before_ = fs::current_path();
        fs::current_path(dir.path());
        fs::create_directories(dir.path() / "savedata/savegame");
    }
    void TearDown() override {
        // The running settings outlive a test, so the option is switched off here, which also
        // happens after a failed assertion.
        settings::running_settings().auto_save_progress.store(false);
        fs::current_path(before_);
    }
    static Owners& owners() {
        // Built once, on the first call, and shared by the later tests in the process: what a test
        // changes in the owners stays changed unless it is put back.
        static Owners& built = build_owners();
        return built;
    }
    test::TempDir dir;

  private:
    fs::path before_;
};

TEST(AutoSave, PacksTheLocalTime) {
    // The minute fills bits 0 to 5, the hour starts at bit 6, the day at 11, the month at 16 and
    // the year at 20. Here 01:09 gives 64 + 9 = 73 in the low bits.
    EXPECT_EQ(os::packed({2026, 12, 14, 1, 9, 0}), 2026u << 20 | 12u << 16 | 14u << 11 | 1u << 6 | 9u);
    EXPECT_EQ(files::paths::auto_file_name(7), "savedata\\savegame\\auto7");
}

TEST_F(InGameFolder, WithTheOptionOffNothingIsWritten) {
    auto saved = saves::save_progress_automatically(owners());
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(fs::is_empty(dir.path() / "savedata/savegame"));
}

TEST_F(InGameFolder, WithTheOptionOnTheNextSlotIsWrittenWhole) {
    settings::running_settings().auto_save_progress.store(true);
    // The save's name is measured in the menus' current typeface, which the start-up's fonts fill.
    ASSERT_TRUE(test::make_plain_typeface(owners().picture->gfx, gfx::current_typeface_slot));
    // Set to nonzero first, so that the 0 expected at the end shows that saving cleared it.
    owners().saves->save_notice = 1;
    for (int n = 0; n < 2; ++n) {
        auto saved = saves::save_progress_automatically(owners());
        ASSERT_TRUE(saved.ok()) << saved.error().text;
    }
    EXPECT_EQ(fs::file_size(dir.path() / "savedata/savegame/auto0"), 32768u);
    EXPECT_EQ(fs::file_size(dir.path() / "savedata/savegame/auto1"), 32768u);
    EXPECT_EQ(owners().saves->save_notice, 0u);
}

TEST_F(InGameFolder, ClosingTheWindowEndsWithCodeZero) {
    // The exit happens in a child process, so the test program itself goes on.
    EXPECT_EXIT(system::leave_on_close(owners()), ::testing::ExitedWithCode(0), "");
}

TEST_F(InGameFolder, TheShortWaitEndsAtAKeyOrItsTime) {
    Owners& all = owners();
    // The wait returns a clock reading, and this one is the start for the differences below.
    const std::uint32_t start = system::wait_a_while(all, 0);
    EXPECT_LT(system::wait_a_while(all, 0) - start, 50u);
    all.input->last_key = 1;
    EXPECT_LT(system::wait_a_while(all, 5000) - start, 100u);  // the key ends the wait at once
    // The wait has used up the key, so the next one runs its full 40 ms.
    EXPECT_EQ(all.input->last_key.load(), 0);
    EXPECT_GE(system::wait_a_while(all, 40) - start, 40u);
}

// A close taken from the window's events during a wait sets the quit flag and ends the wait.
TEST_F(InGameFolder, AWindowClosedDuringTheWaitEndsItWithTheQuitFlag) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Owners& all = owners();
    sdl::Event close;
    close.kind = sdl::Event::Kind::Quit;
    sdl::push_event(close);
    (void)system::wait_a_while(all, 60'000);
    EXPECT_EQ(all.system->window.quit.load(), 1u);
    EXPECT_NE(all.system->window_record.closed, 0);
    // The owners are shared, so the closed state must not reach another test.
    all.system->window.quit = 0;
    all.system->window_record.closed = 0;
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace zelk
