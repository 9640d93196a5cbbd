/*
 * Turns a SIGSEGV or SIGBUS into two report lines and an exit. The signal handler pulls the
 * instruction pointer, stack pointer and access kind out of the saved registers and passes them
 * through forward_fault to the platform's fault hook; on_fault_signal takes the same four values
 * and does the reporting. It needs the descriptor and module name stored beforehand by
 * set_crash_sink, and without them it exits with no report. Text is gathered in a ReportWriter on
 * the stack, which sends it out with plain write calls.
 */
#include "standalone/crash.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "standalone/end.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/module_of.hpp"
#include "zelk/platform/platform_hooks.hpp"

namespace zelk::standalone {
namespace {

std::atomic<bool> sink_set{false};
int sink_fd = -1;
const char* sink_name = nullptr;

constexpr int max_stack_words = 256;
constexpr int max_return_addresses = 24;

const char* after_last_slash(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void catch_fault_signal(int, siginfo_t* information, void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    auto ip = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    auto sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
    // Bit 1 of the x86 page-fault error code is set for a write: code 6 gives true, code 4 (a
    // read) gives false.
    bool is_write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
    forward_fault(ip, reinterpret_cast<std::uintptr_t>(information->si_addr), is_write, sp);
}

}  // namespace

void set_crash_sink(int descriptor, const char* own_module_name) {
    bool expected = false;
    if (!sink_set.compare_exchange_strong(expected, true)) {
        if (descriptor >= 0) ::close(descriptor);
        return;
    }
    sink_fd = descriptor;
    sink_name = own_module_name;
}

void open_crash_sink(const char* log_path) {
    int fd = ::open(log_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    // A failed open leaves the sink unset, so a later call can still provide one.
    if (fd < 0) return;
    set_crash_sink(fd, platform::own_module_name());
}

void ReportWriter::flush() {
    std::size_t done = 0;
    while (done < count_) {
        ssize_t written = ::write(fd_, buffer_ + done, count_ - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (written == 0) break;
        done += static_cast<std::size_t>(written);
    }
    // Cleared even when a write failed, which drops the unsent bytes. A buffer left full would
    // make append copy zero bytes for ever.
    count_ = 0;
}

void ReportWriter::append(std::string_view bytes) {
    while (!bytes.empty()) {
        // A full buffer is sent only when more bytes arrive: with 1,000 held and 100 to add, 24
        // are copied, the 1,024 go out, and the other 76 start the buffer again.
        if (count_ == sizeof buffer_) flush();
        std::size_t take = std::min(bytes.size(), sizeof buffer_ - count_);
        std::memcpy(buffer_ + count_, bytes.data(), take);
        count_ += take;
        bytes.remove_prefix(take);
    }
}

void ReportWriter::append_lossy(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    while (n > 0) {
        std::size_t length = sdl::utf8_sequence_length(s, n);
        // Just one byte is skipped on a zero length, so two stray bytes give two replacement marks
        // and the scan picks up again at the next byte.
        if (length == 0) {
            append("\xEF\xBF\xBD");
            length = 1;
        } else {
            append(std::string_view(reinterpret_cast<const char*>(s), length));
        }
        s += length;
        n -= length;
    }
}

void ReportWriter::append_hex(std::uintptr_t value) {
    char digits[2 + 2 * sizeof value];
    std::size_t at = sizeof digits;
    // Fills the array from its end, lowest digit first: 0x1f stores 'f', '1', 'x', '0' backwards.
    // The body runs once even for zero, which gives "0x0".
    do {
        digits[--at] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    digits[--at] = 'x';
    digits[--at] = '0';
    append(std::string_view(digits + at, sizeof digits - at));
}

void write_return_addresses(ReportWriter& writer, const char* own_name, std::uintptr_t sp) {
    if (!own_name) return;
    std::size_t own_length = std::strlen(own_name);
    int listed = 0;
    for (int i = 0; i < max_stack_words; ++i) {
        std::uintptr_t at = 0;
        if (__builtin_add_overflow(sp, static_cast<std::uintptr_t>(8) * i, &at)) return;
        std::uintptr_t word = 0;
        iovec local{&word, sizeof word};
        iovec remote{reinterpret_cast<void*>(at), sizeof word};
        // Reading an unmapped word directly would fault again inside the handler; the system call
        // reports a failure instead.
        if (::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) != static_cast<ssize_t>(sizeof word)) return;
        platform::ModuleAt module;
        if (!platform::module_at(word, module)) continue;
        const char* name = after_last_slash(module.path);
        // A prefix match, so an own name of "game" also accepts "game.so". A word counts by its
        // value alone, so leftovers of finished calls can be listed too.
        if (std::strncmp(name, own_name, own_length) != 0) continue;
        if (listed > 0) writer.append(" ");
        writer.append_lossy(name);
        writer.append("+");
        // An offset from the load base stays the same between runs: word 0x55001234 in a module at
        // 0x55000000 prints as +0x1234.
        writer.append_hex(word - module.base);
        if (++listed == max_return_addresses) return;
    }
}

void on_fault_signal(std::uintptr_t ip, std::uintptr_t address, bool is_write, std::uintptr_t sp) {
    ::alarm(2);
    if (!sink_set.load()) exit_after_fault(1);
    ReportWriter writer(sink_fd);
    writer.append("standalone: the fault is in ");
    platform::ModuleAt module;
    if (platform::module_at(ip, module)) {
        writer.append_lossy(after_last_slash(module.path));
        writer.append("+");
        writer.append_hex(ip - module.base);
    } else {
        writer.append("no module");
    }
    writer.append("; return addresses on the stack: ");
    write_return_addresses(writer, sink_name, sp);
    writer.append("\n");
    // Sent before the second line is built, so the fault's place is handed over on its own.
    writer.flush();
    writer.append("standalone: ending: access violation at ");
    writer.append_hex(ip);
    writer.append(is_write ? ", writing address " : ", reading address ");
    writer.append_hex(address);
    writer.append("\n");
    writer.flush();
    exit_after_fault(1);
}

void forward_fault(std::uintptr_t ip, std::uintptr_t address, bool is_write, std::uintptr_t sp) {
    if (platform_hooks::installed() && platform_hooks::get().fault_hook) {
        platform_hooks::get().fault_hook(ip, address, is_write, sp);
    }
    // Returning from the handler would run the faulting instruction again.
    std::abort();
}

void install_fault_handler() {
    struct sigaction action {};
    action.sa_sigaction = catch_fault_signal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK uses the thread's alternate signal stack if it has one, which a stack overflow
    // needs.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
}

}  // namespace zelk::standalone
