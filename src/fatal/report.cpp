/*
 * Turns a fatal code and message into one text for the stop dialog, the report buffer and the log,
 * then ends the failing thread or the program. The code and message are stored first, because the
 * formatter reads them back from the shared state and not from parameters. The `made` flag lets
 * one report fill the buffer and the game log; later ones still replace the code and message. A
 * breakpoint code returns to the caller, while a stop code goes on to the shutdown, which reaches
 * the workers through the installed link.
 */
#include "fatal/report.hpp"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "fatal/worker_link.hpp"
#include "logfile/game_log.hpp"
#include "standalone/end.hpp"
#include "standalone/last_file_name.hpp"
#include "standalone/thread_number.hpp"
#include "zelk/base/memory/report_buffer.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::fatal {
namespace {

std::atomic<std::uint32_t> fatal_code{0};
std::mutex fatal_text_lock;
std::optional<std::string> fatal_text;
std::atomic<bool> made{false};

constexpr std::string_view crlf = "\r\n";

std::string hex8(std::uint32_t value) { return fmt::format("{:08X}", value); }

[[noreturn]] void refuse_report(std::string_view why, std::uint32_t code) {
    standalone::end_with_text(fmt::format("fatal::report refused ({}) on fatal error {}", why, code_text(code)), 1);
}

std::string register_block(const FaultRegisters& r) {
    const auto& w = r.words;
    // Picks single bits from the flags word: with flags 0x41, bits 0 and 6 are set, so the line
    // reads C=1 Z=1 S=0 V=0 P=0.
    auto bit = [&](int n) { return (w[8] >> n) & 1u; };
    return fmt::format(
        "EAX={}\tEBX={}\tECX={}\tEDX={}\r\nESI={}\tEDI={}\tESP={}\tEBP={}\r\nC={}  Z={}  S={}  V={}  P={}", hex8(w[0]),
        hex8(w[1]), hex8(w[2]), hex8(w[3]), hex8(w[4]), hex8(w[5]), hex8(w[6]), hex8(w[7]), bit(0), bit(6), bit(7),
        bit(11), bit(2));
}

// The end of a thread after a stop code, once the report is kept.
[[noreturn]] void end_after_stop(std::uint32_t code) {
    const WorkerLink* link = worker_link();
    // raise_quit gives true only to the thread that found the flag clear, so a second failing
    // thread does not start the shutdown worker again. If that worker cannot start, the flag is
    // lowered again.
    if (link && link->raise_quit && link->raise_quit()) {
        if (!(link->start_shutdown_worker && link->start_shutdown_worker()) && link->lower_quit) link->lower_quit();
    }
    // The link's answer by thread number comes first; the kind the thread claimed for itself is
    // used when the link is absent or does not know the thread.
    int kind = link && link->worker_kind_of ? link->worker_kind_of(thread_number()) : -1;
    if (kind < 0) kind = thread_worker_kind();
    if (kind >= 0 && link) {
        logfile::write_program_line(fmt::format("fatal::report: fatal error {} on the {} thread: its routine again",
                                                code_text(code), worker_name(kind)));
        if (link->run_routine) link->run_routine(kind);
        if (link->end_thread) link->end_thread();
        standalone::end_silently(fmt::format("fatal error {} on the {} thread", code_text(code), worker_name(kind)),
                                 1);
    }
    // Reached only without a link, so there is no routine to run and the whole program ends.
    if (kind >= 0) {
        standalone::end_with_text(
            fmt::format("fatal error {} on the {} thread before the start", code_text(code), worker_name(kind)), 1);
    }
    // The game thread: the report was shown already, so no second dialog; the exit status is 1
    // all the same, so that a script never reads a fatal stop as success.
    standalone::end_silently(fmt::format("fatal error {}", code_text(code)), 1);
}

}  // namespace

std::string code_text(std::uint32_t code) { return fmt::format("{:#x}", code); }

std::uint32_t last_fatal_code() { return fatal_code.load(); }

// Gives a copy made under the lock, so the caller keeps no reference to a string that another
// thread may replace.
std::optional<std::string> last_fatal_text() {
    std::lock_guard guard(fatal_text_lock);
    return fatal_text;
}

bool report_made() { return made.load(); }

void forget_reports() {
    made.store(false);
    fatal_code.store(0);
    std::lock_guard guard(fatal_text_lock);
    fatal_text.reset();
}

// With code 0x80000005 and no message this starts "Error code [80000005]"; with 0x90000005 the
// short bit is set too, and the heading, last file and registers are all left out.
std::string format_fault_report(std::optional<FaultRegisters> registers) {
    std::uint32_t code = fatal_code.load();
    std::string out;
    if (!(code & short_report_bit)) {
        out += (code & stop_bit) ? "Error code" : "Breakpoint";
        out += " [" + hex8(code) + "]";
        out += crlf;
    }
    std::optional<std::string> message = last_fatal_text();
    if (message && !message->empty()) {
        for (std::size_t i = 0; i < message->size(); ++i) {
            // Looks for the two characters backslash and n, not a line feed byte. A backslash at
            // the very end of the message has no partner and is copied as it is.
            if ((*message)[i] == '\\' && i + 1 < message->size() && (*message)[i + 1] == 'n') {
                out += crlf;
                ++i;
            } else {
                out += (*message)[i];
            }
        }
        out += crlf;
    }
    if (code & short_report_bit) return out;
    if (std::optional<std::string> file = last_file::name()) out += "Last file: `" + *file + "'" + std::string(crlf);
    if (registers) out += register_block(*registers);
    return out;
}

void report(const Error& fatal_error, std::optional<FaultRegisters> registers) {
    report(fatal_error.code, fatal_error.text, registers);
}

void report(std::uint32_t code, std::string_view message, std::optional<FaultRegisters> registers) {
    {
        std::lock_guard guard(fatal_text_lock);
        // The report is kept as zero-ended text, which a NUL inside the message would cut short,
        // so such a message is dropped whole. The reset also keeps an earlier message from
        // appearing under the new code.
        if (message.find('\0') == std::string_view::npos) {
            fatal_text.emplace(message);
        } else {
            fatal_text.reset();
        }
    }
    fatal_code.store(code);
    logfile::write_program_line(fmt::format("fatal::report: thread {}", thread_number()));

    bool stop = code & stop_bit;
    if (stop && !made.load()) standalone::show_end_dialog(strings::from_windows_1252(format_fault_report(registers)));

    std::string text = format_fault_report(registers);
    // One byte of the buffer is reserved for the closing NUL, written below at offset text.size().
    if (text.size() > standalone::report_buffer_size - 1) refuse_report("the report does not fit its buffer", code);
    // The exchange picks a single writer even when two threads fail at the same moment.
    if (!made.exchange(true)) {
        if (!standalone::write_report_bytes(0, text, "the fatal report").ok() ||
            !standalone::write_report_bytes(text.size(), std::string_view("\0", 1), "the fatal report").ok()) {
            refuse_report("past the end of a buffer", code);
        }
        logfile::set_log_enabled(true);
        logfile::write_line("Guru Meditation", true, 1);
        logfile::log_c_text(nullptr, text);
    }
    if (!stop) return;
    end_after_stop(code);
}

}  // namespace zelk::fatal
