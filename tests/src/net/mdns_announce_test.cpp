// The host's mDNS announcement and the search's browse against an Avahi daemon of the test's
// own, on a D-Bus daemon of its own, inside a network namespace; and a host without any daemon.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "net/bonjour/heard.hpp"
#include "tcp_host_rig.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/program_lines.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::net::tcp_rig {
namespace {

// A program started by the test and ended by it (by its pid) when the object goes.
class Started {
  public:
    Started(std::vector<std::string> arguments, const std::filesystem::path& output) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* log = std::fopen(output.c_str(), "w");
            if (log) {
                ::dup2(::fileno(log), 1);
                ::dup2(::fileno(log), 2);
            }
            std::vector<char*> pointers;
            for (auto& argument : arguments) pointers.push_back(argument.data());
            pointers.push_back(nullptr);
            ::execvp(pointers[0], pointers.data());
            ::_exit(127);
        }
    }
    ~Started() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

  private:
    pid_t pid_ = -1;
};

bool logged(const test::ProgramLines& lines, const std::string& line) {
    const auto all = lines.lines();
    return std::find(all.begin(), all.end(), line) != all.end();
}

std::string output_of(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        ::pclose(pipe);
    }
    return text;
}

// A D-Bus daemon and an Avahi daemon of the test's own, reached through DBUS_SYSTEM_BUS_ADDRESS.
class OwnAvahi {
  public:
    OwnAvahi() {
        const std::string bus = (folder_.path() / "bus").string();
        folder_.write("bus.conf",
                      "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                      "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig><type>system</type><listen>unix:path=" + bus + "</listen><auth>EXTERNAL</auth>"
                      "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                      "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n");
        folder_.write("avahi.conf",
                      "[server]\nuse-ipv4=yes\nuse-ipv6=no\nenable-dbus=yes\n[wide-area]\nenable-wide-area=no\n"
                      "[publish]\npublish-hinfo=no\npublish-workstation=no\n");
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
        // The daemon's pid file goes to a folder of this mount namespace alone.
        if (test::shell("mkdir -p /run/avahi-daemon 2>/dev/null") != 0) {
            // Inside a user namespace of its own, where the system's /run cannot be written and
            // the daemon's user is not mapped: this namespace gets a /run of its own, and its
            // user list names the daemon's user as the one user there is, so the daemon finds
            // its folder owned as it expects.
            folder_.write("passwd", "root:x:0:0::/root:/bin/sh\navahi:x:0:0::/run/avahi-daemon:/bin/false\n");
            folder_.write("group", "root:x:0:\navahi:x:0:\n");
            EXPECT_EQ(test::shell("mount -t tmpfs none /run && mkdir /run/avahi-daemon && mount --bind " +
                                  (folder_.path() / "passwd").string() + " /etc/passwd && mount --bind " +
                                  (folder_.path() / "group").string() + " /etc/group"),
                      0);
        }
        EXPECT_EQ(test::shell("mount -t tmpfs none /run/avahi-daemon"), 0);
        bus_daemon_.emplace(std::vector<std::string>{"dbus-daemon", "--config-file=" + (folder_.path() / "bus.conf").string(),
                                                     "--nofork", "--nopidfile"},
                            folder_.path() / "dbus.log");
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(bus); }));
        avahi_.emplace(std::vector<std::string>{"avahi-daemon", "-f", (folder_.path() / "avahi.conf").string(),
                                                "--no-drop-root", "--no-chroot", "--no-rlimits"},
                       folder_.path() / "avahi.log");
        up = eventually([] { return test::shell("avahi-browse -a -t -p > /dev/null 2>&1") == 0; });
    }

    const std::filesystem::path& folder() const { return folder_.path(); }
    bool up = false;

  private:
    test::TempDir folder_;
    // Ended in the reverse order: the Avahi daemon before its bus.
    std::optional<Started> bus_daemon_;
    std::optional<Started> avahi_;

  public:
    ~OwnAvahi() {
        avahi_.reset();
        bus_daemon_.reset();
    }
};

TEST(MdnsAnnouncement, AHostIsAnnouncedAndWithdrawnAndAnotherHeard) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.AHostIsAnnouncedAndWithdrawnAndAnotherHeard");
}

