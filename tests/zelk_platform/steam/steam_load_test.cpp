#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <future>

#include <filesystem>

#include "steam_fixture.hpp"
#include "zelk/test/fresh_program.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

using LoadTest = SteamTest;

// Keeps order and duplicates, so a second start would show up as a second line.
std::vector<std::string> with_prefix(const std::vector<std::string>& lines, std::string_view prefix) {
    std::vector<std::string> kept;
    for (const auto& line : lines) {
        if (line.starts_with(prefix)) kept.push_back(line);
    }
    return kept;
}

TEST_F(LoadTest, AMissingLibraryIsSaidOnce) {
    TempDir dir;
    setenv("ZELK_STEAM_LIBRARY", (dir.path() / "nothing-here.so").c_str(), 1);
    EXPECT_EQ(steam::load(), nullptr);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"net: steam: not available: libsteam_api.so was not found"});
}

TEST_F(LoadTest, SwitchedOffTheLibraryIsNotTouched) {
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    for (const char* value : {"1", "0", ""}) {
        SCOPED_TRACE(value);
        log.clear();
        // Without this reset the journal of the "0" round would still be there for the "" round
        // and satisfy its check.
        lib.zelk_standin_reset();
        setenv("ZELK_STEAM_OFF", value, 1);
        steam::SteamApi* loaded = steam::load();
        // The environment belongs to the whole process, so the switch is removed before anything
        // else loads.
        unsetenv("ZELK_STEAM_OFF");
        if (std::string_view(value) == "1") {
            EXPECT_EQ(loaded, nullptr);
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty journal.
            EXPECT_TRUE(lib.journal().empty()) << lib.journal().front();
            EXPECT_EQ(log.lines(), std::vector<std::string>{"net: steam: not available: ZELK_STEAM_OFF is set"});
        } else {
            // Any other value leaves Steam on.
            EXPECT_NE(loaded, nullptr);
            EXPECT_FALSE(lib.journal().empty());
        }
    }
}

struct Lacking {
    const char* library;
    const char* line;
};

TEST_F(LoadTest, TheFirstMissingFunctionStopsTheLoading) {
    const Lacking cases[] = {
        {ZELK_STEAM_API_NO_INIT_FLAT, "net: steam: not available: the library has no SteamAPI_InitFlat"},
        {ZELK_STEAM_API_NO_SET_STEAM_ID,
         "net: steam: not available: the library has no SteamAPI_SteamNetworkingIdentity_SetSteamID64"},
    };
    for (const Lacking& one : cases) {
        SCOPED_TRACE(one.library);
        log.clear();
        const SteamLibrary& lib = use(one.library);
        EXPECT_EQ(steam::load(), nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{one.line});
        // The second library gets past SteamAPI_InitFlat and fails on a later name, so an empty
        // journal there shows that the functions are looked up before the client is started.
        EXPECT_TRUE(lib.journal().empty()) << "the client was started";
    }
}

// The message is a std::string so that it can carry a NUL. Results 1, 2, 3 and -7 all count as a
// refusal.
struct ClientRefusal {
    std::int32_t result;
    std::string message;
    std::string line;
};

TEST_F(LoadTest, AClientThatDoesNotStartGivesItsResultAndMessage) {
    const std::string prefix = "net: steam: not available: the client did not start ";
    // Replacement goes by ill-formed piece: in "\xE0\x80!" the byte 80 cannot follow E0, so each
    // of the two gets its own U+FFFD and the "!" survives. ED A0 80 would encode a surrogate, and
    // gives three.
    const ClientRefusal cases[] = {
        {2, "msg", prefix + "(result 2): msg"},
        {-7, "", prefix + "(result -7): "},
        {1, "caf\xC3\xA9 closed", prefix + "(result 1): caf\xC3\xA9 closed"},
        // Ill-formed UTF-8 is replaced.
        {2, "bad \xFF here", prefix + "(result 2): bad \xEF\xBF\xBD here"},
        {2, "\xE0\x80!", prefix + "(result 2): \xEF\xBF\xBD\xEF\xBF\xBD!"},
        {2, "\xED\xA0\x80", prefix + "(result 2): \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        // The message ends at its first NUL.
        {3, std::string("first\0second", 12), prefix + "(result 3): first"},
    };
    for (const ClientRefusal& one : cases) {
        SCOPED_TRACE(one.line);
        log.clear();
        const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
        // The length is passed along, so all 12 bytes of "first\0second" are handed over, not just
        // the five before the NUL.
        lib.zelk_standin_set_init(one.result, one.message.data(),
                                  static_cast<std::int32_t>(one.message.size()));
        EXPECT_EQ(steam::load(), nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{one.line});
    }
}

TEST_F(LoadTest, TheTestApplicationIsSetBeforeTheClientStarts) {
    // Both are removed first, so that the 480 seen below can only come from load().
    unsetenv("SteamAppId");
    unsetenv("SteamGameId");
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    // A refused start is enough here: load() stops after InitFlat, which leaves one journal line,
    // and both variables stay set.
    lib.zelk_standin_set_init(2, "no", 2);
    EXPECT_EQ(steam::load(), nullptr);
    EXPECT_EQ(lib.journal(), std::vector<std::string>{"InitFlat SteamAppId=480 SteamGameId=480"});
    EXPECT_STREQ(std::getenv("SteamAppId"), "480");
    EXPECT_STREQ(std::getenv("SteamGameId"), "480");
}

TEST_F(LoadTest, NoInterfacesMeansNoSteam) {
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    lib.zelk_standin_set_no_interfaces(true);
    EXPECT_EQ(steam::load(), nullptr);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"net: steam: not available: the library gave no interfaces"});
}

