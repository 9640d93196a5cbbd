// The tyre change of a race over the owners: the best time and its holder are the Session's
// tyre-change record, the one the options file keeps, and a new best takes the first player's
// name from the players store whoever drives car 0.
#include "drive/owned_tyre_change.hpp"

#include <gtest/gtest.h>

#include <string>

#include "draw_calls/texture_store/texture_store.hpp"
#include "drive/owned_race.hpp"
#include "gfx/owner.hpp"
#include "game_data/names_store.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/plain_typeface.hpp"

namespace zelk::drive {
namespace {

namespace tc = race::tyre_change;
using record = race::owner_shared::tyre_change;

// Owners is a member and each race a local of its test, so the owners outlive the race that refers
// to their records.
class OwnedTyreChange : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two names differ so that the holder check can tell the first player's name from the
        // second's.
        ASSERT_TRUE(names_store::write_names(owners.players->names, 0, std::string_view("FIRST"), "test"));
        ASSERT_TRUE(names_store::write_names(owners.players->names, 32, std::string_view("SECOND"), "test"));
        // With the clock standing still, no game time passes between the call that starts a change
        // and the one that stops it, so the cost does not depend on how fast the test runs.
        system::freeze_clock(owners.system->clock, now);
    }
    // Puts only the holder's own characters, with no ending zero, so the bytes behind them stay as
    // they were: "FAST" put over "NOBODY" would read back as "FASTDY".
    void kept_best(std::uint32_t time, std::string_view holder) {
        auto held = record::write(*owners.session);
        held->set_u32(tc::time, time);
        held->put_bytes(tc::holder, std::span(reinterpret_cast<const std::uint8_t*>(holder.data()), holder.size()));
    }
    std::string holder() {
        const auto held = record::read(*owners.session);
        const auto bytes = held->bytes(tc::holder, 32);
        // The string ends at the first zero of the 32 bytes, so a short name compares equal
        // without its padding.
        return std::string(reinterpret_cast<const char*>(bytes.data()));
    }
    // A change stopped at once (gauge 0): the longest cost.
    std::uint32_t change(OwnedRace& race) {
        // The button is up for the starting call, which must cost 0, and down for the next, whose
        // result is the cost. A failed second call gives 0, which both callers reject.
        race.context.input_store.tyre_button = 0;
        EXPECT_EQ(*race.hooks.tyre_change(race.context, true), 0u);
        race.context.input_store.tyre_button = 1;
        const auto cost = race.hooks.tyre_change(race.context, false);
        EXPECT_TRUE(cost);
        return cost ? *cost : 0;
    }

    Owners owners = owners::construct_owners();
    std::uint32_t now = 50000;
};

TEST_F(OwnedTyreChange, ABetterTimeIsKeptInTheSessionWithTheFirstPlayersName) {
    // The largest 32-bit time, so that any smaller cost counts as a new best.
    kept_best(0xFFFFFFFFu, "NOBODY");
    auto race = owned_race(owners, {});
    const std::uint32_t cost = change(*race);
    ASSERT_NE(cost, 0u);
    EXPECT_EQ(record::read(*owners.session)->u32(tc::time), cost);
    EXPECT_EQ(holder(), "FIRST");
}

TEST_F(OwnedTyreChange, ATimeNotBetterLeavesTheKeptBestAndHolder) {
    // No cost above 1 beats a kept time of 1, and the check on the cost also rules out the 0 of a
    // failed change.
    kept_best(1, "FAST");
    auto race = owned_race(owners, {});
    ASSERT_GT(change(*race), 1u);
    EXPECT_EQ(record::read(*owners.session)->u32(tc::time), 1u);
    EXPECT_EQ(holder(), "FAST");
}

// The catalogue's dial textures, 256 x 256 of the screen's 32-bit kind with alpha and filled
// white, so that what the screen paints shows.
std::int32_t made_dial_texture(Owners& owners, std::size_t kind) {
    auto& gfx = owners.picture->gfx;
    gfx.surface.texture_layouts[3] = {{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 1, 4, 6};
    const auto made = draw_calls::texture_store::allocate_texture(gfx, gfx::TexturePoolId::System,
                                                                  gfx::texture_kind_base | 3, 256, 256, 1);
    EXPECT_TRUE(made) << (made ? "" : made.error().text);
    if (!made) return scene::no_texture;
    const std::uint32_t n = *made;
    auto picture = gfx::find_locked_pixels(gfx.textures.system.textures[n].levels[0] + 1);
    std::fill(picture->words.begin(), picture->words.begin() + 256 * 256, 0xFFFFFFFFu);
    // The race finds the texture by its kind through this table.
    owners.scene->texture_slots.system_places[kind] = static_cast<std::int32_t>(n);
    return static_cast<std::int32_t>(n);
}

TEST_F(OwnedTyreChange, AChangeDrawsTheScreenIntoTheDialTexturesAndNoChangeDrawsNothing) {
    const std::int32_t dial = made_dial_texture(owners, dial_texture_kind);
    const std::int32_t text = made_dial_texture(owners, dial_text_texture_kind);
    ASSERT_NE(text, scene::no_texture);
    // Releases the textures on an early return too. Declared before the races, it is destroyed
    // after them, so the textures last as long as any race here.
    struct Released {
        gfx::GfxOwner& gfx;
        ~Released() { draw_calls::texture_store::release_all_textures(gfx); }
    } released{owners.picture->gfx};
    ASSERT_TRUE(test::make_plain_typeface(owners.picture->gfx).ok());
    const auto texel = [&](std::int32_t n, std::size_t x, std::size_t y) {
        const auto& t = owners.picture->gfx.textures.system.textures[static_cast<std::size_t>(n)];
        // One word a pixel, in rows of 256: x 128, y 50 is word 50 * 256 + 128 = 12928.
        return gfx::find_locked_pixels(t.levels[0] + 1)->words[y * 256 + x];
    };
    {
        // Building a race must paint nothing by itself; the block ends this one before the next is
        // built over the same owners.
        auto idle = owned_race(owners, {});
        EXPECT_EQ(idle->tyre_screen.prepared, 0);
        EXPECT_EQ(texel(text, 0, 50), 0xFFFFFFFFu) << "no change: the label row is not filled";
        EXPECT_EQ(texel(dial, 128, 50), 0xFFFFFFFFu);
    }
    auto race = owned_race(owners, {});
    // The starting call alone prepares and paints the screen, so the change is never stopped here.
    const auto started = race->hooks.tyre_change(race->context, true);
    ASSERT_TRUE(started) << started.error().text;
    EXPECT_EQ(race->tyre_screen.prepared, 1);
    const auto record = race->frame.owner->hud.dial.read();
    EXPECT_EQ(record->dial_texture, dial);
    EXPECT_EQ(record->text_texture, text);
    EXPECT_GE(record->label_widths[0], 1);
    EXPECT_EQ(texel(text, 0, 50), 0u) << "the first player's label row is filled";
    EXPECT_EQ(texel(text, 0, 100), 0xFFFFFFFFu) << "the second player's is not";
    EXPECT_EQ(texel(dial, 128, 50), 0u) << "the hub's panel is filled";
}

}  // namespace
}  // namespace zelk::drive
