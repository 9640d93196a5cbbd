/*
 * Exercises the building of the offered screen sizes, from size strings and environment variables,
 * through the mode table, to the finished choice records. The fixture fills the table with
 * list_primary_modes first and fixes the desktop at 1600 x 900, then built() runs
 * screen_mode_choices and turns its records into strings that can be compared. The custom size,
 * the kept window size and the registered size numbers belong to the process, not to the fixture,
 * so a test has to reset them or use them up in a child process.
 */
#include "gfx/screen_modes/screen_mode_choices.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/screen_modes/display_sizes.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "zelk/test/choice_records.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"

namespace zelk::gfx {
namespace {

using ::zelk::test::choice_record;

TEST(DisplaySizes, ParsingSizes) {
    struct Case {
        const char* text;
        std::optional<FrameSize> size;
    };
    // Each number must fit 32 bits, so 4294967295 parses and 4294967296 is refused rather than
    // wrapping to 0. Blanks around a number, a plus sign and an upper-case X are accepted; a minus
    // sign, a blank inside a number or a third number is not. Zero parses here and is dropped
    // later, by unique_sorted_sizes.
    const Case cases[] = {
        {"1920x1080", FrameSize{1920, 1080}},
        {" +640 X 480 ", FrameSize{640, 480}},
        {"0x0", FrameSize{0, 0}},
        {"4294967295x1", FrameSize{4294967295u, 1}},
        {"4294967296x1", std::nullopt},
        {"+x480", std::nullopt},
        {"640x", std::nullopt},
        {"640", std::nullopt},
        {"-640x480", std::nullopt},
        {"12x34x5", std::nullopt},
        {"6 40x480", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_size(c.text), c.size) << c.text;
}

TEST(DisplaySizes, MonitorSizesFromTheEnvironment) {
    // The entry that is no size is skipped without ending the list, so 1024x768 after it still
    // counts. Sizes read this way get 60 as their third field.
    test::ScopedEnv env("ZELK_MONITOR_SIZES", "1920x1080, 1280X720,no size,1024x768");
    env.set("ZELK_DESKTOP_SIZE", std::nullopt);
    const DisplaySizes found = display_sizes();
    EXPECT_EQ(found.modes, (std::vector<MonitorMode>{{1920, 1080, 60}, {1280, 720, 60}, {1024, 768, 60}}));
    EXPECT_EQ(found.desktop_flag, 0u);
    EXPECT_EQ(unique_sorted_sizes(found.modes), (std::vector<FrameSize>{{1024, 768}, {1280, 720}, {1920, 1080}}));

    // The third field plays no part in equality: 800 x 600 with 60 and with 75 gives one size. The
    // entry with a zero width is dropped, so four modes leave two sizes.
    const std::vector<MonitorMode> repeats{{800, 600, 60}, {0, 600, 60}, {800, 600, 75}, {640, 480, 60}};
    EXPECT_EQ(unique_sorted_sizes(repeats), (std::vector<FrameSize>{{640, 480}, {800, 600}}));
}

TEST(DisplaySizes, DesktopSizeAloneAsksNothingElse) {
    test::ScopedEnv env("ZELK_MONITOR_SIZES", std::nullopt);
    env.set("ZELK_DESKTOP_SIZE", "1600x900");
    const DisplaySizes found = display_sizes();
    EXPECT_TRUE(found.modes.empty());
    EXPECT_EQ(found.desktop_flag, 1u);
    EXPECT_EQ(found.desktop_width, 1600u);
    EXPECT_EQ(found.desktop_height, 900u);
}

class Choices : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the listing, which then puts 0x300000 into each listed word. Without
        // those bits no listed mode covers a race key such as 0x321808.
        window_.processor_flag = 1;
        ASSERT_TRUE(list_primary_modes(owner_, window_));
        owner_.modes.race_key = 0x321808;  // 1024 x 768
        env_.set("ZELK_MONITOR_SIZES", std::nullopt);
        // A desktop size with no monitor list leaves the mode list empty, so the expected sizes do
        // not depend on the machine that runs the tests.
        env_.set("ZELK_DESKTOP_SIZE", "1600x900");
        clear_kept_window_size();
        set_custom({});
    }
    void TearDown() override { set_custom({}); }

    static void set_custom(SizeFlagged size) {
        with_screen_sizes([&](ScreenSizes& s) { s.custom_size = size; });
    }
    // The strings keep the order of the records, so a position in the result is also an index for
    // choice_record and comparable with size_choice. A false result fails the test just as an
    // error does, but not fatally, so the list is still returned.
    std::vector<std::string> built() {
        auto made = screen_mode_choices(owner_, window_, false);
        EXPECT_TRUE(made.ok() && *made) << (made.ok() ? "" : made.error().text);
        std::vector<std::string> sizes;
        for (std::uint32_t i = 0; i < owner_.modes.choice_count; ++i) {
            const ChoiceRecord r = choice_record(owner_.modes, i);
            sizes.push_back(fmt::format("{}x{}", r.width, r.height));
        }
        return sizes;
    }

