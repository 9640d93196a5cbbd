// The Discord writer against a Unix-socket peer of the test's own in a fresh folder: the frames
// byte for byte, the send spacing, a lost and found Discord, a bad answer and a stranger's socket.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "discord/ipc_socket.hpp"
#include "discord/payloads.hpp"
#include "discord/writer.hpp"
#include "zelk/test/fake_discord.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::discord {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::FakeDiscord;
using test::PeerWays;

// A writer over its own mailbox, with short waits, searching only the test's folder.
class WriterRig {
  public:
    // Searches the given folder alone, so a Discord running on the machine is not reached. The
    // user is the test's own, which lets sockets made by the test pass the owner check.
    explicit WriterRig(const std::filesystem::path& folder, std::chrono::milliseconds spacing = 50ms) {
        settings_.application_id = "4242";
        settings_.directories = {folder};
        settings_.reconnect_pause = 50ms;
        settings_.send_spacing = spacing;
        settings_.user = ::getuid();
    }
    // The mailbox is stopped first, because the join waits for the writer to return. A rig that
    // was never started has no thread to join. The join also has to come before the members go, as
    // the thread uses the settings and the mailbox.
    ~WriterRig() {
        mailbox_.stop();
        if (thread_.joinable()) thread_.join();
    }
    // Change these before start: afterwards the writer's thread reads them with no lock.
    WriterSettings& settings() { return settings_; }
    void start() {
        thread_ = std::thread([this] { run_writer(settings_, mailbox_); });
    }
    // Hands over the newest activity from the test's thread; nullopt asks for no activity to be
    // shown.
    void hand(std::optional<Activity> activity) { mailbox_.hand(std::move(activity)); }

  private:
    WriterSettings settings_;
    PresenceMailbox mailbox_;
    std::thread thread_;
};

// Leaves the state, the start time and the small picture unset, so they are missing from the
// request unless a test fills them.
Activity named(std::string details) {
    Activity activity;
    activity.details = std::move(details);
    activity.large_key = "logo";
    activity.large_text = "Oskevar";
    return activity;
}

// The process id is the test's own, since the writer runs as a thread of this process. The bytes
// come from activity_payload itself, whose output is checked against written-out text in
// DiscordPayloads.
std::string request_for(const std::optional<Activity>& activity, std::uint64_t nonce) {
    return activity_payload(static_cast<std::uint64_t>(::getpid()), activity, nonce);
}

// Looks every 5 ms for a line equal to the whole text, and gives up with false after 10 seconds,
// so a missing line fails the test instead of hanging it.
bool wait_for_line(const test::ProgramLines& lines, const std::string& line) {
    const auto until = Clock::now() + 10s;
    while (Clock::now() < until) {
        for (const std::string& seen : lines.lines())
            if (seen == line) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

std::size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(DiscordPayloads, EscapesAndRequestsByteForByte) {
    struct Escape {
        std::string_view text, escaped;
    };
    for (const Escape& c : {Escape{"plain", "plain"}, Escape{"a\"b\tc\x01", "a\\\"b\\tc\\u0001"},
                            Escape{"\\\n\r\x1f\x7f", "\\\\\\n\\r\\u001f\x7f"}, Escape{"caf\xC3\xA9", "caf\xC3\xA9"}})
        EXPECT_EQ(json_escape(c.text), c.escaped) << c.text;

    // The application id is escaped like other text, so a quote in it cannot end the JSON string
    // early.
    EXPECT_EQ(handshake_payload("12\"3"), R"({"v":1,"client_id":"12\"3"})");
    // No activity is sent as a JSON null and not left out. The nonce is a number here but a string
    // in the request.
    EXPECT_EQ(activity_payload(77, std::nullopt, 3),
              R"({"cmd":"SET_ACTIVITY","args":{"pid":77,"activity":null},"nonce":"3"})");
    Activity full = named("Rallying a \"Tractor\"");
    full.state = "Myherin";
    full.started_at = 1700000000;
    full.small_key = "logo";
    full.small_text = "Oskevar";
    EXPECT_EQ(activity_payload(77, full, 12),
              R"({"cmd":"SET_ACTIVITY","args":{"pid":77,"activity":{"details":"Rallying a \"Tractor\"",)"
              R"("state":"Myherin","timestamps":{"start":1700000000},"assets":{"large_image":"logo",)"
              R"("large_text":"Oskevar","small_image":"logo","small_text":"Oskevar"}}},"nonce":"12"})");
    // Small pictures only in pairs; no state and no time stamp leave theirs out.
    Activity bare = named("In the menus");
    bare.small_key = "logo";
    EXPECT_EQ(activity_payload(1, bare, 1),
              R"({"cmd":"SET_ACTIVITY","args":{"pid":1,"activity":{"details":"In the menus",)"
              R"("assets":{"large_image":"logo","large_text":"Oskevar"}}},"nonce":"1"})");
}

