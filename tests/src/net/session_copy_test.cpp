// A machine's copy of the session under the changes of its host, and the notices the game reads
// of them, byte for byte.
#include <gtest/gtest.h>

#include "net/dp_session/session_copy.hpp"
#include "net/dp_session/system_messages.hpp"

namespace zelk::net::dp_session {
namespace {

// Writes out the expected bytes independently of the notice functions, four bytes for each word.
Bytes le_words(std::initializer_list<std::uint32_t> words) {
    Bytes out;
    for (const std::uint32_t word : words) wire::put_u32(out, word);
    return out;
}

// The head is taken by value and extended, so the caller's bytes stay as they were. The tail is
// the data that follows the fixed words of a notice.
Bytes joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(SystemMessages, AreLaidOutByteForByte) {
    const Bytes data{0xAA, 0xBB, 0xCC};
    struct Case {
        const char* what;
        Bytes made, expected;
    };
    // In a created notice the second word is the kind, 1 for a player and 0 for a group, the
    // fourth is the player count passed in and the sixth is the length of the data, which follows
    // the last word. In a data notice the length is the fifth word.
    const Case cases[] = {
        {"a player created", notice::created(1, 0x100002, 3, data),
         joined(le_words({3, 1, 0x100002, 3, 0, 3, 16, 0, 0, 0, 0, 0}), data)},
        {"a group created", notice::created(0, 0x100004, 2, {}), le_words({3, 0, 0x100004, 2, 0, 0, 16, 0, 0, 0, 0, 0})},
        {"a player destroyed", notice::destroyed(0x100002), le_words({5, 1, 0x100002, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0})},
        {"added to a group", notice::added(0x100004, 0x100002), le_words({7, 0x100004, 0x100002})},
        {"taken out of a group", notice::taken_out(0x100004, 0x100002), le_words({0x21, 0x100004, 0x100002})},
        {"data set", notice::data_set(0x100002, data), joined(le_words({0x102, 1, 0x100002, 0, 3}), data)},
        {"the session lost", notice::session_lost(), le_words({0x31})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made, c.expected) << c.what;
    // A created notice has 12 words, 48 bytes, before its data, here 3 bytes more. A destroyed
    // notice has 13 words, 52 bytes, and no data.
    EXPECT_EQ(cases[0].made.size(), 48u + 3);
    EXPECT_EQ(cases[2].made.size(), 52u);
}

constexpr std::uint32_t me = 2;   // the machine whose copy it is
constexpr std::uint32_t other = 3;

// Applies each change as machine 2 would and hands back the notices it gave rise to, so a test can
// check the state and the notices side by side.
struct Copy {
    SessionState state;

    std::vector<Bytes> apply(const SessionEvent& change) { return apply_to_copy(state, change, me); }
};

TEST(SessionCopy, PlayersOfOtherMachinesComeAndGoWithTheirNotices) {
    Copy copy;
    // A player of this machine enters the copy without a notice but is counted. That is why the
    // notice for the next player already says 2.
    EXPECT_TRUE(copy.apply(event::PlayerCreated{0x100001, {"Mine", {1}, me}}).empty());
    EXPECT_EQ(copy.apply(event::PlayerCreated{0x100002, {"Theirs", {2}, other}}),
              std::vector<Bytes>{notice::created(notice::player_kind, 0x100002, 2, Bytes{2})});
    // A group does not raise the player count, so the notice still carries 2. The group made by
    // this machine itself brings no notice.
    EXPECT_EQ(copy.apply(event::GroupCreated{0x100003, {"Race", {}, other, {}}}),
              std::vector<Bytes>{notice::created(notice::group_kind, 0x100003, 2, {})});
    EXPECT_TRUE(copy.apply(event::GroupCreated{0x100004, {"Mine too", {}, me, {}}}).empty());
    EXPECT_EQ(copy.state.description.current_players, 2u);

    // Added twice: one membership, a notice each time; none for this machine's own player.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copy.apply(event::AddedToGroup{0x100003, 0x100002}),
                  std::vector<Bytes>{notice::added(0x100003, 0x100002)});
    }
    // The addition is made although it brings no notice: 0x100001 is still listed in the group
    // further down.
    EXPECT_TRUE(copy.apply(event::AddedToGroup{0x100004, 0x100001}).empty());
    // What decides about the notice is whose player is added, not whose group it is: the group is
    // this machine's own, the player is not.
    EXPECT_TRUE(copy.apply(event::AddedToGroup{0x100004, 0x100002}).size() == 1);
    // A group the copy does not hold is passed over, with no notice and no new group made for it.
    EXPECT_TRUE(copy.apply(event::AddedToGroup{0x1FFFFF, 0x100002}).empty());
    EXPECT_EQ(copy.state.groups.at(0x100003).members, (std::vector<std::uint32_t>{0x100002}));

