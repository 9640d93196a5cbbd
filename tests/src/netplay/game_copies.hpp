// What the tests of copies of the game meeting over loopback share: a copy of the built program
// started in a folder and closed as its window would be, and waits on the lines of its logs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zelk/test/temp_dir.hpp"
#include "zelk/test/few_cores.hpp"

extern char** environ;

namespace zelk::test {

using namespace std::chrono_literals;

inline std::string meeting_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits, looking every 20 ms, until the file holds the text; false at the bound.
inline bool file_gets(const std::filesystem::path& path, std::string_view text, std::chrono::seconds bound = 30s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < until) {
        if (meeting_text(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(20ms);
    }
    return meeting_text(path).find(text) != std::string::npos;
}

// One copy of the game running in the folder, headless; closed (its window's close, which SDL
// takes from SIGTERM) and waited for by its owner.
class GameCopy {
  public:
    GameCopy(const std::filesystem::path& folder, std::vector<std::string> arguments) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        for (const char* ours : {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                 "ZELK_STEAM_OFF=1"})
            env.emplace_back(ours);
        arguments.insert(arguments.begin(), ZELK_DECOMP);
        std::vector<char*> argv, envp;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (output_.path() / "out").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            keep_to_few_cores();
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
    }
    ~GameCopy() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The window closed; the exit code, or -1 when it did not end within the bound (then killed).
    int close() {
        ::kill(pid_, SIGTERM);
        return end_code();
    }
    // The exit code of a copy that ends by itself, or -1 when it did not end within the bound.
    int end_code() {
        const auto until = std::chrono::steady_clock::now() + 20s;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

  private:
    TempDir output_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace zelk::test
