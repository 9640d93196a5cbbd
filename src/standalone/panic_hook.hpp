// The panic hook: one program-log line for each panic of any thread, with the thread, the
// panic's place and message, and a backtrace.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::standalone {

// "standalone: panic on thread {name} ({id}): panicked at {file}:{line}:{col}[:\n{message}]\n{backtrace}".
std::string panic_line(std::string_view thread_name, std::uint32_t thread_id, const std::source_location& where,
                       std::optional<std::string_view> message, std::string_view backtrace);

// The calling thread's name: its own, else "main" on the main thread, else "unnamed".
std::string thread_name();

void panic_hook(const Panic& panic);
void install_panic_hook();

}  // namespace zelk::standalone
