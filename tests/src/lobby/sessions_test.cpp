/*
 * Runs the sessions list and the joining of a chosen session against a scripted search, a scripted
 * password check and scripted keys. A turn without a key moves the game clock on by a second,
 * which lets the list search again; the fake search then rewrites the table in the store, and the
 * list has to find its highlighted session in the new order. Joining goes through the join
 * password, which lives outside the store, and each attempt is written down so that a test can
 * compare what was tried. Searches and keys are consumed from the front, so their order is the
 * script.
 */
#include "menu/list_state/sessions.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "lobby_port.hpp"
#include "menu/list_state/list_step.hpp"
#include "net/connection_list.hpp"
#include "net/kept_passwords.hpp"
#include "zelk/core/strings/added_texts.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::menu::list_state {
namespace {

constexpr std::uint8_t type = test::type_next_text;

// The sessions list over a store whose table the fake search rewrites: each search lists the
// next entry of `searches` (sessions named by their id's first byte). Each turn without a key
// passes a second of game clock.
class SessionsList : public ::testing::Test {
  protected:
    // The fake calls capture the fixture itself, so they read searches, locked_with and tried as
    // they stand when the call happens; a test may set these after SetUp.
    void SetUp() override {
        setenv("ZELK_STEAM_OFF", "1", 1);
        // The join password outlasts a store, so one left by an earlier test would otherwise be
        // tried here.
        net::set_join_password({}, 0);
        ASSERT_TRUE(*net::connection_found(store));
        port.clock_per_sleep_ms = 1000;
        calls.find_sessions = [this]() -> Result<bool> {
            ++searches_run;
            // When the scripted searches have run out, a search still succeeds and leaves the
            // table as it was.
            if (!searches.empty()) {
                list_sessions(searches.front());
                searches.erase(searches.begin());
            }
            return true;
        };
        // Notes the password before judging it, so refused attempts are in the list as well.
        // Without a locked_with value any password opens the session.
        calls.open_join = [this]() -> Result<bool> {
            const auto typed = net::join_password();
            tried.emplace_back(typed.begin(), typed.end());
            return !locked_with || tried.back() == *locked_with;
        };
        calls.show_wait_notice = [] { return ok(); };
        calls.password_refused = [this] { return locked_with.has_value(); };
    }

    // Writes the rows from the top and then the count. Rows beyond the new count keep their old
    // contents, so the count alone says which are valid. A given name goes to all the rows and is
    // cut to 64 bytes.
    void list_sessions(const std::vector<std::uint8_t>& ids, bool locked = false, std::string_view name = "") {
        (void)net::store::with_connection_table(store, [&](std::shared_ptr<net::ConnectionTable>& table) {
            for (std::size_t k = 0; k < ids.size(); ++k) {
                net::SessionRow& row = table->sessions[k];
                // Clears what the row held before, or the end of a longer old name would show
                // behind a shorter new one.
                row.fill(0);
                const std::string text = name.empty() ? "Session " + std::to_string(ids[k]) : std::string(name);
                std::memcpy(row.data(), text.data(), std::min<std::size_t>(text.size(), 64));
                row[net::session_row_id] = ids[k];
                row[net::session_row_password] = locked ? 1 : 0;
            }
        });
        store.sessions_found = static_cast<std::uint32_t>(ids.size());
    }
    // The ids must stay within one byte; past 255 they start again at 0 and could repeat.
    static std::vector<std::uint8_t> ids_from(std::uint8_t first, std::size_t count) {
        std::vector<std::uint8_t> ids;
        for (std::size_t k = 0; k < count; ++k) ids.push_back(static_cast<std::uint8_t>(first + k));
        return ids;
    }
    Result<std::optional<std::uint32_t>> choose(std::initializer_list<std::uint8_t> keys, SessionRequest request = {}) {
        port.keys.assign(keys.begin(), keys.end());
        return choose_session(screen, request, calls);
    }

