/*
 * Checks how the lobby orders, shows, relays and answers chat. The free tests call the queue sort,
 * the kick word check and the panel's trimming on plain values. The session tests share one store
 * with a hosted race built on it: a line enters through the chat queue or the typed entry, one
 * call processes it, and the test then reads the chat text, the log or the messages sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/net_screens/lobby_chat.hpp"
#include "net/message.hpp"
#include "net/owner.hpp"
#include "strings/language_text.hpp"
#include "zelk/test/hosted_race.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::net_screens {
namespace {

// Counts every byte as one unit of width, so the results depend on no typeface.
const net::ChatRowMeasure chat_test_measure = [](std::span<const std::uint8_t> row) -> Result<std::uint32_t> {
    return static_cast<std::uint32_t>(row.size());
};

net::ChatLine queued_line(std::string text, std::uint32_t kind, std::uint32_t value, std::uint32_t player) {
    // The NUL is stored as part of the line: "c" becomes two bytes, with the letter still at index
    // 0.
    text.push_back('\0');
    return {net::Bytes(text.begin(), text.end()), kind, value, player};
}

std::string chat_lines_text(net::NetStore& store) {
    // Copies the text out of the store, so the scan below works on a snapshot.
    const auto image = *net::store::chat_text(store).read();
    const auto all = image.all();
    return std::string(all.begin(), std::find(all.begin(), all.end(), std::uint8_t{0}));
}

// The text may hold at most 64 bytes, as the copy has no bound of its own; a shorter one is
// followed by zeros.
std::array<std::uint8_t, 64> typed_line(std::string_view text) {
    std::array<std::uint8_t, 64> line{};
    std::copy(text.begin(), text.end(), line.begin());
    return line;
}

TEST(LobbyChat, UnnumberedLinesComeFirstInArrivalOrderThenByNumber) {
    // The two lines of kind 0 keep their order, a then b; those of kind 1 follow by value, d (3)
    // before c (9).
    std::vector<net::ChatLine> lines{queued_line("c", 1, 9, 1), queued_line("a", 0, 0, 1),
                                     queued_line("b", 0, 0, 2), queued_line("d", 1, 3, 2)};
    sort_chat_queue(lines);
    std::string order;
    for (const auto& line : lines) order += static_cast<char>(line.text[0]);
    EXPECT_EQ(order, "abdc");
}

TEST(LobbyChat, TheKickWordNeedsItsSpace) {
    EXPECT_TRUE(is_kick_command(typed_line("/KICK  bob ")));
    EXPECT_TRUE(is_kick_command(typed_line("/kick x")));
    // The byte after the word is the zero fill here, not a space, so a bare "/kick" is no command.
    EXPECT_FALSE(is_kick_command(typed_line("/kick")));
    EXPECT_FALSE(is_kick_command(typed_line("/kicks")));
}

class LobbyChatSession : public ::testing::Test {
  protected:
    // This body runs after both members are built, so the seven line feeds and the host flag
    // replace whatever the race setup left there.
    LobbyChatSession() {
        auto text = net::store::chat_text(store).write();
        text->clear();
        text->put_text(0, "\n\n\n\n\n\n\n");
        (*store.own_record.lock())[0] = net::player_flags::hosts;
    }
    net::NetStore store;
    // Must stay declared after the store, which it is built from.
    test::HostedRace race{store, 3};
};

TEST_F(LobbyChatSession, TheHostAddsLinesAndPassesOnTheUnnumberedOnes) {
    // Queued as the receive worker queues a machine's line: its author's id and the text as it
    // came, without a NUL.
    const std::string hello = "hello";
    net::owner::push_chat_line(store, race.ids[1], std::span(reinterpret_cast<const std::uint8_t*>(hello.data()), hello.size()), 0, 0);
    // No player has the id 999, so this line is logged and neither shown nor relayed.
    store.chat_queue.lock()->push_back(queued_line("gone", 0, 0, 999));
    test::ProgramLog log;
    ASSERT_TRUE(take_chat_lines(store, chat_test_measure).ok());
    EXPECT_NE(chat_lines_text(store).find("P2> hello"), std::string::npos) << chat_lines_text(store);
    EXPECT_EQ(chat_lines_text(store).find("gone"), std::string::npos);
    EXPECT_TRUE(log.contains(chat_author_left));
    const auto relayed = race.sent_to(2);
    ASSERT_EQ(relayed.size(), 1u);
    const net::NetMessage message = net::classify_message(relayed[0]);
    const auto* line = std::get_if<net::message::HostLine>(&message);
    ASSERT_NE(line, nullptr);
    // The relayed line carries its author's id, not the host's.
    EXPECT_EQ(line->player, race.ids[1]);
}

TEST_F(LobbyChatSession, TheKickAnswersGoIntoTheOwnChatOnly) {
    // The answer in the current language: here none is loaded, so the built-in English one.
    const auto answer = [](strings::TextId id) { return language::added_text_of(nullptr, id); };
    net::store::chat_entry(store).write()->put_text(0, std::string("/KICK  nobody "));
    ASSERT_TRUE(send_typed_line(store, chat_test_measure, answer).ok());
    EXPECT_NE(chat_lines_text(store).find("> No such player."), std::string::npos) << chat_lines_text(store);
    // The entry is emptied once the command has been handled, even though no player matched.
    EXPECT_EQ(net::store::chat_entry(store).read_byte(0), 0);
    // P2 is this machine's own player here (the session has no links): the kick cannot be sent.
    EXPECT_EQ(kick_player(store, "  p2 ").value(), kick_answer::failed);
    (*store.own_record.lock())[0] = 0;
    // With the host flag cleared, the name that gave "failed" above now gives "not_host".
    EXPECT_EQ(kick_player(store, "p2").value(), kick_answer::not_host);
    EXPECT_TRUE(race.drop_queued().empty());
}

TEST_F(LobbyChatSession, AnEmptyLineSendsNothing) {
    ASSERT_TRUE(send_typed_line(store, chat_test_measure, [](strings::TextId) { return std::string(); }).ok());
    // The chat still holds just the line feeds laid down by the fixture.
    EXPECT_EQ(chat_lines_text(store), "\n\n\n\n\n\n\n");
    EXPECT_TRUE(race.drop_queued().empty());
}

TEST(LobbyChatPanel, ThePanelShowsTheTextAfterTheSecondLineFeed) {
    std::array<std::uint8_t, 768> text{};
    const std::string lines = "a\nb\nc\nd";
    std::copy(lines.begin(), lines.end(), text.begin());
    const auto shown = drop_old_lines(text);
    // The second line feed is at index 3, so the shown text starts at index 4, with "c".
    EXPECT_EQ(std::string(shown.begin(), shown.begin() + 3), "c\nd");
    std::array<std::uint8_t, 768> one{};
    one[0] = 'a';
    one[1] = '\n';
    // With a single line feed there is no second one to start after, so the panel stays empty.
    EXPECT_EQ(drop_old_lines(one)[0], 0);
}

}  // namespace
}  // namespace zelk::menu::net_screens
