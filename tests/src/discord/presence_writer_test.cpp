// The Discord writer against a Unix-socket peer of the test's own in a fresh folder: the frames
// byte for byte, the send spacing, a lost and found Discord, a bad answer and a stranger's socket.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "discord/ipc_socket.hpp"
#include "discord/payloads.hpp"
#include "discord/writer.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::discord {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct PeerFrame {
    std::uint32_t opcode = 0;
    std::string payload;
    int connection = 0;
    Clock::time_point at;
};

struct PeerWays {
    std::uint32_t answer_length = 2;       // the length the answer's head gives
    bool close_on_first_request = false;   // the first connection ends at its first request, unanswered
};

bool read_exactly(int socket, void* into, std::size_t length) {
    auto* bytes = static_cast<std::uint8_t*>(into);
    while (length > 0) {
        const ssize_t got = ::recv(socket, bytes, length, 0);
        if (got <= 0) return false;
        bytes += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

// Plays the Discord client on one socket path, one connection at a time.
class FakeDiscord {
  public:
    FakeDiscord(const std::filesystem::path& path, PeerWays ways) : ways_(ways) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeDiscord() {
        ::shutdown(listener_, SHUT_RDWR);
        const int open = client_.exchange(-1);
        if (open >= 0) ::shutdown(open, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    FakeDiscord(const FakeDiscord&) = delete;
    FakeDiscord& operator=(const FakeDiscord&) = delete;

    // Waits (10 s at most) until the frames or connections have come; gives what came.
    std::vector<PeerFrame> wait_for_frames(std::size_t count) {
        std::unique_lock guard(lock_);
        came_.wait_for(guard, 10s, [&] { return frames_.size() >= count; });
        return frames_;
    }
    int wait_for_connections(int count) {
        std::unique_lock guard(lock_);
        came_.wait_for(guard, 10s, [&] { return connections_ >= count; });
        return connections_;
    }

  private:
    void serve() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            int number = 0;
            {
                std::lock_guard guard(lock_);
                number = connections_++;
            }
            came_.notify_all();
            client_.store(client);
            talk(client, number);
            if (client_.exchange(-1) >= 0) ::close(client);
        }
    }

    void talk(int client, int number) {
        for (;;) {
            std::uint32_t head[2];
            if (!read_exactly(client, head, sizeof head)) return;
            PeerFrame frame{head[0], std::string(head[1], '\0'), number, {}};
            if (!read_exactly(client, frame.payload.data(), frame.payload.size())) return;
            frame.at = Clock::now();
            {
                std::lock_guard guard(lock_);
                frames_.push_back(frame);
            }
            came_.notify_all();
            if (ways_.close_on_first_request && number == 0 && frame.opcode == request_opcode) return;
            const std::uint32_t answer[2] = {request_opcode, ways_.answer_length};
            std::string bytes(reinterpret_cast<const char*>(answer), sizeof answer);
            bytes += std::string(std::min<std::uint32_t>(ways_.answer_length, 1u << 17), 'a');
            ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
    }

    PeerWays ways_;
    int listener_ = -1;
    std::atomic<int> client_{-1};
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable came_;
    std::vector<PeerFrame> frames_;
    int connections_ = 0;
};

// A writer over its own mailbox, with short waits, searching only the test's folder.
class WriterRig {
  public:
    explicit WriterRig(const std::filesystem::path& folder, std::chrono::milliseconds spacing = 50ms) {
        settings_.application_id = "4242";
        settings_.directories = {folder};
        settings_.reconnect_pause = 50ms;
        settings_.send_spacing = spacing;
        settings_.user = ::getuid();
    }
    ~WriterRig() {
        mailbox_.stop();
        if (thread_.joinable()) thread_.join();
    }
    WriterSettings& settings() { return settings_; }
    void start() {
        thread_ = std::thread([this] { run_writer(settings_, mailbox_); });
    }
    void hand(std::optional<Activity> activity) { mailbox_.hand(std::move(activity)); }

  private:
    WriterSettings settings_;
    PresenceMailbox mailbox_;
    std::thread thread_;
};

Activity named(std::string details) {
    Activity activity;
    activity.details = std::move(details);
    activity.large_key = "logo";
    activity.large_text = "Oskevar";
    return activity;
}

std::string request_for(const std::optional<Activity>& activity, std::uint64_t nonce) {
    return activity_payload(static_cast<std::uint64_t>(::getpid()), activity, nonce);
}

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

    EXPECT_EQ(handshake_payload("12\"3"), R"({"v":1,"client_id":"12\"3"})");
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
    const Case cases[] = {
        {nullptr, nullptr, {"/tmp"}},
        {"/run/user/5", nullptr,
         {"/run/user/5", "/run/user/5/app/com.discordapp.Discord", "/run/user/5/snap.discord", "/tmp"}},
        {nullptr, "/tmp", {"/tmp"}},
        {"/tmp", "/var/tmp", {"/tmp", "/tmp/app/com.discordapp.Discord", "/tmp/snap.discord", "/var/tmp"}},
    };
    for (const Case& c : cases) EXPECT_EQ(socket_directories(c.runtime, c.temp), c.expected) << c.runtime;

    std::vector<std::string> expected;
    for (int n = 0; n <= 9; ++n) expected.push_back("/tmp/discord-ipc-" + std::to_string(n));
    EXPECT_EQ(socket_paths({"/tmp"}), expected);

    // Folder + "/discord-ipc-N": a folder of 94 bytes makes a 108-byte path, left out.
    const std::string long_folder = "/" + std::string(93, 'd');
    const std::string shorter = "/" + std::string(92, 'd');
    const auto paths = socket_paths({long_folder, shorter});
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(paths.front(), shorter + "/discord-ipc-0");
    EXPECT_EQ(paths.front().size(), 107u);
}

TEST(DiscordSettings, TheProcessSettings) {
    test::ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    env.set("TMPDIR", std::nullopt);
    const WriterSettings made = writer_settings(std::nullopt);
    EXPECT_EQ(made.directories, std::vector<std::filesystem::path>{"/tmp"});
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
    for (const Case& c : {Case{" 123\t", "123"}, Case{"  ", built_in_application_id}, Case{"", built_in_application_id},
                          Case{"9", "9"}})
        EXPECT_EQ(application_id(c.option), c.id) << c.option.value_or("none");
}

TEST(DiscordWriter, HandshakeThenOneRequestPerChange) {
    test::TempDir folder;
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
    FakeDiscord discord(folder.path() / "discord-ipc-3", {});
    WriterRig rig(folder.path(), 1000ms);
    rig.start();
    rig.hand(named("one"));
    ASSERT_EQ(discord.wait_for_frames(2).size(), 2u);
    rig.hand(named("two"));
    rig.hand(named("three"));
    const auto frames = discord.wait_for_frames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].payload, request_for(named("three"), 2));
    EXPECT_GE(frames[2].at - frames[1].at, 1000ms);
}