    GfxOwner owner_;
    shell::WindowRecord window_;
    test::ScopedEnv env_;
};

TEST_F(Choices, ListedAndCommonSizesThatFitTheDesktop) {
    // Five listed sizes come first, then five common ones. A listed size such as 1600 x 1200 is
    // left out for being taller than 900, while 1600 x 900 equals the desktop and stays.
    EXPECT_EQ(built(), (std::vector<std::string>{"640x480", "800x600", "960x720", "1024x768", "1152x864", "1280x720",
                                                 "1280x800", "1366x768", "1440x900", "1600x900"}));
    const ScreenModes& modes = owner_.modes;
    EXPECT_EQ(modes.choices_ready, 1);
    EXPECT_EQ(modes.choices_written, 1);
    // The choice is the index of the race key's size: 1024 x 768 stands at 3.
    EXPECT_EQ(modes.size_choice, 3u);
    EXPECT_EQ(modes.kind_choice, 0u);
    EXPECT_EQ(choice_record(modes, 0).bits, 32u);
    // A common size is a registered size: its key names the registered number, not a size code.
    const std::uint32_t key = choice_record(modes, 9).key;
    EXPECT_EQ(key & 0xFF, 0u);
    EXPECT_EQ(registered_mode_entry(key), (FrameSize{1600, 900}));
    EXPECT_EQ(key & 0xFFFF00, choice_record(modes, 0).key & 0xFFFF00);
}

TEST_F(Choices, ASavedRaceSizePastTheDesktopIsMovedToTheLargestThatFits) {
    test::ProgramLog log;
    owner_.modes.race_key = 0x321840;  // 1600 x 1200
    const auto sizes = built();
    EXPECT_EQ(sizes.back(), "1600x900");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"screen: the saved race size 1600 x 1200 is larger than the "
                                                     "desktop 1600 x 900: 1600 x 900 used"}));
    const std::uint32_t key = choice_record(owner_.modes, 9).key;
    // The window kind stays as the race key had it, while the registered number and the low twelve
    // bits come from the choice. With number 5, for example, the result would be 0x05321800.
    EXPECT_EQ(owner_.modes.race_key, 0x321000u | (key & 0xFF000FFF));
    EXPECT_EQ(owner_.modes.size_choice, 9u);
}

TEST_F(Choices, CustomAndMonitorSizes) {
    set_custom({1, 1000, 1000});
    // The monitor sizes add just 1000x700: 320x240 and 800x450 are lower than 480, and 640x480 is
    // listed already. With the custom size that makes 10 + 2 = 12 choices.
    env_.set("ZELK_MONITOR_SIZES", "320x240,800x450,1000x700,640x480");
    const auto sizes = built();
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), "1000x1000"), sizes.end());  // taller than the desktop
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), "1000x700"), sizes.end());
    EXPECT_EQ(std::find(sizes.begin(), sizes.end(), "320x240"), sizes.end());
    EXPECT_EQ(std::find(sizes.begin(), sizes.end(), "800x450"), sizes.end());
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), "640x480"), 1);
    EXPECT_EQ(sizes.size(), 12u);
}

TEST_F(Choices, KeptWindowSizeIsOfferedPastTheDesktop) {
    // Both sides exceed the desktop, yet the size is offered, and kept_size_added records which
    // size was put in.
    keep_window_size(FrameSize{1700, 1000});
    const auto sizes = built();
    EXPECT_EQ(sizes.back(), "1700x1000");
    EXPECT_EQ(with_screen_sizes([](ScreenSizes& s) { return s.kept_size_added; }), (SizeFlagged{1, 1700, 1000}));
    clear_kept_window_size();
}

TEST_F(Choices, UnknownDesktopKeepsEverySize) {
    env_.set("ZELK_MONITOR_SIZES", "");
    env_.set("ZELK_DESKTOP_SIZE", std::nullopt);
    // With no desktop to measure against, the eight listed sizes all stay, 1600 x 1200 included,
    // and no common size joins them.
    EXPECT_EQ(built().size(), 8u);
}

// Once the 255 registered numbers are gone, a size that needs one stops the adding: no later
// candidate is offered, not even one registered before. (In a child process: the numbers are
// the process's for good.)
TEST_F(Choices, NoRegisteredNumberLeftStopsAddingSizes) {
    // Returns the exit code of the child: 0 for the expected list, 1 for another list, 2 or 3 when
    // a size could not be registered while preparing.
    const auto offered_when_full = [this]() -> int {
        set_custom(SizeFlagged{1, 700, 500});  // the first candidate, and not registered
        const ScreenModes& modes = owner_.modes;
        // Gives 1366 x 768 its number before the room runs out, so its absence from the result
        // shows that the adding stopped, not that this size lacked a number.
        if (!mode_for_size(modes, 0x321808, 1366, 768)) return 2;
        // Widths from 3000 with a height of 2 are sizes no other test here uses, so each one takes
        // a new number until the room is full.
        for (std::uint32_t w = 3000; registered_size_count() < registered_size_room; ++w) {
            if (!mode_for_size(modes, 0x321808, w, 2)) return 3;
        }
        const std::vector<std::string> want{"640x480", "800x600", "960x720", "1024x768", "1152x864"};
        return built() == want ? 0 : 1;
    };
    EXPECT_EXIT(std::_Exit(offered_when_full()), ::testing::ExitedWithCode(0), "");
}

TEST_F(Choices, AListedModeOutsideTheTableIsRefused) {
    // The refusal must come before any record counts: choice_count is still 0 afterwards.
    owner_.modes.table[first_listed_dword] = 0x1803;  // size code 3 is no size of the table
    auto made = screen_mode_choices(owner_, window_, false);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().text, bad_listed_mode);
    EXPECT_EQ(owner_.modes.choice_count, 0u);
}

TEST_F(Choices, NoListedModeOfTheWindowKindWritesNothing) {
    // Listed words carry 0x1000 where this key has 0x2000. That is a valid outcome and not an
    // error, so the result is ok but false, and window_choice is still set.
    owner_.modes.race_key = 0x322808;  // the second window kind: no listed mode has it
    auto made = screen_mode_choices(owner_, window_, false);
    ASSERT_TRUE(made.ok());
    EXPECT_FALSE(*made);
    EXPECT_EQ(owner_.modes.window_choice, 1u);
    EXPECT_EQ(owner_.modes.choices_written, 0);
}

}  // namespace
}  // namespace zelk::gfx