TEST(DiscordSocketPlaces, FoldersInOrderAndUsablePaths) {
    using Dirs = std::vector<std::filesystem::path>;
    struct Case {
        const char *runtime, *temp;
        Dirs expected;
    };
    // The order is the runtime folder, its two subfolders, the temp folder and then /tmp. A folder
    // already listed is not added again: /tmp as the temp folder gives one entry, and /tmp as the
    // runtime folder stays first and is not repeated at the end.
    const Case cases[] = {
        {nullptr, nullptr, {"/tmp"}},
        {"/run/user/5", nullptr,
         {"/run/user/5", "/run/user/5/app/com.discordapp.Discord", "/run/user/5/snap.discord", "/tmp"}},
        {nullptr, "/tmp", {"/tmp"}},
        {"/tmp", "/var/tmp", {"/tmp", "/tmp/app/com.discordapp.Discord", "/tmp/snap.discord", "/var/tmp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(socket_directories(c.runtime, c.temp), c.expected) << c.runtime;

    std::vector<std::string> expected;
    // Ten sockets to a folder, tried from 0 up to 9.
    for (int n = 0; n <= 9; ++n) expected.push_back("/tmp/discord-ipc-" + std::to_string(n));
    EXPECT_EQ(socket_paths({"/tmp"}), expected);

    // Folder + "/discord-ipc-N": a folder of 94 bytes makes a 108-byte path, left out.
    const std::string long_folder = "/" + std::string(93, 'd');
    // 93 bytes of folder and the 14 of the socket name make 107. With the ending zero that is 108,
    // the whole room Linux has for a socket's path.
    const std::string shorter = "/" + std::string(92, 'd');
    const auto paths = socket_paths({long_folder, shorter});
    // All ten belong to the shorter folder; the longer one gave none and did not stop the list.
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(paths.front(), shorter + "/discord-ipc-0");
    EXPECT_EQ(paths.front().size(), 107u);
}

TEST(DiscordSettings, TheProcessSettings) {
    // Both variables are cleared, or the folders of the machine running the test would join the
    // list.
    test::ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    env.set("TMPDIR", std::nullopt);
    const WriterSettings made = writer_settings(std::nullopt);
    EXPECT_EQ(made.directories, std::vector<std::filesystem::path>{"/tmp"});
    // The waits of the running program, which the rig replaces with 50 ms to keep the other tests
    // short.
    EXPECT_EQ(made.reconnect_pause, 15s);
    EXPECT_EQ(made.send_spacing, 2s);
    EXPECT_EQ(made.log_prefix, "discord");
    EXPECT_EQ(made.user, ::getuid());
    EXPECT_EQ(made.application_id, built_in_application_id);
    EXPECT_EQ(built_in_application_id.size(), 19u);
    struct Case {
        std::optional<std::string_view> option;
        std::string_view id;
    };
    // Spaces and tabs around the option are cut off, and an option with nothing left counts as not
    // given, so the built-in id is used.
    for (const Case& c : {Case{" 123\t", "123"}, Case{"  ", built_in_application_id}, Case{"", built_in_application_id},
                          Case{"9", "9"}})
        EXPECT_EQ(application_id(c.option), c.id) << c.option.value_or("none");
}

TEST(DiscordWriter, HandshakeThenOneRequestPerChange) {
    test::TempDir folder;
    // The peer is made before the writer starts, so the first search can already find it.
    FakeDiscord discord(folder.path() / "discord-ipc-0", {});
    test::ProgramLines lines;
    WriterRig rig(folder.path());
    rig.start();
    const Activity menus = named("In the menus");
    rig.hand(menus);
    auto frames = discord.wait_for_frames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].opcode, handshake_opcode);
    EXPECT_EQ(frames[0].payload, R"({"v":1,"client_id":"4242"})");
    EXPECT_EQ(frames[1].opcode, request_opcode);
    // The handshake carries no nonce; the count starts at 1 with the first request.
    EXPECT_EQ(frames[1].payload, request_for(menus, 1));
    // The same activity again sends nothing: the next request is the one for no activity, nonce 2.
    rig.hand(menus);
    rig.hand(std::nullopt);
    frames = discord.wait_for_frames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].payload, request_for(std::nullopt, 2));
    EXPECT_EQ(count_of(lines.lines(), "discord: connected to Discord"), 1u);
}

