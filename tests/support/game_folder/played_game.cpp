#include "zelk/test/played_game.hpp"
#include "zelk/test/few_cores.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace zelk::test {

namespace {

constexpr auto played_poll = std::chrono::milliseconds(10);
// A wait on the screen grabs it some twenty times a second: each grab copies the whole screen, and
// a grab every 10 ms cost a waiting test most of a core for no earlier answer worth having.
constexpr auto grab_poll = std::chrono::milliseconds(50);
// How long a wait goes on before it gives up. The sanitizers' build runs the game several times
// slower, and its test run has four such games at once beside the machine's other work: there a
// wait goes on four times as long.
#ifdef ZELK_SANITIZED_TESTS
constexpr auto played_give_up = std::chrono::seconds(120);
#else
constexpr auto played_give_up = std::chrono::seconds(30);
#endif

std::vector<std::string> played_environment(const std::string& display) {
    std::vector<std::string> env;
    const auto ours = [](std::string_view entry) {
        for (std::string_view name : {"DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "SDL_RENDER_DRIVER=",
                                      "SDL_FRAMEBUFFER_ACCELERATION=", "ZELK_FRAMES=", "ZELK_FRAME_MS=",
                                      "ZELK_NO_ERROR_DIALOG=", "WAYLAND_DISPLAY="})
            if (entry.starts_with(name)) return true;
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (!ours(*e)) env.emplace_back(*e);
    for (std::string& entry : shown_on_display(display)) env.push_back(std::move(entry));
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("ZELK_NO_ERROR_DIALOG=1");
    return env;
}

// Runs a program found on the path with the display set, its standard error dropped; its exit
// code, or -1. With `out` its standard output is read into it; without, it goes nowhere, so that
// a program that leaves a child of its own behind (xclip keeping the selection) is not waited for.
// `in` is what it reads.
int run_on_display(const std::string& display, const std::vector<std::string>& arguments, std::string* out,
                   std::string_view in = {}) {
    int output[2] = {-1, -1}, input[2] = {-1, -1};
    if ((out && ::pipe(output) != 0) || ::pipe(input) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    if (out) {
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env = played_environment(display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (out) ::close(output[1]);
    if (failed == 0) {
        for (std::size_t at = 0; at < in.size();) {
            const ssize_t n = ::write(input[1], in.data() + at, in.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
    }
    ::close(input[1]);
    if (out) {
        char buffer[65536];
        for (ssize_t n; failed == 0 && (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
            out->append(buffer, static_cast<std::size_t>(n));
        ::close(output[0]);
    }
    if (failed != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The state letter of a process (R, S, Z, ...) from its stat line; 0 when it is gone.
char adopted_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= line.size() ? 0 : line[name_end + 2];
}

// The run's log: zelk.log, or zelk-N.log of a run started with "--instance N" (N from 2).
std::string log_name_of(const std::vector<std::string>& arguments) {
    std::string name = "zelk.log";
    for (std::size_t k = 0; k + 1 < arguments.size(); ++k)
        if (arguments[k] == "--instance" && arguments[k + 1] != "1") name = "zelk-" + arguments[k + 1] + ".log";
    return name;
}

}  // namespace

// The game's picture reaches the virtual screen through SDL's software renderer and X's shared
// memory: Mesa's software OpenGL, SDL's first choice, took a fifth of a played game's time to put
// the same picture there.
std::vector<std::string> shown_on_display(const std::string& display) {
    return {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"};
}

std::size_t pixels_differing(const ScreenGrab& a, const ScreenGrab& b, std::uint32_t x0, std::uint32_t y0,
                             std::uint32_t x1, std::uint32_t y1) {
    if (!a.present() || !b.present() || a.width != b.width || a.height != b.height) return SIZE_MAX;
    std::size_t differing = 0;
    for (std::uint32_t y = y0; y < std::min(y1, a.height); ++y)
        for (std::uint32_t x = x0; x < std::min(x1, a.width); ++x) differing += a.at(x, y) != b.at(x, y);
    return differing;
}

std::size_t count_of(std::string_view log, std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = log.find(text); at != std::string_view::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

PlayedGame::PlayedGame(Unstarted, const VirtualDisplay& display, const std::filesystem::path& folder,
                       std::string log_name, std::filesystem::path output)
    : display_(display.name()), folder_(folder), log_name_(std::move(log_name)), output_(std::move(output)),
      log_file_(folder / log_name_), output_file_(output_), give_up_(played_give_up) {}

PlayedGame::PlayedGame(const VirtualDisplay& display, const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    : PlayedGame(display, folder, arguments, environment, PlayedProgram{ZELK_DECOMP, folder / "played.out"}) {}

std::unique_ptr<PlayedGame> PlayedGame::adopt(const VirtualDisplay& display, const std::filesystem::path& folder,
                                              pid_t pid) {
    std::unique_ptr<PlayedGame> game(new PlayedGame(Unstarted{}, display, folder, "zelk.log", folder / "played.out"));
    game->pid_ = pid;
    game->adopted_ = true;
    return game;
}

PlayedGame::PlayedGame(const VirtualDisplay& display, const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                       const PlayedProgram& program)
    : PlayedGame(Unstarted{}, display, folder, log_name_of(arguments), program.output) {
    std::vector<std::string> env = played_environment(display_);
    for (const std::string& entry : environment) {
        // An entry given replaces the inherited one of its name; a bare name takes it out.
        const std::size_t equals = entry.find('=');
        const std::string name = (equals == std::string::npos ? entry : entry.substr(0, equals)) + "=";
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        if (equals != std::string::npos) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = program.program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string out = output_.string();
    const pid_t child = ::fork();
    if (child == 0) {
        if (std::FILE* f = std::freopen(out.c_str(), "w", stdout)) (void)f;
        ::dup2(1, 2);
        keep_to_few_cores();
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    pid_ = child;
}

PlayedGame::~PlayedGame() {
    if (pid_ > 0) stop();
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string PlayedGame::log() const {
    return file_text(folder_ / log_name_);
}

bool PlayedGame::running() {
    if (pid_ <= 0) return false;
    if (adopted_) {
        // Not this program's child: it has ended when it is gone or a zombie its new parent
        // has not reaped yet.
        if (::kill(pid_, 0) == 0 && adopted_state(pid_) != 'Z') return true;
        exit_code_ = 0;
        pid_ = -1;
        return false;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        return false;
    }
    return true;
}

std::string PlayedGame::output() const {
    return file_text(output_);
}

bool PlayedGame::wait_for(std::string_view text, std::size_t count) { return wait_for_within(text, count, give_up_); }

bool PlayedGame::wait_for_output(std::string_view text, std::size_t count) {
    return wait_in(output_file_, text, count, give_up_);
}

bool PlayedGame::wait_for_within(std::string_view text, std::size_t count, std::chrono::steady_clock::duration limit) {
    return wait_in(log_file_, text, count, limit);
}

bool PlayedGame::wait_in(GrowingFile& file, std::string_view text, std::size_t count,
                         std::chrono::steady_clock::duration limit) {
    const auto give_up = std::chrono::steady_clock::now() + std::min(limit, give_up_);
    GrowingCount counted(text);
    const auto holds = [&] {
        file.refresh();
        return counted.in(file) >= count;
    };
    while (std::chrono::steady_clock::now() < give_up) {
        if (holds()) return true;
        if (!running()) return holds();
        std::this_thread::sleep_for(played_poll);
    }
    return false;
}

bool PlayedGame::xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> args{"xdotool"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return run_on_display(display_, args, nullptr) == 0;
}

bool PlayedGame::click(int x, int y) const {
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) && xdotool({"click", "1"});
}

std::optional<std::string> PlayedGame::tool_output(const std::vector<std::string>& arguments) const {
    std::string out;
    if (run_on_display(display_, arguments, &out) != 0) return std::nullopt;
    return out;
}

bool PlayedGame::tool_input(const std::vector<std::string>& arguments, std::string_view input) const {
    return run_on_display(display_, arguments, nullptr, input) == 0;
}

std::optional<std::string> PlayedGame::read_symbol() const {
    const std::string shot = (folder_ / "screen.xwd").string();
    if (run_on_display(display_, {"xwd", "-root", "-silent", "-display", display_, "-out", shot}, nullptr) != 0)
        return std::nullopt;
    std::optional<std::string> text = tool_output({"zbarimg", "--raw", "-q", shot});
    std::filesystem::remove(shot);
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    return text;
}

ScreenGrab PlayedGame::grab() const { return grab_x_screen(display_); }

ScreenGrab PlayedGame::grab_changed_from(const ScreenGrab& before, std::uint32_t x0, std::uint32_t y0,
                                         std::uint32_t x1, std::uint32_t y1, std::size_t more_than) {
    return grab_until([&](const ScreenGrab& now) { return pixels_differing(before, now, x0, y0, x1, y1) > more_than; });
}

ScreenGrab PlayedGame::grab_until(const std::function<bool(const ScreenGrab&)>& shows) {
    const auto give_up = std::chrono::steady_clock::now() + give_up_;
    while (std::chrono::steady_clock::now() < give_up && running()) {
        ScreenGrab now = grab();
        if (now.present() && shows(now)) return now;
        std::this_thread::sleep_for(grab_poll);
    }
    return {};
}

int PlayedGame::stop() {
    if (pid_ <= 0) return exit_code_;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a held program takes it too
    const auto give_up = std::chrono::steady_clock::now() + give_up_;
    if (adopted_) {
        while (running()) {
            if (std::chrono::steady_clock::now() >= give_up) {
                ::kill(pid_, SIGKILL);
                exit_code_ = -1;
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(played_poll);
        }
        return exit_code_;
    }
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= give_up) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(played_poll);
    }
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return exit_code_;
}

bool PlayedGame::hold() { return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0; }

bool PlayedGame::go_on() { return pid_ > 0 && ::kill(pid_, SIGCONT) == 0; }

}  // namespace zelk::test
