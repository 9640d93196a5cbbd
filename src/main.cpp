// zelk_decomp: the game's executable. It judges the command line, prints the help or a refusal
// when asked, and hands the run over to the run entry, which never returns.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_entry/run_platform.hpp"
#include "standalone/process_arguments.hpp"
#include "system/command_line/command_line.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/sdl_message_box.hpp"

namespace {

// The whole text on standard output in one piece; false when it could not be written.
bool print(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using zelk::system::Verdict;
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    zelk::system::keep_process_arguments(arguments);
    const std::span<const std::string> kept = zelk::system::process_arguments();
    const Verdict verdict = zelk::system::judge_command_line(kept);
    switch (verdict.outcome) {
        case Verdict::Outcome::Help:
            if (!print(verdict.text)) zelk::sdl::show_message_box_utf8(false, "Oskevar", verdict.text);
            return 0;
        case Verdict::Outcome::Refused:
            if (!print(verdict.text + "\n")) zelk::sdl::show_message_box_utf8(true, "Oskevar", verdict.text);
            return 2;
        case Verdict::Outcome::Run:
            break;
    }
    try {
        zelk::run_platform(zelk::system::log_file_name(kept), zelk::system::frames_from_environment());
    } catch (const zelk::Panic&) {
        // The panic hook has written its line to the program log; a panic that reaches the main
        // thread's entry ends the process as an unwinding panic does.
        std::fflush(nullptr);
        std::_Exit(101);
    }
}
