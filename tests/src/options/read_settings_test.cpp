/*
 * Drives the settings reader at two levels. The parser is given texts in memory, and read_settings
 * is given a var/tov.cfg written to a temporary directory, after which the values are looked up in
 * the owners' own cells and through key_value. The current directory and the key homes outlive a
 * test's locals, so each test that reads the file enters its own directory first, then empties the
 * homes and goes back at the end.
 */
#include "settings/read_settings.hpp"

#include <gtest/gtest.h>

#include "owners/owners.hpp"
#include "system/start/settings_step.hpp"
#include "net/store.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::settings {
namespace {

// The value a text gives a key: none when the key is not found.
std::optional<std::int32_t> value_of(const std::string& text, std::string_view key) {
    // The parser is handed its text with a closing NUL. It is built as a one-character string
    // because appending the literal "\0" would add nothing.
    auto pairs = parse_settings(text + std::string(1, '\0'));
    EXPECT_TRUE(pairs.ok()) << (pairs.ok() ? "" : pairs.error());
    // EXPECT_TRUE does not stop the function, so a failed parse has to leave here before the pairs
    // are dereferenced.
    if (!pairs) return std::nullopt;
    // A pair carries an index into settings_keys, not the key's name. The first match is returned,
    // so framecounter=1 followed by framecounter=0 is expected to give 1.
    for (const auto& [index, value] : *pairs) {
        if (settings_keys[index].key == key) return value;
    }
    return std::nullopt;
}

// A key matches as a whole word in either case, with its value after a space or an equals sign; a
// bare key reads as 0. Hex takes $ or a lower-case 0x: $1F90 is 8080, while 0X1F90 gives 0.
// Nothing after a NUL is read.
TEST(SettingsText, KeysFoundAndRead) {
    struct Case {
        std::string text;
        std::string_view key;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"NoJoy = 1\n", "nojoy", 1},
        {"nojoy\n", "nojoy", 0},
        {"nojoy 1\n", "nojoy", 1},
        {"nojoysticks=1\n", "nojoy", std::nullopt},
        {"; nojoy=1\n", "nojoy", std::nullopt},
        {"inetport=$1F90\n", "inetport", 8080},
        {"inetport=0x1F90\n", "inetport", 8080},
        {"inetport=0X1F90\n", "inetport", 0},
        {"inetport=-1\n", "inetport", -1},
        {"framecounter=1\r\nframecounter=0\r\n", "framecounter", 1},
        {"nofmv=2\n", "nofmv", 2},
        {std::string("logfile 2\n\0nofmv=3\n", 18), "nofmv", std::nullopt},
        {"wrreplayenable 0x01020304\n", "wrreplayenable", 0x01020304},
        {"key=\n", "key", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(value_of(c.text, c.key), c.value) << c.text;
    // Here the key runs straight into the closing NUL, which is an error; "nojoy\n" in the table
    // has a line end and is accepted.
    EXPECT_EQ(parse_settings(std::string("nojoy=1\nnofmv") + '\0').error(), "the settings text ends with the key");
    // Parsed pairs refer to keys by position, so the table's size and two of its places are
    // pinned, the last one among them.
    EXPECT_EQ(settings_keys.size(), 77u);
    EXPECT_EQ(settings_keys[48].key, "logfile");
    EXPECT_EQ(settings_keys[76].key, "sparksmode");
}

// Each key's value lands in its user's cell, and the key's getter reads it back from there; a
// damaged text changes none of them.
TEST(SettingsText, WritersKeepTheirValuesAndWords) {
    test::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Owners owners = owners::construct_owners();
    dir.write("var/tov.cfg",
              "wrreplayrate 7\nnoreplay 5\nframecounter=9\nalt2axcode=3\nnofmv 1\nreplaykeys 1\nseasoncode 0x2007\n"
              "usesavegamekeys 1\nnotaskswitch 4\nv3driverfix 6\nbundleheapsize 70\ngamegfxheapsize 80\n"
              "textflashmode 2\nnonetwork 3\ninetport $1F90\nkey 0x1234\n");
    ASSERT_TRUE(read_settings(owners));
    Session& session = *owners.session;
    // in_cell is copied while the table is built, so the table must come after read_settings.
    // Switches arrive as 1 whatever the number (noreplay 5, nonetwork 3), while notaskswitch keeps
    // its 4.
    struct Case {
        std::string_view key;
        std::uint32_t in_cell;
        std::uint32_t expected;
    } cases[] = {
        {"noreplay", session.race.no_replay, 1},  // the shared owner's byte, a switch
        {"framecounter", race::owner_frame::frame::read(session)->u32(race::frame_cell::scratch), 9},
        {"alt2axcode", static_cast<std::uint32_t>(owners.input->settings.read().alt2axcode), 3},
        {"nofmv", owners.screens->nofmv, 1},
        {"replaykeys", session.race.replay_keys, 1},
        {"seasoncode", session.race.season_code, 0x2007},
        {"usesavegamekeys", owners.saves->use_save_game_keys, 1},
        {"notaskswitch", owners.system->notaskswitch, 4},
        {"v3driverfix", owners.system->v3driverfix, 6},
        {"bundleheapsize", owners.picture->gfx.bundleheapsize, 70},
        {"gamegfxheapsize", owners.picture->gfx.gamegfxheapsize, 80},
        {"textflashmode", owners.picture->gfx.textflashmode, 2},
        {"nonetwork", net::store::network_off(*owners.network), 1},
        {"inetport", net::store::port(*owners.network), 8080},
        {"key", static_cast<std::uint32_t>(race::owner_replay::time_code_key(session)), 0x1234},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.in_cell, c.expected) << c.key << " in its user's cell";
        EXPECT_EQ(key_value(c.key), c.expected) << c.key << " read back from its cell";
    }
    EXPECT_EQ(race::owner_views::views::read(session)->u32(marks_settings::replay_writing_rate), 7u);
    // The 0 does not come from the cell, which the check above has just found holding 7.
    EXPECT_EQ(key_value("wrreplayrate"), 0u) << "a key that is only written has no getter";
    // The menu pages' changes go through the same homes.
    set_key("nofmv", 0);
    EXPECT_EQ(owners.screens->nofmv, 0u);

    // A text ending in a key is damaged: nothing of it is applied.
    dir.write("var/tov.cfg", "framecounter=1\nnofmv");
    // The call still succeeds on a damaged text, so its result does not tell whether the values
    // were applied. The frame cell keeps 9 although the text's first line is well formed.
    ASSERT_TRUE(read_settings(owners));
    EXPECT_EQ(race::owner_frame::frame::read(session)->u32(race::frame_cell::scratch), 9u);
    keep_key_homes({});  // the owners end with the test
    std::filesystem::current_path(previous);
}

// The replay-writing words sit unaligned in the views owner's record: the settings step writes
// each key's four bytes there and none of the bytes around them.
TEST(SettingsText, ReplayWritingWordsLandInTheViewsOwnersRecord) {
    namespace ms = marks_settings;
    test::TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Owners owners = owners::construct_owners();
    constexpr std::size_t first = ms::replay_writing_enable - 3;  // the word holding its first byte
    // Three guard bytes, four for each word and one more guard byte make a window of twelve.
    constexpr std::size_t end = ms::replay_writing_rate + 5;
    // The 0xEE filling makes a stray write visible, which a record of zeros could hide when the
    // written bytes are zero too.
    for (std::size_t at = first; at < end; ++at) race::owner_views::views::write(*owners.session)->set_u8(at, 0xEE);
    struct Case {
        std::string text;
        std::array<std::uint8_t, end - first> bytes;
    } cases[] = {
        {"wrreplayenable 0x01020304\n", {0xEE, 0xEE, 0xEE, 0x04, 0x03, 0x02, 0x01, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"wrreplayrate=$A0B0C0D0\n", {0xEE, 0xEE, 0xEE, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0, 0xEE}},
        {"wrreplayenable 5\n", {0xEE, 0xEE, 0xEE, 0x05, 0x00, 0x00, 0x00, 0xD0, 0xC0, 0xB0, 0xA0, 0xEE}},
    };
    // The cases share one set of owners and build on each other, so their order matters. The
    // second text lacks wrreplayenable and its bytes 04 03 02 01 stay; the third replaces them
    // with 05 00 00 00 and leaves the rate alone.
    for (const Case& c : cases) {
        dir.write("var/tov.cfg", c.text);
        ASSERT_TRUE(read_settings(owners));
        std::array<std::uint8_t, end - first> bytes{};
        const auto views = race::owner_views::views::read(*owners.session);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = views->u8(first + i);
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    keep_key_homes({});  // the owners end with the test
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace zelk::settings
