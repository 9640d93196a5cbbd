/*
 * Collects program log lines in one process-wide list behind a mutex. ProgramLines empties the
 * list before it installs the sink and passes null on destruction, so objects that overlap would
 * share both the lines and the sink.
 */
#include "zelk/test/program_lines.hpp"

#include <mutex>

#include "zelk/base/program_log.hpp"

namespace zelk::test {
namespace {
std::mutex lock;
std::vector<std::string> kept;

void keep(std::string_view line) {
    std::lock_guard guard(lock);
    kept.emplace_back(line);
}
}  // namespace

ProgramLines::ProgramLines() {
    {
        std::lock_guard guard(lock);
        kept.clear();
    }
    program_log::install(keep);
}

ProgramLines::~ProgramLines() {
    program_log::install(nullptr);
}

std::vector<std::string> ProgramLines::lines() const {
    std::lock_guard guard(lock);
    return kept;
}

std::string ProgramLines::last() const {
    std::lock_guard guard(lock);
    return kept.empty() ? std::string() : kept.back();
}

}  // namespace zelk::test
