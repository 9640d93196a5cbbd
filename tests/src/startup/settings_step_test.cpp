// The settings text applied to the owners: the keys whose game variables live in the owners and
// the Session land there, the others only in the key readers.
#include <gtest/gtest.h>

#include <filesystem>

#include "owners/access.hpp"
#include "menu_state/setting_words.hpp"
#include "owners/owners.hpp"
#include "settings/read_settings.hpp"
#include "system/start/settings_step.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

namespace fs = std::filesystem;

TEST(SettingsStep, KeysReachTheirHomesInTheOwnersAndTheSession) {
    static Owners& owners = build_owners();
    test::TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    dir.write("var/tov.cfg",
              "imageheapsize 300\r\nlexcontrol 2\r\nscreensnapshot 1\r\nnomusic 7\r\n"
              "patchgravity=95\r\nfizpatch 1\r\nnoprecipitation 1\r\nnoautoneutral 3\r\nnonlinearsteering 9\r\n"
              "videomodemain 0x320002\r\nvideomodegame 0x5A0104\r\nsecretcar 1\r\n"
              "joymode 3\r\njoycode -2\r\njoylowerdz 15\r\njoyupperdz 20\r\nalt2axcode 0x1234\r\n"
              "joyffgain 80\r\nnoforcefeedback 5\r\nmergejoy 1\r\nsensiblesaving 1\r\nsparksmode 2\r\n"
              "nopngdecode 2\r\nframecounter 1\r\n");
    // A worker still holds the blocks store: the patch words are written into a copy.
    Shared<blocks::BlocksStore> worker = session::share(owners.session->blocks_store);
    const std::uint32_t gravity_before = worker.image().u32(1253 * 4);
    ASSERT_TRUE(settings::read_settings(owners));
    fs::current_path(before);

    EXPECT_EQ(owners.language->image_heap_kb, 300u);
    EXPECT_EQ(owners.language->lexicon_control, 2);
    EXPECT_EQ(owners.picture->gfx.screenshot_switch, 1u);
    EXPECT_EQ(owners.picture->gfx.nopngdecode, 2u) << "the picture loader's switch";
    EXPECT_EQ(race::owner_frame::frame::read(*owners.session)->u32(race::frame_cell::scratch), 1u)
        << "the frame owner's frame-rate switch";
    EXPECT_EQ(owners.audio->device.nomusic.load(), 1u);  // a switch
    EXPECT_EQ(owners.picture->gfx.modes.menu_key, 0x320002u);
    EXPECT_EQ(owners.picture->gfx.modes.race_key, 0x5A0104u);
    EXPECT_EQ(owners.players->state, 1u);  // the secret-cars switch the game-data load reads
    // The menu words: saving after every stage and the sparks mode.
    EXPECT_EQ(menu::setting_words::sensiblesaving(*owners.screens), 1u);
    EXPECT_EQ(menu::setting_words::sparksmode(*owners.screens), 2u);
    {
        auto store = race::blocks_store::blocks_store_ref(*owners.session);
        EXPECT_EQ(store->u32(1253 * 4), 95u);
        EXPECT_EQ(store->u32(1250 * 4), 1u);
        EXPECT_EQ(store->u32(1264 * 4), 1u);
    }
    EXPECT_EQ(worker.image().u32(1253 * 4), gravity_before);
    EXPECT_EQ(session::physics_record_ref(*owners.session)->u32(1880), 3u);
    EXPECT_EQ(settings::key_value("nonlinearsteering"), 1u);
    EXPECT_EQ(owners.input->steering.read().nonlinear_steering, 1) << "the input store's steering flag";
    EXPECT_EQ(owners.session->blocks_store.flag(), 0);
    // The input keys are the input store's settings; a switch is a flag byte of 1.
    const input::InputSettings input = owners.input->settings.read();
    EXPECT_EQ(input.joymode, 3u);
    EXPECT_EQ(input.joycode, -2);
    EXPECT_EQ(input.joylowerdz, 15u);
    EXPECT_EQ(input.joyupperdz, 20u);
    EXPECT_EQ(input.alt2axcode, 0x1234);
    EXPECT_EQ(input.joyffgain, 80u);
    EXPECT_EQ(input.noforcefeedback, 1);
    EXPECT_EQ(input.mergejoy, 1);
    EXPECT_EQ(input.nojoy, 0) << "a key the text does not give keeps its first value";
}

}  // namespace
}  // namespace zelk
