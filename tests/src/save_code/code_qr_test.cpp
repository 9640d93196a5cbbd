// The record the save-code page opens with, built from the owners and a game folder of the
// test's own: this machine's code, its lists and first symbol for the screen mode's size.
#include "save_code/code_qr.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "../install/in_folder.hpp"
#include "owners/access.hpp"
#include "save_code/cameras.hpp"
#include "settings/running_settings.hpp"
#include "system/command_line/command_line.hpp"
#include "zelk/core/saves/code/mod.hpp"

namespace zelk::save_code {
namespace {

// gtest makes a new fixture for each test, so no test sees the owners or the screen size that
// another one left.
class BuildCodeQr : public test::InFolder {
protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    // Writes the size straight into the window record, so build_code_qr finds a screen mode
    // without a window being opened.
    void screen_mode(std::uint32_t width, std::uint32_t height) {
        owners->system->window_record.screen.width = width;
        owners->system->window_record.screen.height = height;
    }
};

TEST_F(BuildCodeQr, AnEmptyMachinesCodeIsOneSymbolOfTheNormalList) {
    screen_mode(800, 600);
    const Result<SaveCodeQr> qr = build_code_qr(*owners);
    ASSERT_TRUE(qr.ok()) << qr.error().text;
    EXPECT_TRUE(qr.value().code_text.starts_with("ZELK:"));
    EXPECT_TRUE(saves::code::read_save_code(qr.value().code_text).ok());
    // A code that fits one symbol is shown unsplit: the single part is the code text itself, and
    // the symbol below encodes that same text.
    EXPECT_EQ(qr.value().shown_parts, std::vector<std::string>{qr.value().code_text});
    EXPECT_FALSE(qr.value().small_parts);
    ASSERT_TRUE(qr.value().has_symbol);
    EXPECT_EQ(qr.value().symbol, saves::code::encode_qr_symbol(qr.value().code_text));
    // Compared with a live query, since the answer depends on the machine that runs the test.
    EXPECT_EQ(qr.value().camera_present, camera_present());
}

// Having no room does not fail the build: the record still comes back with a symbol, only from the
// small list.
TEST_F(BuildCodeQr, NoScreenModeLeavesNoRoomSoTheSmallListIsShown) {
    screen_mode(0, 0);
    const Result<SaveCodeQr> qr = build_code_qr(*owners);
    ASSERT_TRUE(qr.ok()) << qr.error().text;
    EXPECT_TRUE(qr.value().small_parts);
    EXPECT_TRUE(qr.value().has_symbol);
}

TEST(PointerChoice, WithoutTheSwitchThePointerOptionChoosesTouch) {
    // A pointer switch on the command line would take precedence over the option. The assertion
    // ends the test before the setting has been touched.
    ASSERT_EQ(system::run_switches().pointer, switches::pointer_none);
    // A reference to the whole process's setting, so the old value is kept and put back at the end
    // for the tests that follow.
    std::atomic<std::uint8_t>& kept = settings::running_settings().pointer;
    const std::uint8_t before = kept.load();
    for (const auto& [pointer, touch] : {std::pair<std::uint8_t, bool>{0, false}, {1, false}, {2, true}}) {
        kept.store(pointer);
        EXPECT_EQ(pointer_is_touch(), touch) << int{pointer};
    }
    kept.store(before);
}

}  // namespace
}  // namespace zelk::save_code
