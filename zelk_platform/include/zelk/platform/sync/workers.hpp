// The worker threads beside the game thread: "input", "audio", "net receive" and "shutdown".
// A worker is started by its kind, runs its body with its thread number and kind, is detached,
// and tells that it ended through its done signal; the shutdown worker waits for the other three
// against one deadline of three seconds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/platform/sync/signal.hpp"

namespace zelk::sync {

enum class WorkerKind : std::uint8_t { Input = 0, Audio = 1, NetReceive = 2, Shutdown = 3 };
inline constexpr int worker_kinds = 4;
inline constexpr std::uint32_t worker_start_code = 0x80108601u;

std::string_view worker_name(WorkerKind kind);

// The owners a worker's body may use; defined by the program, passed through untouched here.
struct WorkerStartRecord;


// What the program supplies: the bodies of the first three kinds, the game log, the fatal report,
// the refusal end and the identity of a worker thread in reports.
struct WorkerHooks {
    Status (*body)(WorkerKind kind, const WorkerStartRecord* record) = nullptr;
    void (*game_log)(std::string_view text, bool end_line, std::uint8_t level) = nullptr;
    void (*report_fatal)(const Error& error) = nullptr;
    void (*end_with_text)(std::string_view text, int code) = nullptr;
    void (*thread_started)(std::uint32_t number, int kind) = nullptr;
    std::uint32_t (*next_thread_number)() = nullptr;
};
void set_worker_hooks(const WorkerHooks& hooks);

// Starts a worker of the kind; a Fatal 0x80108601 with no text when the thread cannot start.
Status start_worker(WorkerKind kind, const WorkerStartRecord* record);
// The shutdown worker's body.
Status shut_down_workers();
// Ends the calling worker thread (its done signal is set as on a normal end); on any other
// thread ends the process.
[[noreturn]] void end_this_thread();
[[noreturn]] void end_process(std::string_view text);

// Whether a worker's body is running, and the thread number of a kind's current worker.
bool worker_busy(WorkerKind kind);
void set_worker_busy(WorkerKind kind, bool busy);
std::uint32_t worker_thread_number(WorkerKind kind);
// The kind of the worker with this thread number, or -1.
int worker_kind_of(std::uint32_t thread_number);
// Waits until the shutdown worker has ended, at most the given milliseconds; gives whether it
// ended (true also when none was started).
bool wait_for_shutdown_worker(std::uint32_t most_milliseconds);
// Whether the calling thread was started here.
bool on_worker_thread();

// The shutdown worker's wait (seconds), changed by tests only.
void set_shutdown_wait_for_tests(std::uint32_t seconds);

}  // namespace zelk::sync
