// The films outside the menus over a port of the test's own: the intro films, the attract
// sequence of idle film and credits race until a key or the window's close, the options item's
// intro films, and the screen without rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/films/play_films.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu {
namespace {

// Notes every call; `keys` are the last keys taken in turn (0 once they run out).
struct FilmsRig {
    std::vector<std::string> taken;
    std::vector<std::uint8_t> keys;
    bool nofmv = false, zero_height = false, idle_there = true, idle_stopped = false;
    int races = 0;
    // The window is closed during the credits race of that number (0: never).
    int closed_in_race = 0;
    bool closed = false;

    FilmsPort port() {
        FilmsPort p;
        p.films = {"intro1", "intro2", "idle"};
        p.stop_tune_and_wait = [this] { taken.push_back("stop tune"); };
        p.zero_height = [this] { return zero_height; };
        p.take_last_key = [this]() -> std::uint8_t {
            if (keys.empty()) return 0;
            const std::uint8_t key = keys.front();
            keys.erase(keys.begin());
            return key;
        };
        p.nofmv = [this] { return nofmv; };
        p.film_there = [this](std::string_view path) { return path != "idle" || idle_there; };
        p.play_film = [this](std::string_view path) {
            taken.push_back("film " + std::string(path));
            return !(path == "idle" && idle_stopped);
        };
        p.prepare_demonstration = [this] { return taken.push_back("demonstration"), ok(); };
        p.release_front_end_scene = [this] { return taken.push_back("release scene"), ok(); };
        p.credits_race = [this] {
            ++races;
            taken.push_back("credits race");
            if (races == closed_in_race) closed = true;
            // A sequence that goes on past its end is cut off rather than left to spin.
            if (races > 10) return Status(Error::bad_input("raced on"));
            return ok();
        };
        p.quit = [this] { return closed; };
        p.restore_front_end = [this] { return taken.push_back("restore"), ok(); };
        p.quiet_audio = [] {};
        return p;
    }
};

TEST(PlayFilms, WithoutFilmsTheCreditsRaceRunsUntilAKey) {
    FilmsRig rig;
    rig.nofmv = true;
    rig.keys = {7, 0, 0, 0x1C};  // the first key is dropped before any film
    ASSERT_TRUE(run_films(rig.port(), 0));
    EXPECT_EQ(rig.races, 3);
    EXPECT_EQ(std::count(rig.taken.begin(), rig.taken.end(), std::string("film intro1")), 0);
    EXPECT_EQ(std::count(rig.taken.begin(), rig.taken.end(), std::string("film idle")), 0);
}

TEST(PlayFilms, TheIdleFilmStoppedOrMissing) {
    FilmsRig stopped;
    stopped.idle_stopped = true;
    ASSERT_TRUE(run_films(stopped.port(), 0));
    EXPECT_EQ(stopped.taken, (std::vector<std::string>{"stop tune", "film intro1", "film intro2", "demonstration",
                                                       "film idle"}));
    EXPECT_EQ(stopped.races, 0);

    FilmsRig missing;
    missing.idle_there = false;
    missing.keys = {0, 0x1C};
    ASSERT_TRUE(run_films(missing.port(), 1));
    EXPECT_EQ(missing.taken, (std::vector<std::string>{"stop tune", "demonstration", "release scene", "credits race",
                                                       "stop tune", "restore"}));
}

// The options menu's item plays the two intro films before the demonstration; the main menu
// standing idle plays none.
TEST(PlayFilms, TheItemsRunPlaysTheIntroFilmsFirst) {
    FilmsRig asked;
    asked.idle_there = false;
    asked.keys = {0, 0x1C};
    FilmsPort port = asked.port();
    port.intro_films_on_request = true;
    ASSERT_TRUE(run_films(port, 1));
    EXPECT_EQ(asked.taken, (std::vector<std::string>{"stop tune", "film intro1", "film intro2", "demonstration",
                                                     "release scene", "credits race", "stop tune", "restore"}));

    FilmsRig idle;
    idle.idle_there = false;
    idle.keys = {0, 0x1C};
    ASSERT_TRUE(run_films(idle.port(), 1));
    EXPECT_EQ(std::count(idle.taken.begin(), idle.taken.end(), std::string("film intro1")), 0);
}

// A closed window (its close, or the end asked of the program) ends the sequence: the race it
// cut short is not started again, though no key was taken, and a close before the sequence
// starts none.
TEST(PlayFilms, AClosedWindowEndsTheSequence) {
    for (const int closed_in : {1, 2}) {
        FilmsRig rig;
        rig.idle_there = false;
        rig.closed_in_race = closed_in;
        ASSERT_TRUE(run_films(rig.port(), 1));
        EXPECT_EQ(rig.races, closed_in);
    }
    FilmsRig before;
    before.closed = true;
    FilmsPort port = before.port();
    port.intro_films_on_request = true;
    ASSERT_TRUE(run_films(port, 1));
    EXPECT_EQ(before.races, 0);
    EXPECT_EQ(std::count(before.taken.begin(), before.taken.end(), std::string("film intro1")), 0);
}

TEST(PlayFilms, AScreenWithoutRowsPlaysNothing) {
    test::ProgramLog log;
    FilmsRig rig;
    rig.zero_height = true;
    const Status ran = run_films(rig.port(), 1);
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error(), Error::bad_input("a screen height of 0 (2^32 rows)"));
    EXPECT_EQ(rig.races, 0);
    EXPECT_EQ(std::count(rig.taken.begin(), rig.taken.end(), std::string("restore")), 0);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "menu::play_films: runs (mode 1)");
    EXPECT_EQ(lines[1], "menu::play_films: done");
}

}  // namespace
}  // namespace zelk::menu