TEST(DiscordWriter, ChangesWithinTheSpacingSendOnlyTheNewestWhenItEnds) {
    test::TempDir folder;
    // Sockets 0 to 2 do not exist here, so the search has to go past them to reach number 3.
    FakeDiscord discord(folder.path() / "discord-ipc-3", {});
    // A whole second, long enough for both later activities to be handed over before the next send
    // is due.
    WriterRig rig(folder.path(), 1000ms);
    rig.start();
    rig.hand(named("one"));
    // Waiting for the first request makes sure the spacing has begun before the next two are
    // handed over.
    ASSERT_EQ(discord.wait_for_frames(2).size(), 2u);
    rig.hand(named("two"));
    rig.hand(named("three"));
    const auto frames = discord.wait_for_frames(3);
    ASSERT_EQ(frames.size(), 3u);
    // The nonce is 2 and not 3, because the activity called two was replaced before it was sent
    // and used up no number.
    EXPECT_EQ(frames[2].payload, request_for(named("three"), 2));
    EXPECT_GE(frames[2].at - frames[1].at, 1000ms);
}

TEST(DiscordWriter, ALostDiscordIsFoundAgainAndTheActivityResent) {
    test::TempDir folder;
    PeerWays ways;
    // The peer hangs up once it has read a request, so the writer has to notice the loss and
    // search again.
    ways.close_on_first_request = true;
    FakeDiscord discord(folder.path() / "discord-ipc-0", ways);
    test::ProgramLines lines;
    WriterRig rig(folder.path());
    rig.start();
    const Activity race = named("Rallying");
    rig.hand(race);
    const auto frames = discord.wait_for_frames(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].payload, request_for(race, 1));
    // Connections count from 0, so 1 is the second, and it opens with a handshake of its own.
    EXPECT_EQ(frames[2].connection, 1);
    EXPECT_EQ(frames[2].opcode, handshake_opcode);
    // The activity is sent again though nothing new was handed over. The nonce goes on to 2 and
    // does not start afresh with the connection.
    EXPECT_EQ(frames[3].payload, request_for(race, 2));
    const auto seen = lines.lines();
    EXPECT_EQ(count_of(seen, "discord: lost Discord"), 1u);
    EXPECT_EQ(count_of(seen, "discord: connected to Discord"), 2u);
}

TEST(DiscordWriter, AnOverlongAnswerFailsThatPathAndTheSearchGoesOn) {
    test::TempDir folder;
    PeerWays overlong;
    // One more than the room for an answer, the smallest length that is too long.
    overlong.answer_length = answer_room + 1;
    FakeDiscord first(folder.path() / "discord-ipc-0", overlong);
    FakeDiscord second(folder.path() / "discord-ipc-1", {});
    WriterRig rig(folder.path());
    rig.start();
    rig.hand(named("x"));
    const auto frames = second.wait_for_frames(2);
    ASSERT_EQ(frames.size(), 2u);
    // Nonce 1: the failed handshake on the first socket used up no number.
    EXPECT_EQ(frames[1].payload, request_for(named("x"), 1));
    const auto refused = first.wait_for_frames(1);
    // The handshake shows that the first socket was tried and not skipped, and no request followed
    // the bad answer.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].opcode, handshake_opcode);
}

TEST(DiscordWriter, ASocketOfAnotherUserIsPassedOver) {
    test::TempDir folder;
    FakeDiscord stranger(folder.path() / "discord-ipc-0", {});
    test::ProgramLines lines;
    WriterRig rig(folder.path());
    // Expecting another user makes the test's own socket look like a stranger's, with no second
    // account needed. It has to be set before start.
    rig.settings().user = ::getuid() + 1;
    rig.start();
    rig.hand(named("one"));
    const std::string missing = "discord: Discord is not there; looking again now and then";
    // Waits until the first search has failed, so the later connection count takes in a second
    // search.
    EXPECT_TRUE(wait_for_line(lines, missing));
    // Another search after the pause finds it again, and says nothing more.
    rig.hand(named("two"));
    // The count rises although the socket is refused, because the writer connects first and checks
    // the owner afterwards.
    EXPECT_GE(stranger.wait_for_connections(2), 2);
    // Not even the handshake, which carries the application id, is sent to a socket of another
    // user.
    EXPECT_TRUE(stranger.wait_for_frames(0).empty());
    EXPECT_EQ(count_of(lines.lines(), missing), 1u);
}

}  // namespace
}  // namespace zelk::discord
