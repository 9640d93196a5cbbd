// The fatal report: the fault box's text built from the last fatal error, written to both logs,
// kept in the report buffer for the exit, shown in the stop dialog, and the end of the failing
// thread or of the program that follows it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::fatal {

// A code with its top bit set stops the program; 0 to 0x7FFFFFFF is a breakpoint; bit 28 asks
// for the message alone.
inline constexpr std::uint32_t stop_bit = 0x80000000u;
inline constexpr std::uint32_t short_report_bit = 0x10000000u;

// eax, ebx, ecx, edx, esi, edi, esp, ebp, flags.
struct FaultRegisters {
    std::array<std::uint32_t, 9> words{};
};


// Reports the fatal error (its code and text). Returns only for a breakpoint code; for a stop
// code it ends this thread (a worker) or the program.
void report(std::uint32_t code, std::string_view message, std::optional<FaultRegisters> registers = std::nullopt);
void report(const Error& fatal_error, std::optional<FaultRegisters> registers = std::nullopt);

// The report text (Windows-1252, CR LF line ends) from the last code, message and file name.
std::string format_fault_report(std::optional<FaultRegisters> registers);

// The state the report keeps for the rest of the run.
std::uint32_t last_fatal_code();
std::optional<std::string> last_fatal_text();
bool report_made();
// Forgets the kept report, code and message, as at the start of a run (for tests).
void forget_reports();

// "0x" and lower-case hexadecimal digits without leading zeros.
std::string code_text(std::uint32_t code);

}  // namespace zelk::fatal
