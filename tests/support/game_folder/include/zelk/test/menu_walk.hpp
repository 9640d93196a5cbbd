// The menus walked as a player walks them: real key presses typed into the built game (xdotool,
// through a PlayedGame), each one only once the program log shows what the one before did. The
// log is the walk's only clock: a screen's "takes keys" line says it is ready for a key, its
// "key N taken" line that it took one, a loop's "runs" and "has left the screen" lines where a
// key led. A refusal the log reports (a step's error, a fatal report, the way back to the main
// menu) ends the walk at once with its line, never by waiting out the give-up time.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// What a step of the walk came to: empty when it went as asked, else why not (with the log's tail).
struct WalkStep {
    std::string why;
    explicit operator bool() const { return why.empty(); }
};

// The game's key code of an X key name the walks type ("Return", "Escape", the arrows, letters,
// digits); 0 for one the table lacks.
std::uint8_t game_key_code(std::string_view x_key);
// The X key name of a game key code the table holds (the arrows, letters, digits, the keypad's
// digits); empty for another.
std::string x_key_name(std::uint8_t code);

class MenuWalk {
  public:
    explicit MenuWalk(PlayedGame& game) : game_(game) {}

    // Waits for a line holding `text` after the walk's place in the log and moves the place past
    // it; fails on a refusal, on the program's end or after the give-up time.
    WalkStep wait(std::string_view text);
    // Waits for a line holding `text` after `from`, which may lie before the walk's place (a line
    // the walk read past while it waited for a later one), and moves `from` past it, and the
    // walk's place too when it was not further on.
    WalkStep wait_after(std::size_t& from, std::string_view text);
    // Types the key once and waits for `effect`.
    WalkStep press(const std::string& x_key, std::string_view effect);
    // A key the current screen takes (an arrow, a letter): waits for its "key N taken" line.
    WalkStep move(const std::string& x_key);
    // Return on the highlighted item opens `loop` ("menu::options_loop"): its "runs" line, then
    // its "takes keys".
    WalkStep open(std::string_view loop);
    // Escape leaves the screen; `back_at` ("menu::main_menu_loop") takes keys again.
    WalkStep back(std::string_view back_at);
    // Types the text (xdotool's type: the characters a name entry takes) and waits for `effect`.
    WalkStep type(const std::string& text, std::string_view effect);
    // Types `ask` until the race's quit question asks, then `answer` until it is answered, again
    // while it is answered to race on; then waits for `effect`. Each key is typed again only when
    // the game has not heard it for a while (a key typed before the race reads keys is lost).
    WalkStep ask_and_answer(const std::string& ask, const std::string& answer, std::string_view effect);
    // Waits until the program has ended by itself.
    WalkStep ended();
    // Holds the key down until `release`.
    WalkStep hold(const std::string& x_key);
    WalkStep release(const std::string& x_key);
    // Holds the key until `effect` shows, then lets it go. A driving key is read as held at a
    // step, and the race's pause only once it was up at a step after the last question: a key
    // the game has not heard for a while is let go for a moment and held again.
    WalkStep hold_until(const std::string& x_key, std::string_view effect);

    // The first refusal the log holds after `from`, or empty.
    static std::string refusal_in(std::string_view log, std::size_t from = 0);
    std::size_t place() const { return place_; }
    // Moves the walk's place back to `at` (a line it has read past), so that the lines after it
    // are waited for again; a place further on stays.
    void go_back_to(std::size_t at) { place_ = std::min(place_, at); }

  private:
    // refusal_in from the line at `line`, moved past the whole lines that hold none.
    static std::string refusal_from(std::string_view log, std::size_t& line);
    WalkStep failed(std::string why) const;
    // Waits for `text` after `from` (moved past it when found) until `until`; then fails, or with
    // `late` sets it and returns well.
    WalkStep wait_from(std::string_view text, std::size_t& from, std::chrono::steady_clock::time_point until,
                       bool* late = nullptr);
    PlayedGame& game_;
    std::size_t place_ = 0;
};

}  // namespace zelk::test

// A step of a walk that must go as asked (in a GoogleTest test): the test stops at the first that
// does not, with why.
#define WALK(step)                                    \
    do {                                              \
        const ::zelk::test::WalkStep walked = (step); \
        ASSERT_TRUE(walked) << walked.why;            \
    } while (false)
