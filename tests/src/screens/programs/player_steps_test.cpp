// The player pages' steps run through their lists over the menus' owners: the controller pages'
// entry lists make their player current with its bindings being edited, and the redefine-keys
// pages' lists capture a key into their player's record.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "input/store.hpp"
#include "owners/access.hpp"
#include "menu_state/menu_flags.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/players/capture_key.hpp"
#include "screens/steps/player_steps.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace player_steps_test {

// Runs the player pages' steps against a fresh menu harness and reads back the owners they change.
// Most steps go through run_fn_list, whose key carries the list's number above its low 16 bits;
// the two key captures are called directly. The current player in the events store links the
// tests: some lists set it, others read the record it points to, and the value 4 serves as a
// player without a record. Refusals are told apart by their text, which shows which step of a list
// stopped it.
FnListKey list_key(std::uint16_t list) {
    return std::uint64_t{list} << 16;
}

struct StepsRig {
    std::uint32_t current() {
        return system::owner::read(harness.menu.events, [](const EventStore& e) { return e.current_player; });
    }
    void set_current(std::uint32_t p) {
        system::owner::write(harness.menu.events, [&](EventStore& e) { e.current_player = p; });
    }
    // Fills the eleven 32-bit words at bytes 80 to 123 of the record with base, base + 1 and so on
    // up to base + 10.
    void set_block(std::uint32_t p, std::uint32_t base) {
        system::owner::write(harness.owners.players->players[p], [&](PlayerRecord& r) {
            for (std::size_t k = 0; k < 11; ++k) r.set_u32(80 + 4 * k, base + static_cast<std::uint32_t>(k));
        });
    }
    // The same run of values as set_block writes, in the form the menu's bindings are compared
    // with; the two must be changed together.
    std::array<std::uint32_t, 11> block_of(std::uint32_t base) {
        std::array<std::uint32_t, 11> block{};
        for (std::size_t k = 0; k < 11; ++k) block[k] = base + static_cast<std::uint32_t>(k);
        return block;
    }
    test::MenuScreenHarness harness;
};

TEST(PlayerSteps, TheControllerPagesEntryListsMakeTheirPlayerCurrent) {
    StepsRig rig;
    // Players 0 to 3 get blocks from 100, 200, 300 and 400, so the bindings tell whose record they
    // were copied from.
    for (std::uint32_t p = 0; p < 4; ++p) rig.set_block(p, 100 * (p + 1));
    rig.set_current(0);
    // player3_controller's entry list.
    ASSERT_TRUE(run_fn_list(rig.harness.owners, list_key(297)));
    EXPECT_EQ(rig.current(), 2u);
    EXPECT_EQ(rig.harness.menu.owner.read()->bindings, rig.block_of(300));

    // Opcode 21 twice: player 1 current, an unsaved edit of the copy dropped.
    ASSERT_TRUE(run_fn_list(rig.harness.owners, list_key(295)));
    // Player 1's word 3 is 203; a 7 surviving the second run would mean the copy had not been
    // loaded again.
    rig.harness.menu.owner.write()->bindings[3] = 7;
    ASSERT_TRUE(run_fn_list(rig.harness.owners, list_key(295)));
    EXPECT_EQ(rig.current(), 1u);
    EXPECT_EQ(rig.harness.menu.owner.read()->bindings, rig.block_of(200));
}

TEST(PlayerSteps, TheRedefineKeysStepsCaptureIntoTheirPlayersRecord) {
    StepsRig rig;
    Owners& owners = rig.harness.owners;
    // Sets up what a capture reads: the word saying that a key is awaited, the row it is for and
    // the last key pressed.
    const auto await_key = [&](std::uint32_t place, std::uint8_t key) {
        auto entry = rig.harness.menu.entry_store.write();
        entry->key_word = 1;
        entry->key_row = place;
        owners.input->last_key.store(key);
    };
    const auto record_key = [&](std::uint32_t p, std::size_t k) {
        return players_store::record(owners, p).u8(player_field::key_scan_codes + k);
    };
    // Player 3 is current while the first step writes to player 0, so the check of the kept byte
    // shows that this step does not follow the current player.
    rig.set_current(3);
    const std::uint8_t kept = record_key(3, 4);
    await_key(4, 0x1E);
    // The steps themselves: the lists go on to draw the names, which these owners have no fonts for.
    ASSERT_TRUE(capture_key_player1_step(owners));
    EXPECT_EQ(record_key(0, 4), 0x1E);
    EXPECT_EQ(record_key(3, 4), kept);

    // Another row and another key, so this result cannot be mistaken for what the first capture
    // wrote.
    await_key(5, 0x2D);
    ASSERT_TRUE(capture_key_current_player_step(owners));
    EXPECT_EQ(record_key(3, 5), 0x2D);

    rig.set_current(4);
    await_key(5, 0x2D);
    const Status refused = run_fn_list(owners, list_key(67));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, capture_without_player);
    // With no key awaited the list gets past the capture and is stopped by a later step, hence the
    // different text.
    rig.harness.menu.entry_store.write()->key_word = 0;
    EXPECT_EQ(run_fn_list(owners, list_key(67)).error().text, "no current player")
        << "nothing awaited: the capture needs no player, the key names do";
    owners.input->last_key.store(0);
}

