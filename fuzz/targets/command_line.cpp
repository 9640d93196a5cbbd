// Any bytes as a command line (arguments split at NUL): judged, its run switches read and its
// launch switches gathered and judged, as the entry and the front end do.
#include <cstdint>

#include "../support/arguments.hpp"
#include "menu/launch/launch_request.hpp"
#include "system/command_line/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto arguments = zelk::fuzz::arguments_of(data, size);
    const auto verdict = zelk::system::judge_command_line(arguments);
    if (verdict.outcome != zelk::system::Verdict::Outcome::Run) return 0;
    (void)zelk::system::parse_run_switches(arguments);
    (void)zelk::system::log_file_name(arguments);
    using namespace zelk::menu::launch;
    const auto pairs = gather_launch_switches(arguments);
    if (pairs) (void)judge_launch(*pairs);
    return 0;
}