    test::GameLog log;
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    SessionCalls calls;
    std::vector<std::vector<std::uint8_t>> searches;
    int searches_run = 0;
    std::optional<std::string> locked_with;
    std::vector<std::string> tried;
};

// Seventeen steps down light row 17, id 18. The empty turn runs the one search, which puts that id
// in row 15, and the highlight follows the id, not the row number. Escape then returns no row but
// leaves the chosen id in the store.
TEST_F(SessionsList, ARefreshKeepsTheHighlightOnTheSameSession) {
    list_sessions(ids_from(1, 20));
    std::vector<std::uint8_t> moved = ids_from(100, 20);
    moved[15] = 18;  // row 17's session (id 18) is now row 15
    searches = {moved};
    std::vector<std::uint8_t> keys(17, key_down);
    keys.push_back(0);
    keys.push_back(key_escape);
    port.keys.assign(keys.begin(), keys.end());
    const auto chosen = choose_session(screen, {}, calls);
    ASSERT_TRUE(chosen.ok()) << chosen.error().text;
    EXPECT_EQ(*chosen, std::nullopt);
    EXPECT_EQ(searches_run, 1);
    EXPECT_EQ(list.read()->highlighted, 15u);
    EXPECT_EQ(list.read()->first_shown, 0u);
    EXPECT_EQ(net::store::chosen_session_id(store).read_byte(0), 18);
}

// Sixteen rows fit without scrolling. The highlight goes from row 15 to row 3 with its session, id
// 16, and the top row stays 0.
TEST_F(SessionsList, WithSixteenOrFewerTheTopRowIsTheFirst) {
    list_sessions(ids_from(1, 16));
    std::vector<std::uint8_t> moved = ids_from(50, 16);
    moved[3] = 16;
    searches = {moved};
    std::vector<std::uint8_t> keys(15, key_down);
    keys.push_back(0);
    keys.push_back(key_return);
    port.keys.assign(keys.begin(), keys.end());
    EXPECT_EQ(*choose_session(screen, {}, calls), std::optional<std::uint32_t>(3));
    EXPECT_EQ(list.read()->first_shown, 0u);
}

// Two steps down light id 3 in row 2. The search no longer lists it, so Return takes row 0, not
// the nearest row left.
TEST_F(SessionsList, AVanishedSessionLightsRowZero) {
    list_sessions({1, 2, 3});
    searches = {{1, 2}};
    EXPECT_EQ(*choose({key_down, key_down, 0, key_return}), std::optional<std::uint32_t>(0));
}

// The first two searches find nothing and the third lists id 7, which is taken as row 0 without a
// Return key. The fourth and fifth empty keys are spare.
TEST_F(SessionsList, RequestOneWaitsForASessionSearchingEachSecond) {
    list_sessions({});
    searches = {{}, {}, {7}};
    const auto chosen = choose({0, 0, 0, 0, 0}, SessionRequest{1, {}});
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(*chosen, std::optional<std::uint32_t>(0));
    EXPECT_EQ(searches_run, 3);
}

// Id 3 stands in row 2 and is taken on an empty turn. Id 9 is not in the table, so the keys
// decide: one step down and Return give row 1.
TEST_F(SessionsList, RequestTwoTakesItsSessionOrLetsThePlayerChoose) {
    list_sessions({1, 2, 3});
    SessionRequest request{2, {}};
    request.id[0] = 3;
    EXPECT_EQ(*choose({0}, request), std::optional<std::uint32_t>(2));
    request.id[0] = 9;  // never listed
    EXPECT_EQ(*choose({key_down, key_return}, request), std::optional<std::uint32_t>(1));
    EXPECT_EQ(*choose({key_escape}, request), std::nullopt);
    EXPECT_EQ(list.read()->highlight_on, 0u);
}

// A search that returns false, though not an error, ends the list without a choice. The Return at
// the end of the script would have given row 0 if the list had gone on.
TEST_F(SessionsList, ASearchThatCannotRunEndsTheList) {
    list_sessions({1});
    calls.find_sessions = []() -> Result<bool> { return false; };
    EXPECT_EQ(*choose({0, 0, key_return}), std::nullopt);
    EXPECT_EQ(list.read()->highlight_on, 0u);
}

TEST_F(SessionsList, ALockedRowShowsTheMarkAndIsCutTo63Bytes) {
    // The English mark as built in: its 9 bytes with the space count toward the row's 63.
    const std::string mark = language::english_texts()->at(lock_mark_text);
    ASSERT_EQ(mark, "[locked] ");
    // The name alone fills the 63 bytes, so adding the mark must cut it: 63 - 9 leaves 54 letters.
    list_sessions({1}, true, std::string(63, 'n'));
    const auto text = session_row_text(screen, 0, mark);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, mark + std::string(54, 'n'));
    list_sessions({1}, true, "Short");
    EXPECT_EQ(*session_row_text(screen, 0, mark), "[locked] Short");
    list_sessions({1}, false, "Open");
    EXPECT_EQ(*session_row_text(screen, 0, mark), "Open");
    // With one session listed, row 1 lies just past the count and is refused with a code of its
    // own.
    EXPECT_EQ(session_row_text(screen, 1, "").error().code, net::session_past_count);
}