TEST(PlayerSteps, TheControllerAndPreferencesPagesRefuseAPlayerOrDevicePastItsTable) {
    StepsRig rig;
    Owners& owners = rig.harness.owners;
    const std::uint32_t kept = players_store::record(owners, 0).u32(player_field::controller);
    const auto set_device = [&](std::uint32_t d) {
        system::owner::write(owners.players->players[0], [&](PlayerRecord& r) { r.set_u32(player_field::controller, d); });
    };
    rig.set_current(0);
    // Player 0's device stays at 17 through the next refusals, yet with player 4 current the
    // missing record is what gets reported.
    set_device(17);
    EXPECT_EQ(run_fn_list(owners, list_key(56)).error().text, "a player's device past the controllers");
    rig.set_current(4);
    EXPECT_EQ(run_fn_list(owners, list_key(56)).error().text, "no current player record");
    EXPECT_EQ(run_fn_list(owners, list_key(29)).error().text, "no current player") << "the preferences page";
    set_device(kept);
}

TEST(PlayerSteps, TheSetUpCopyFillsTheServiceAreasPairsUnlessHeldOff) {
    StepsRig rig;
    Owners& owners = rig.harness.owners;
    namespace sv = menu::setup_value;
    system::owner::write(owners.players->players[1], [](PlayerRecord& r) {
        r.set_u32(player_field::setup_tyre, 3);
        r.set_u32(player_field::setup_suspension_stiffness, 40);
        r.set_u32(player_field::setup_gear_ratio, 2);
    });
    // Returns a copy of the service record, so it has to be called again after a list has run.
    const auto service = [&] {
        return system::owner::read(owners.players->service, [](const menu::ServiceRecord& s) { return s; });
    };
    // The pairs start at zero except for one fitted ride height, so whatever else is found later
    // was put there by the copy.
    system::owner::write(owners.players->service, [](menu::ServiceRecord& s) {
        s.values = {};
        s.values[sv::ride_height].fitted = 70;
    });
    menu::set_menu_flag(menu::MenuFlag::StateByte7, rig.harness.menu, 1);
    // Player 4 would be refused if the step looked for a record; success here shows that the flag
    // is tested first.
    rig.set_current(4);
    EXPECT_TRUE(run_fn_list(owners, list_key(288))) << "held off: no player is read";
    EXPECT_EQ(service().values[sv::tyre].chosen, 0u);

    menu::set_menu_flag(menu::MenuFlag::StateByte7, rig.harness.menu, 0);
    EXPECT_EQ(run_fn_list(owners, list_key(288)).error().text, "no current player object: the original reads through null");
    rig.set_current(1);
    ASSERT_TRUE(run_fn_list(owners, list_key(288)));
    const menu::ServiceRecord copied = service();
    const auto pair = [&](std::size_t v) { return std::pair{copied.values[v].chosen, copied.values[v].fitted}; };
    EXPECT_EQ(pair(sv::gear_ratio), (std::pair{2u, 2u}));
    EXPECT_EQ(pair(sv::tyre), (std::pair{3u, 3u}));
    // The tyre, stiffness and gear ratio take both halves from the player's record, but here the
    // fitted 70 already in the service area becomes the chosen value too.
    EXPECT_EQ(pair(sv::ride_height), (std::pair{70u, 70u}));
    EXPECT_EQ(pair(sv::suspension_stiffness), (std::pair{40u, 40u}));

    rig.set_current(4);
    EXPECT_EQ(run_fn_list(owners, list_key(29)).error().text, "no current player");
}

}  // namespace player_steps_test
}  // namespace zelk::screens
