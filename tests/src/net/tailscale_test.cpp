// The Tailscale peers: the textual reading of the status answer, and the refresh that runs a
// stand-in `tailscale` program put first on the search path.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "net/tailscale_peers.hpp"
#include "zelk/core/net/tailscale.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::net::tailscale {
namespace {

using Peers = std::vector<PeerAddress>;

TEST(TailscaleAnswer, TheIpv4AddressesAfterThePeerKeyAreTakenOnceInOrder) {
    struct Case {
        const char* what;
        std::string answer;
        Peers peers;
    };
    const Case cases[] = {
        {"one list with an IPv6 address",
         R"({"Self":{"TailscaleIPs":["100.64.0.1"]},"Peer":{"k":{"TailscaleIPs":["100.64.0.2","fd7a:115c:a1e0::2"]}}})",
         {{100, 64, 0, 2}}},
        {"two peers of one address",
         R"({"Peer":{"a":{"TailscaleIPs":["100.64.0.3"]},"b":{"TailscaleIPs":["100.64.0.4", "100.64.0.3"]}}})",
         {{100, 64, 0, 3}, {100, 64, 0, 4}}},
        {"no Peer key", R"({"Self":{"TailscaleIPs":["100.64.0.5"]}})", {}},
        {"a quoted piece with spaces", "\"Peer\" \"TailscaleIPs\": [ \"100.64.0.7\" , bad, 100.64.0.256, 1.2.3]",
         {{100, 64, 0, 7}}},
        {"a list without its end", R"("Peer" "TailscaleIPs": ["100.64.0.8")", {}},
        {"not JSON at all", "Peer TailscaleIPs [100.64.0.9]", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(peer_addresses(c.answer), c.peers) << c.what;
}

// A stand-in `tailscale` program in a folder put first on the search path while it lives.
class FakeTailscale {
  public:
    // The old path stays behind the folder, so the script still finds commands such as head and
    // sleep. This changes the environment of the whole process.
    explicit FakeTailscale(const std::string& script) : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const auto program = folder_.write("tailscale", "#!/bin/sh\n" + script);
        // The file needs its execute bit to be run as a program.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        ::setenv("PATH", (folder_.path().string() + ":" + old_path_).c_str(), 1);
    }
    // Runs before the folder member is removed, so the search path never names a folder that is
    // gone.
    ~FakeTailscale() { ::setenv("PATH", old_path_.c_str(), 1); }
    const std::filesystem::path& folder() const { return folder_.path(); }

  private:
    test::TempDir folder_;
    std::string old_path_;
};

// The script answers nothing and exits with 3 unless it is called with "status --json", so a
// filled list also proves the arguments.
TEST(TailscaleRefresh, TheProgramsAnswerBecomesTheList) {
    const FakeTailscale program(
        "[ \"$1 $2\" = \"status --json\" ] || exit 3\n"
        "echo '{\"Peer\":{\"a\":{\"TailscaleIPs\":[\"192.0.2.4\",\"fd7a::4\"]},\"b\":{\"TailscaleIPs\":[\"192.0.2.4\"]}}}'\n");
    read_tailscale_peers();
    EXPECT_EQ(peer_list(), (Peers{{192, 0, 2, 4}}));
}

TEST(TailscaleRefresh, ASilentProgramIsKilledAndTheListEmptied) {
    {
        // Fills the list first; without that, an empty list at the end would not show that the
        // refresh cleared it.
        const FakeTailscale answering("echo '\"Peer\" \"TailscaleIPs\":[\"192.0.2.5\"]'\n");
        read_tailscale_peers();
        ASSERT_EQ(peer_list(), (Peers{{192, 0, 2, 5}}));
    }
    // The shell writes its own pid, and exec turns that same process into sleep, so the pid in the
    // file is the one that has to be killed.
    const FakeTailscale silent("echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
    read_tailscale_peers(std::chrono::milliseconds(300));
    EXPECT_TRUE(peer_list().empty());
    std::ifstream pid_file(silent.folder() / "pid");
    pid_t pid = 0;
    // A pid left at 0 would make the call below ask about the test's own process group, so the
    // test stops here if none was written.
    ASSERT_TRUE(pid_file >> pid);
    // Killed and reaped: the pid names no process of ours any more.
    EXPECT_EQ(::kill(pid, 0), -1);
    // Signal 0 only looks the pid up. A killed process that nobody had waited for would still be
    // found.
    EXPECT_EQ(errno, ESRCH);
}

TEST(TailscaleRefresh, AnAnswerIsReadToItsFirstMebibyteOnly) {
    // Two mebibytes of spaces, then a peer: the peer lies past what is read.
    const FakeTailscale program(
        "echo '{\"Peer\":{'\nhead -c 2097152 /dev/zero | tr '\\0' ' '\n"
        "echo '\"TailscaleIPs\":[\"192.0.2.8\"]}}'\n");
    read_tailscale_peers();
    EXPECT_TRUE(peer_list().empty());
}

TEST(TailscaleRefresh, NoProgramOnThePathGivesNoPeers) {
    {
        const FakeTailscale answering("echo '\"Peer\" \"TailscaleIPs\":[\"192.0.2.6\"]'\n");
        read_tailscale_peers();
        ASSERT_EQ(peer_list(), (Peers{{192, 0, 2, 6}}));
    }
    const test::TempDir empty;
    // Copied into a string, because the pointer from getenv may not survive the setenv that
    // follows.
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", empty.path().c_str(), 1);
    // The path now holds just the empty folder, so a tailscale installed on the machine cannot be
    // found either.
    read_tailscale_peers();
    ::setenv("PATH", old_path.c_str(), 1);
    EXPECT_TRUE(peer_list().empty());
}

}  // namespace
}  // namespace zelk::net::tailscale
