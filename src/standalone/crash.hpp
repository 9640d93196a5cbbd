// The crash handler: on a memory access fault anywhere in the process it writes where the fault
// is and which access faulted to the program log, then ends the program with code 1. It takes no
// lock and allocates nothing; a two-second alarm ends it if it hangs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zelk::standalone {

// Keeps, once, the descriptor the crash report writes to (the program log opened a second time)
// and the program's own module name. A later call closes its descriptor and keeps nothing.
void set_crash_sink(int descriptor, const char* own_module_name);
// The run entry's form: opens the log path for appending and takes the loader's name of the
// program's module.
void open_crash_sink(const char* log_path);

// A 1,024-byte buffer that goes to the descriptor whenever it fills and on flush.
class ReportWriter {
public:
    explicit ReportWriter(int descriptor) : fd_(descriptor) {}
    void flush();
    void append(std::string_view bytes);
    // Appends the bytes with each invalid UTF-8 sequence as U+FFFD.
    void append_lossy(std::string_view bytes);
    // "0x" and lower-case hexadecimal digits.
    void append_hex(std::uintptr_t value);

private:
    char buffer_[1024];
    std::size_t count_ = 0;
    int fd_;
};

void install_fault_handler();
// The signal handler's own work, apart from the signal: asks the platform hooks' fault hook, and
// aborts when there is none or it returns.
void forward_fault(std::uintptr_t ip, std::uintptr_t address, bool is_write, std::uintptr_t sp);
// Writes the crash report and ends the program with code 1.
[[noreturn]] void on_fault_signal(std::uintptr_t ip, std::uintptr_t address, bool is_write, std::uintptr_t sp);
// Lists the return addresses into the program's own module among the 256 stack words from sp up
// (at most 24, read with process_vm_readv so an unmapped word ends the scan).
void write_return_addresses(ReportWriter& writer, const char* own_name, std::uintptr_t sp);

}  // namespace zelk::standalone
