// The two operations through which the memory layer reaches its host: one for report lines,
// one for refusals that cannot be handled. Installed once by the run entry; until then
// report lines are dropped and a refusal stops the calling thread with a panic.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <source_location>
#include <string_view>

namespace zelk::host_hooks {

struct HostHooks {
    // One report line, without a line end; the hook copies what it keeps. Called from any thread.
    void (*report)(std::string_view line) = nullptr;
    // The what text and the why text of a refusal. The host ends the program and does not return.
    void (*refused)(std::string_view what, std::string_view why) = nullptr;
    // Each block of sound the platform mixed: 16-bit samples, left then right. Called from the
    // sound layer's mixing thread; the hook must not block.
    void (*sound)(const std::int16_t* samples, std::size_t count) = nullptr;
};

// A once-set cell of hooks. The process has one (used by the free functions below); tests may
// make their own.
class HookCell {
public:
    // Stores the hooks if none are stored yet; a later call does nothing.
    void install(HostHooks hooks);
    bool installed() const { return done_.load(std::memory_order_acquire); }
    // Hands the line to the report hook when one is installed; drops it otherwise.
    void report(std::string_view line) const;
    // Hands a mixed block to the sound hook when one is installed.
    void sound(const std::int16_t* samples, std::size_t count) const;
    // Calls the refused hook when installed; if there is none, or it returns, panics with
    // "{what}: refused: BadInput(\"{why}\")".
    [[noreturn]] void report_refused(std::string_view what, std::string_view why) const;

private:
    std::once_flag once_;
    std::atomic<bool> done_{false};
    HostHooks hooks_{};
};

HookCell& process_cell();

inline void install(HostHooks hooks) { process_cell().install(hooks); }
inline bool installed() { return process_cell().installed(); }
inline void report(std::string_view line) { process_cell().report(line); }
inline void sound(const std::int16_t* samples, std::size_t count) { process_cell().sound(samples, count); }
[[noreturn]] inline void report_refused(std::string_view what, std::string_view why) {
    process_cell().report_refused(what, why);
}

}  // namespace zelk::host_hooks

namespace zelk {
// Offsets and sizes in report lines: lower-case hex with "0x" and no padding (0xfe, 0x100).
std::string hex(unsigned long long value);
}  // namespace zelk