TEST(InNamespace, AHostIsAnnouncedAndWithdrawnAndAnotherHeard) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    OwnAvahi avahi;
    ASSERT_TRUE(avahi.up) << "the test's own Avahi daemon did not start";
    const test::ProgramLines lines;
    std::weak_ptr<dp_session::DpSession> hosted;
    {
        TcpHost host(description_of(1));
        hosted = host.session();
        const std::string port = std::to_string(host.port());
        // The answering thread writes it as it starts.
        EXPECT_TRUE(eventually([&] { return logged(lines, "net: Bonjour: the session announced at port " + port); }));
        const std::regex announced("=;lo;IPv4;Oskevar\\\\032[0-9a-f]{8};_zelk\\._udp;local;[^;]*;127\\.0\\.0\\.1;" +
                                   port + ";");
        std::string browsed;
        EXPECT_TRUE(eventually([&] {
            browsed = output_of("avahi-browse -rpt _zelk._udp 2>/dev/null");
            return std::regex_search(browsed, announced);
        })) << browsed;
    }
    // The answering thread withdrew the service as it ended with the session.
    ASSERT_TRUE(eventually([&] { return hosted.expired(); }));
    // The daemon's cache drops it as the goodbye it sent comes back.
    EXPECT_TRUE(eventually(
        [] { return output_of("avahi-browse -pt _zelk._udp 2>/dev/null").find("Oskevar") == std::string::npos; }));

    Started other({"avahi-publish-service", "Oskevar 00000001", "_zelk._udp", "47624"}, avahi.folder() / "publish.log");
    // The next LAN searches (on another port) send their request to the instance heard.
    const UniqueFd heard_host = [] {
        auto bound = bind_udp("127.0.0.1", 47624);
        EXPECT_TRUE(bound);
        return std::move(bound.value());
    }();
    const std::string line = "net: Bonjour: Oskevar 00000001._zelk._udp.local. heard at [127.0.0.1:47624]";
    EXPECT_TRUE(eventually([&] {
        (void)discovery::search("", 47700, application);
        const auto request = receive(heard_host, 50ms);
        return request && discovery::is_request_for(request->bytes, application);
    }));
    const auto all = lines.lines();
    EXPECT_EQ(std::count(all.begin(), all.end(), line), 1) << ::testing::PrintToString(all);
}

TEST(MdnsAnnouncement, WithoutADaemonTheHostStillAnswers) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.WithoutADaemonTheHostStillAnswers");
}

TEST(InNamespace, WithoutADaemonTheHostStillAnswers) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    const test::ProgramLines lines;
    TcpHost host(description_of(1));
    ASSERT_TRUE(eventually([&] { return lines.lines().size() >= 2; }));
    const auto logged = lines.lines();
    EXPECT_TRUE(logged[0].starts_with("net: Bonjour: not started: ")) << logged[0];
    EXPECT_GT(logged[0].size(), std::string_view("net: Bonjour: not started: ").size());
    EXPECT_EQ(logged[1], "net: Bonjour: the session is not announced: Bonjour did not start");

    const UniqueFd asking = test_socket();
    send_to(asking, discovery::request_datagram(application), SocketAddress::ipv4(0x7F000001u, host.port()));
    const auto answer = receive(asking);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(discovery::read_reply(answer->bytes));
}

// An announcer that refuses every service, as one would a name that breaks its rules.
class RefusingAnnouncer final : public mdns::Announcer {
  public:
    Status register_service(const mdns::ServiceDescription&) override {
        return Error::bad_input("the name is taken by another host");
    }
    void unregister(std::string_view) override {}
    Result<std::unique_ptr<mdns::BrowseEvents>> browse(std::string_view) override {
        return Error::bad_input("no browsing here");
    }
};

TEST(MdnsAnnouncement, ARefusedServiceIsLoggedAndTheHostStillAnswers) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.ARefusedServiceIsLoggedAndTheHostStillAnswers");
}

TEST(InNamespace, ARefusedServiceIsLoggedAndTheHostStillAnswers) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    bonjour::testing::set_announcer_maker(
        [] { return Result<std::unique_ptr<mdns::Announcer>>(std::make_unique<RefusingAnnouncer>()); });
    const test::ProgramLines lines;
    TcpHost host(description_of(1));
    ASSERT_TRUE(eventually([&] {
        return logged(lines, "net: Bonjour: the session is not announced: the name is taken by another host");
    }));
    const UniqueFd asking = test_socket();
    send_to(asking, discovery::request_datagram(application), SocketAddress::ipv4(0x7F000001u, host.port()));
    ASSERT_TRUE(receive(asking));
    // A browse that cannot start leaves the search without heard hosts, and says nothing.
    (void)discovery::search("", host.port(), application);
    EXPECT_TRUE(bonjour::heard_addresses().empty());
    EXPECT_EQ(lines.lines().size(), 1u);
}

}  // namespace
}  // namespace zelk::net::tcp_rig
