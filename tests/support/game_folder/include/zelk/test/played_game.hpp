// The built game played as a player plays it: started in a folder on a virtual X display of its
// own (SDL's x11 driver, a real window and renderer), keys and clicks sent with xdotool, the
// screen grabbed through Xlib (and its QR symbols read with zbarimg), the display's clipboard
// reached with xclip, and every step waiting on what the last one changed: a line in the folder's
// zelk.log or a grab that differs, never on a fixed time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/test/growing_file.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {

// A grab of the whole screen: its pixels as 0xRRGGBB, row by row.
struct ScreenGrab {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool present() const { return width != 0; }
    std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

// The whole screen of an X display (":N") as it stands; none when the display cannot be reached.
ScreenGrab grab_x_screen(const std::string& display);

// How many pixels of the rectangle [x0, x1) x [y0, y1) differ between two grabs.
std::size_t pixels_differing(const ScreenGrab& a, const ScreenGrab& b, std::uint32_t x0, std::uint32_t y0,
                             std::uint32_t x1, std::uint32_t y1);

// The environment entries that show the game's picture on a virtual display (":N"), as a played
// game's: the X driver and SDL's software renderer.
std::vector<std::string> shown_on_display(const std::string& display);

// A file's bytes as text (empty when it cannot be read).
std::string file_text(const std::filesystem::path& path);

// The occurrences of a text in a log.
std::size_t count_of(std::string_view log, std::string_view text);

// Another program than the built one to play (the copy an install put into its folder), and the
// file its output goes to in place of the folder's played.out.
struct PlayedProgram {
    std::filesystem::path program;
    std::filesystem::path output;
};

class PlayedGame {
  public:
    // Starts the built program in the folder with the arguments (and these entries added to its
    // environment, each in place of the inherited one of its name; a bare name takes that one
    // out); display.running() must hold.
    PlayedGame(const VirtualDisplay& display, const std::filesystem::path& folder,
               const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});
    // The same with another program.
    PlayedGame(const VirtualDisplay& display, const std::filesystem::path& folder,
               const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const PlayedProgram& program);
    // A game that a played one started (the installed copy the install runs at its end), its log
    // in the folder: watched and stopped through its process id, but not this program's child, so
    // its exit code is not known (0 once it has ended).
    static std::unique_ptr<PlayedGame> adopt(const VirtualDisplay& display, const std::filesystem::path& folder,
                                             pid_t pid);
    ~PlayedGame();  // stops the program when it still runs
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // The run's program log: zelk.log, or zelk-N.log of a run started with "--instance N" (N from 2).
    std::string log() const;
    // The log as the waits read it: refreshed, it reads only what the program wrote since.
    GrowingFile& log_file() { return log_file_; }
    // What the program wrote to its standard output and error (the run entry's lines from before
    // the log is open, such as the data-folder picker's).
    std::string output() const;
    // Waits until the log holds the text at least `count` times; false when the program ended
    // first or the give-up time passed (a fault, not a pace: a run that works gets there at once).
    bool wait_for(std::string_view text, std::size_t count = 1);
    // The same for the program's output.
    bool wait_for_output(std::string_view text, std::size_t count = 1);
    // As wait_for, giving up after `limit` (at most the game's own give-up time).
    bool wait_for_within(std::string_view text, std::size_t count, std::chrono::steady_clock::duration limit);
    // How long a wait goes on before it gives up (longer under the sanitizers).
    std::chrono::steady_clock::duration give_up() const { return give_up_; }
    // Runs xdotool on the display with these arguments; true when it succeeded.
    bool xdotool(const std::vector<std::string>& arguments) const;
    bool key(const std::string& keys) const { return xdotool({"key", "--clearmodifiers", keys}); }
    bool click(int x, int y) const;
    ScreenGrab grab() const;
    // Grabs until the rectangle differs from the given grab in more than `more_than` pixels.
    ScreenGrab grab_changed_from(const ScreenGrab& before, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                                 std::uint32_t y1, std::size_t more_than = 16);
    // Grabs until a grab shows what the test waits for; none when the program ended or the
    // give-up time passed.
    ScreenGrab grab_until(const std::function<bool(const ScreenGrab&)>& shows);
    // Runs a program on the display: its output, none when it failed; or fed `input`, whether it
    // succeeded (its output goes nowhere).
    std::optional<std::string> tool_output(const std::vector<std::string>& arguments) const;
    bool tool_input(const std::vector<std::string>& arguments, std::string_view input) const;
    // The text of the QR symbol on the screen as zbarimg reads it from a grab; none when it reads
    // none.
    std::optional<std::string> read_symbol() const;
    // Asks the program to end (SIGTERM) and waits for it; its exit code, -1 when it was killed.
    int stop();
    // Holds the program where it is (SIGSTOP), and lets it go on (SIGCONT); false when it has
    // ended.
    bool hold();
    bool go_on();
    bool running();

  private:
    bool wait_in(GrowingFile& file, std::string_view text, std::size_t count,
                 std::chrono::steady_clock::duration limit);
    // The game's record before a program is started or adopted.
    struct Unstarted {};
    PlayedGame(Unstarted, const VirtualDisplay& display, const std::filesystem::path& folder, std::string log_name,
               std::filesystem::path output);
    std::string display_;
    std::filesystem::path folder_;
    std::string log_name_;
    std::filesystem::path output_;
    GrowingFile log_file_, output_file_;
    pid_t pid_ = -1;
    bool adopted_ = false;
    int exit_code_ = -1;
    std::chrono::steady_clock::duration give_up_;
};

}  // namespace zelk::test