TEST(DiscordWriter, ALostDiscordIsFoundAgainAndTheActivityResent) {
    test::TempDir folder;
    PeerWays ways;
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
    EXPECT_EQ(frames[2].connection, 1);
    EXPECT_EQ(frames[2].opcode, handshake_opcode);
    EXPECT_EQ(frames[3].payload, request_for(race, 2));
    const auto seen = lines.lines();
    EXPECT_EQ(count_of(seen, "discord: lost Discord"), 1u);
    EXPECT_EQ(count_of(seen, "discord: connected to Discord"), 2u);
}

TEST(DiscordWriter, AnOverlongAnswerFailsThatPathAndTheSearchGoesOn) {
    test::TempDir folder;
    PeerWays overlong;
    overlong.answer_length = answer_room + 1;
    FakeDiscord first(folder.path() / "discord-ipc-0", overlong);
    FakeDiscord second(folder.path() / "discord-ipc-1", {});
    WriterRig rig(folder.path());
    rig.start();
    rig.hand(named("x"));
    const auto frames = second.wait_for_frames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].payload, request_for(named("x"), 1));
    const auto refused = first.wait_for_frames(1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].opcode, handshake_opcode);
}

TEST(DiscordWriter, ASocketOfAnotherUserIsPassedOver) {
    test::TempDir folder;
    FakeDiscord stranger(folder.path() / "discord-ipc-0", {});
    test::ProgramLines lines;
    WriterRig rig(folder.path());
    rig.settings().user = ::getuid() + 1;
    rig.start();
    rig.hand(named("one"));
    const std::string missing = "discord: Discord is not there; looking again now and then";
    EXPECT_TRUE(wait_for_line(lines, missing));
    // Another search after the pause finds it again, and says nothing more.
    rig.hand(named("two"));
    EXPECT_GE(stranger.wait_for_connections(2), 2);
    EXPECT_TRUE(stranger.wait_for_frames(0).empty());
    EXPECT_EQ(count_of(lines.lines(), missing), 1u);
}

}  // namespace
}  // namespace zelk::discord
