/*
 * Holds one writer in an atomic pointer and hands it each line, dropping lines while it is null.
 */
#include "zelk/base/program_log.hpp"

#include <atomic>

namespace zelk::program_log {

namespace {
std::atomic<Writer> installed{nullptr};
}

void install(Writer writer) {
    installed.store(writer, std::memory_order_release);
}

void write_line(std::string_view line) {
    if (Writer writer = installed.load(std::memory_order_acquire)) writer(line);
}

}  // namespace zelk::program_log
