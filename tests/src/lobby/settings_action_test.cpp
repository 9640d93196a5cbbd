// The network settings screen as the menu action runs it over the owners: the lobby picture from
// a synthetic game folder, its title, and the keys of the input store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gfx/owner.hpp"
#include "menu/actions/event_world.hpp"
#include "net/store.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/test/plain_typeface.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::menu {
namespace {

class SettingsAction : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ZELK_STEAM_OFF", "1", 1);
        before_ = std::filesystem::current_path();
        std::filesystem::create_directories(dir.path() / "var");
        std::filesystem::current_path(dir.path());
        dir.write("files/d/gfx/chatzone.pcx", test::pcx_8bit(640, 480, std::vector<test::Bytes>(480, test::Bytes(640, 3))));
    }
    void TearDown() override {
        gfx::free_picture_buffer(h.owners.picture->gfx);
        std::filesystem::current_path(before_);
    }

    test::TempDir dir;
    test::MenuScreenHarness h;

  private:
    std::filesystem::path before_;
};

TEST_F(SettingsAction, TheMenuActionOpensTheSettingsScreenAndEscapeLeavesIt) {
    h.owners.system->window_record.screen.width = 800;
    h.owners.system->window_record.screen.height = 600;
    h.owners.picture->gfx.modes.screen_mode_code = 0x321201;  // 640 x 480, 16 bits
    ASSERT_TRUE(gfx::allocate_picture_buffer(h.owners.picture->gfx).ok());
    ASSERT_TRUE(test::make_plain_typeface(h.owners.picture->gfx, 45).ok());  // the title's
    net::store::set_role(*h.owners.network, 1);
    h.owners.input->last_key = 0x01;
    const Status ran = event_world().network_settings(h.context);
    ASSERT_TRUE(ran.ok()) << ran.error().text << " code " << std::hex << ran.error().code;
    EXPECT_EQ(net::store::role(*h.owners.network), 0);
    EXPECT_EQ(h.owners.input->last_key.load(), 0);
    // The picture buffer is the drawing surface, in the open screen's size. (No window is open:
    // the turns draw nothing and the key still leaves.)
    EXPECT_EQ(h.owners.picture->gfx.surface.lock.picture_buffer_flag, 1u);
    EXPECT_EQ(h.owners.picture->gfx.surface.lock.width, 640u);
}

TEST_F(SettingsAction, WithoutAPictureBufferTheScreenIsRefused) {
    gfx::free_picture_buffer(h.owners.picture->gfx);
    h.owners.input->last_key = 0x01;
    const Status ran = event_world().network_settings(h.context);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().text, "no picture buffer");
}

}  // namespace
}  // namespace zelk::menu