TEST_F(LoadTest, AStartedClientGetsManualDispatchAndRelayAccess) {
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    steam::SteamApi* api = steam::load();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"net: steam: started"});
    // These are the three lines, in this order, that calls() in the connection tests skips;
    // another start-up call would shift that count.
    EXPECT_EQ(lib.journal(), (std::vector<std::string>{"InitFlat SteamAppId=480 SteamGameId=480",
                                                       "ManualDispatch_Init", "InitRelayNetworkAccess"}));
    EXPECT_NE(api->matchmaking, nullptr);
    EXPECT_NE(api->friends, nullptr);
    EXPECT_NE(api->sockets, nullptr);
    EXPECT_NE(api->utils, nullptr);
    EXPECT_EQ(api->listeners.count(), 0u);
    EXPECT_TRUE(api->pending_calls.empty());
    // This test program's own arguments hold no "+connect_lobby".
    EXPECT_EQ(api->pending_lobby.get(), std::nullopt);
}

// The first use is the process's once.
TEST_F(LoadTest, ConcurrentFirstUsesLoadOnce) {
    zelk::test::in_fresh_program([&] {
        use(ZELK_STEAM_API_FULL);
        // std::launch::async forces real threads; a deferred call would run only at get(), and the
        // two first uses could not overlap.
        auto first = std::async(std::launch::async, [] { return steam::api(); });
        auto second = std::async(std::launch::async, [] { return steam::api(); });
        steam::SteamApi* one = first.get();
        EXPECT_NE(one, nullptr);
        EXPECT_EQ(second.get(), one);
        EXPECT_EQ(steam::api(), one);
        EXPECT_EQ(with_prefix(log.lines(), "net: steam: "), std::vector<std::string>{"net: steam: started"});
    });
}

// Run in a child of this test program started with "+connect_lobby" among its arguments: the
// loading takes the lobby from the process's own command line.
TEST_F(LoadTest, TheLaunchLobbyComesFromTheCommandLine) {
    // The variable tells the child from the parent. Without this branch the child would spawn a
    // child of its own, and so on.
    if (std::getenv("ZELK_STEAM_LAUNCH_CHILD")) {
        use(ZELK_STEAM_API_FULL);
        steam::SteamApi* api = steam::load();
        ASSERT_NE(api, nullptr);
        EXPECT_EQ(api->pending_lobby.get(), 10987654321098765ull);
        return;
    }
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LoadTest.TheLaunchLobbyComesFromTheCommandLine";
    std::string connect = "+connect_lobby", lobby = "10987654321098765";
    // posix_spawn takes pointers to mutable chars, hence the named strings, which must live until
    // the call; the null ends the list. The filter limits the child to this one test.
    char* argv[] = {program.data(), filter.data(), connect.data(), lobby.data(), nullptr};
    setenv("ZELK_STEAM_LAUNCH_CHILD", "1", 1);
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
    // The child received its copy of the environment at the spawn, so this affects only the
    // parent.
    unsetenv("ZELK_STEAM_LAUNCH_CHILD");
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED comes first because a child ended by a signal has no exit status to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed";
}

}  // namespace
}  // namespace zelk::test
