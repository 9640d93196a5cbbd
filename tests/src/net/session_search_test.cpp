// The search pass over the sessions a connection kind knows: which sessions take new players,
// the rows of the sessions found as the sessions list reads them, the game log of each session
// and of the end, and a full table that stops the pass.
#include "net/session_search.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "net/connection_list.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/log_texts.hpp"
#include "net/store.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::net {
namespace {

using dp_session::SessionDesc;

// The defaults describe a session that gets listed: flags 0x44, 3 of 8 players and a second user
// word of 1. A test changes just the value it is about, so a refusal can be put down to that
// value.
SessionDesc search_candidate(std::uint8_t instance, std::string name, std::uint32_t flags = 0x44, std::uint32_t most = 8,
                             std::uint32_t current = 3) {
    SessionDesc session;
    session.name = std::move(name);
    session.instance_id[0] = instance;
    session.flags = flags;
    session.max_players = most;
    session.current_players = current;
    session.user_words = {23, 1, 0, 0};
    return session;
}

// Copies the four bytes out instead of casting the pointer, since a row is plain bytes and the
// offset need not suit a 32-bit read. The value comes in the machine's byte order, and at + 4 must
// stay within the row.
std::uint32_t row_word(const SessionRow& row, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, row.data() + at, 4);
    return value;
}

// Stops at the first NUL, so bytes left behind the name do not show here; a test that cares about
// them reads the row directly.
std::string row_name(const SessionRow& row) { return std::string(reinterpret_cast<const char*>(row.data())); }

// A store with a fresh table and a session layer over the Steam kind, whose candidates the test gives.
class SearchPass : public ::testing::Test {
  protected:
    SearchPass() {
        setenv("ZELK_STEAM_OFF", "1", 1);
        logfile::set_log_level(2);
        EXPECT_TRUE(*connection_found(store));
        (*store.session.lock())->set_connection(connection::Steam{});
    }
    // The callback keeps its own copy of the candidates and gives them for whatever id it is asked
    // about. The first word of the result is 0xFFFFFFFF for a pass that ran and 13 when there was
    // no layer or connection to search.
    std::array<std::uint32_t, 2> pass(std::vector<SessionDesc> candidates) {
        return enumerate_sessions(store, log_text_table(), [candidates](const dp_session::Id16&) { return candidates; });
    }
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (std::uint32_t k = 0; k < store.sessions_found; ++k) names.push_back(row_name(*session_row(store, k)));
        return names;
    }
    // Declared before the store, so it is there before the store is built and goes after it.
    test::GameLog log;
    NetStore store;
};

TEST_F(SearchPass, OnlySessionsThatTakeNewPlayersAreListed) {
    struct Case {
        SessionDesc session;
        bool listed;
    };
    // Each refusal has one cause: 8 players of 8, or one bit added to 0x44 (0x01 gives 0x45, 0x20
    // gives 0x64). A most of 0 means no limit, so 200 players do not fill that session.
    const Case cases[] = {
        {search_candidate(1, "open"), true},
        {search_candidate(2, "full", 0x44, 8, 8), false},
        {search_candidate(3, "no limit", 0x44, 0, 200), true},
        {search_candidate(4, "takes none", 0x45), false},
        {search_candidate(5, "closed", 0x64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.session.name);
        EXPECT_EQ(takes_new_players(c.session), c.listed);
        // The cases share one store, so the count starts again at zero for each. The pass returns
        // the same pair either way: a session left out is not a failure.
        store.sessions_found = 0;
        EXPECT_EQ(pass({c.session}), (std::array<std::uint32_t, 2>{0xFFFFFFFFu, 0}));
        EXPECT_EQ(store.sessions_found, c.listed ? 1u : 0u);
    }
}

TEST_F(SearchPass, RowsInOrderWithTheirFieldsAndASessionOfAnotherGameLoggedButNotListed) {
    SessionDesc locked = search_candidate(7, "Forest", 0x444);
    locked.user_words = {23, 1, 5, 6};
    SessionDesc other = search_candidate(8, "Other");
    // The second user word is what keeps this session out of the list; its flags and player counts
    // are those of a session that is listed.
    other.user_words[1] = 0;
    // What a row held after its name's NUL stays.
    (void)store::with_connection_table(store, [](std::shared_ptr<ConnectionTable>& table) { table->sessions[1][60] = 'k'; });
    // Three candidates give two rows. "Hill" is the third candidate but lands in row 1, where the
    // 'k' was put.
    pass({locked, other, search_candidate(9, "Hill")});
    EXPECT_EQ(listed(), (std::vector<std::string>{"Forest", "Hill"})) << "the next session takes the row";
    const SessionRow row = *session_row(store, 0);
    EXPECT_EQ(row[64], 7);
    EXPECT_EQ(row_word(row, 80), 8u);
    EXPECT_EQ(row_word(row, 84), 3u);
    EXPECT_EQ((std::array{row_word(row, 88), row_word(row, 92), row_word(row, 96), row_word(row, 100)}),
              (std::array<std::uint32_t, 4>{23, 1, 5, 6}));
    EXPECT_EQ(row[104], 1) << "locked";
    const SessionRow second = *session_row(store, 1);
    EXPECT_EQ(second[104], 0);
    EXPECT_EQ(second[60], 'k');
    EXPECT_NE(log.text().find("NET: Found 00000000 Forest\r\nNET: Found 00000000 Other\r\nNET: Found 00000000 Hill\r\n"
                              "NET: Found 00000001\r\n"),
              std::string::npos)
        << log.text();
}

TEST_F(SearchPass, APeersLongNameWithControlBytesIsCleanedIntoItsRow) {
    std::string name(300, 'n');
    name[0] = '\x01';
    name[1] = '\x1B';
    pass({search_candidate(1, name)});
    ASSERT_EQ(store.sessions_found, 1u);
    // At most 63 bytes of the name are looked at; the two control bytes among them are dropped.
    EXPECT_EQ(row_name(*session_row(store, 0)), std::string(61, 'n'));
}

// One candidate more than the 256 rows. All share one id and name and still take a row each, so
// the pass does not merge duplicates.
TEST_F(SearchPass, AFullTableStopsThePassWithoutTheEndCall) {
    std::vector<SessionDesc> many(257, search_candidate(1, "s"));
    pass(many);
    EXPECT_EQ(store.sessions_found, 256u);
    EXPECT_EQ(log.text().find("00000001"), std::string::npos);
}

// The connection is cleared first because that call goes through the layer, which the second step
// removes.
TEST_F(SearchPass, NoSessionLayerOrNoConnectionListsNothing) {
    (*store.session.lock())->set_connection(std::monostate{});
    EXPECT_EQ(pass({search_candidate(1, "s")})[0], 13u);
    store.session.lock()->reset();
    EXPECT_EQ(pass({search_candidate(1, "s")})[0], 13u);
    EXPECT_EQ(store.sessions_found, 0u);
    EXPECT_EQ(log.text().find("NET: Found 0000"), std::string::npos);
}

}  // namespace
}  // namespace zelk::net