// An unlocked session makes exactly one attempt, with an empty password and no keys. The session's
// id is copied to both the description and the chosen id.
TEST_F(SessionsList, AnOpenSessionIsJoinedWithoutAPassword) {
    list_sessions({4});
    EXPECT_TRUE(*join_chosen_session(screen, 0, calls));
    EXPECT_EQ(tried, std::vector<std::string>{""});
    EXPECT_EQ(net::store::session_description(store).instance_id[0], 4);
    EXPECT_EQ(net::store::chosen_session_id(store).read_byte(0), 4);
}

TEST_F(SessionsList, ThePasswordPromptShowsStarsAndJoinsWithTheRightPassword) {
    list_sessions({4}, true);
    locked_with = "right";
    port.typing = {"wrong", "right"};
    // Each type key enters the next of the typed texts, so the first Return sends the wrong
    // password and the second the right one.
    port.keys = {type, key_return, type, key_return};
    const auto joined = join_chosen_session(screen, 0, calls);
    ASSERT_TRUE(joined.ok()) << joined.error().text;
    EXPECT_TRUE(*joined);
    EXPECT_EQ(tried, (std::vector<std::string>{"wrong", "right"}));
    // The password is wiped once the join has succeeded.
    EXPECT_TRUE(net::join_password().empty());
    std::vector<strings::TextId> prompts;
    for (const test::DrawnCall& call : port.texts_at(37)) {
        prompts.push_back(call.id);
        EXPECT_EQ(call.x, 400);
        EXPECT_EQ(call.y, 128);
    }
    ASSERT_FALSE(prompts.empty());
    // The prompt changes after a refusal: the first text asks for the password, and the second
    // replaces it for the next attempt.
    EXPECT_EQ(prompts.front(), 0x20D3u);
    EXPECT_EQ(prompts.back(), 0x20D4u);
    bool stars = false;
    // Both passwords have five letters, so five stars and the edit mark are expected for either.
    for (const test::DrawnCall& call : port.texts_at(24))
        if (call.bytes == "*****_" && call.x == 380 && call.y == 176) stars = true;
    EXPECT_TRUE(stars);
    EXPECT_EQ(port.text_entry_y, std::optional<std::int32_t>(176));
    EXPECT_GT(port.masked_stamps, 0);
    EXPECT_EQ(store.text_edit_a.read()->active, 0);
}

// Leaving the prompt clears all 64 bytes of the typed text, not just its first one, so no part of
// a password stays behind. No join is attempted, and the back_to_list flag tells the caller to
// show the list again.
TEST_F(SessionsList, EscapeLeavesThePromptWithTheTypedTextWiped) {
    list_sessions({4}, true);
    locked_with = "right";
    port.typing = {"abc"};
    port.keys = {type, key_escape};
    EXPECT_FALSE(*join_chosen_session(screen, 0, calls));
    EXPECT_TRUE(back_to_list().load());
    EXPECT_TRUE(tried.empty());
    const auto typed = *net::store::typed_text(store).read();
    for (std::size_t k = 0; k < 64; ++k) EXPECT_EQ(typed.data()[k], 0) << k;
    EXPECT_EQ(net::store::typed_text(store).flag(), 0);
    EXPECT_EQ(store.text_edit_a.read()->active, 0);
}

// The missing session layer is noticed before an attempt is made, and the result is a plain false.
TEST_F(SessionsList, WithoutASessionLayerNothingIsJoined) {
    list_sessions({4});
    *store.session.lock() = nullptr;
    EXPECT_FALSE(*join_chosen_session(screen, 0, calls));
    EXPECT_TRUE(tried.empty());
}

}  // namespace
}  // namespace zelk::menu::list_state