    EXPECT_EQ(copy.apply(event::PlayerDataSet{0x100002, {9, 9}}), std::vector<Bytes>{notice::data_set(0x100002, Bytes{9, 9})});
    // Data set for this machine's own player is stored all the same; just the notice is left out.
    EXPECT_TRUE(copy.apply(event::PlayerDataSet{0x100001, {9}}).empty());
    EXPECT_EQ(copy.state.players.at(0x100001).data, Bytes{9});

    EXPECT_EQ(copy.apply(event::TakenOutOfGroup{0x100004, 0x100002}),
              std::vector<Bytes>{notice::taken_out(0x100004, 0x100002)});
    EXPECT_EQ(copy.state.groups.at(0x100004).members, (std::vector<std::uint32_t>{0x100001}));

    // A destroyed player leaves every group it was in.
    EXPECT_TRUE(copy.apply(event::AddedToGroup{0x100004, 0x100002}).size() == 1);
    // One notice stands for the whole departure. The player was in two groups, and no separate
    // notice is given for leaving either of them.
    EXPECT_EQ(copy.apply(event::PlayerDestroyed{0x100002}), std::vector<Bytes>{notice::destroyed(0x100002)});
    EXPECT_TRUE(copy.state.groups.at(0x100003).members.empty());
    EXPECT_EQ(copy.state.groups.at(0x100004).members, (std::vector<std::uint32_t>{0x100001}));
    // Destroying an id that is already gone changes nothing, so the count falls once for each real
    // player: from 2 to 1 for Theirs, then to 0 for Mine.
    EXPECT_TRUE(copy.apply(event::PlayerDestroyed{0x100002}).empty());
    EXPECT_TRUE(copy.apply(event::PlayerDestroyed{0x100001}).empty());
    EXPECT_EQ(copy.state.description.current_players, 0u);
}

TEST(SessionCopy, IgnoresWhatPassesTheSessionsLimits) {
    Copy copy;
    // Fills the copy with the ids 0x100001 to 0x100040. The 65th player uses 0x100100, outside
    // that range, so it is refused for the number of players and not as a duplicate.
    for (std::uint32_t i = 0; i < 64; ++i) (void)copy.apply(event::PlayerCreated{0x100001 + i, {"p", {}, other}});
    EXPECT_TRUE(copy.apply(event::PlayerCreated{0x100100, {"65th", {}, other}}).empty());
    EXPECT_FALSE(copy.state.players.contains(0x100100));
    EXPECT_EQ(copy.state.description.current_players, 64u);

    Copy small;
    // A name of 257 characters and group data of 129 bytes are both too long. The whole change is
    // then ignored; nothing is cut to fit.
    EXPECT_TRUE(small.apply(event::PlayerCreated{1, {std::string(257, 'n'), {}, other}}).empty());
    EXPECT_TRUE(small.apply(event::GroupCreated{2, {"g", Bytes(129), other, {}}}).empty());
    EXPECT_TRUE(small.state.players.empty() && small.state.groups.empty());

    (void)small.apply(event::GroupCreated{3, {"g", {}, other, {}}});
    // The ids 100 to 164 are 65 different members, of which 64 are kept. None of them is a player
    // of this copy, so an addition does not depend on the player being known.
    for (std::uint32_t i = 0; i < 65; ++i) (void)small.apply(event::AddedToGroup{3, 100 + i});
    EXPECT_EQ(small.state.groups.at(3).members.size(), 64u);
}

TEST(SessionCopy, ADescriptionIsTakenWholeButItsPlayerCount) {
    Copy copy;
    (void)copy.apply(event::PlayerCreated{1, {"p", {}, other}});
    SessionDesc set;
    set.name = "Night stage";
    set.flags = session_password_required;
    // The 40 sent by the host must not replace the copy's own count, which is 1 after the single
    // player made above. The remaining fields are compared as they were sent.
    set.current_players = 40;
    EXPECT_TRUE(copy.apply(event::DescriptionSet{set}).empty());
    set.current_players = 1;
    EXPECT_EQ(copy.state.description, set);
}

}  // namespace
}  // namespace zelk::net::dp_session
