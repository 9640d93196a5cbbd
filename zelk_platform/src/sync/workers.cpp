#include "zelk/platform/sync/workers.hpp"

#include <pthread.h>
#include <time.h>

#include <fmt/format.h>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "zelk/platform/platform_hooks.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::sync {
namespace {

constexpr std::array<std::string_view, worker_kinds> names = {"input", "audio", "net receive", "shutdown"};

struct WorkerRecord {
    std::mutex lock;
    std::shared_ptr<Signal> done;
    std::atomic<std::uint32_t> thread_number{0};
    std::atomic<bool> busy{false};
};

std::array<WorkerRecord, worker_kinds> records;
WorkerHooks hooks;
std::atomic<std::uint32_t> local_counter{1};
std::atomic<std::uint32_t> shutdown_wait{3};

thread_local bool started_here = false;

// The payload that ends a worker's body without a panic report.
struct StopMarker {};

struct WorkerStart {
    const WorkerStartRecord* record;
    WorkerKind kind;
    std::uint32_t number;
    std::shared_ptr<Signal> signal;
};

std::uint32_t next_number() {
    return hooks.next_thread_number ? hooks.next_thread_number() : local_counter.fetch_add(1);
}

void game_log(std::string_view text, bool end_line) {
    if (hooks.game_log) hooks.game_log(text, end_line, 2);
}

timespec now_monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

Status run_body(WorkerKind kind, const WorkerStartRecord* record) {
    if (kind == WorkerKind::Shutdown) return shut_down_workers();
    if (!hooks.body) return ok();
    return hooks.body(kind, record);
}

void* worker_main(void* argument) {
    std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(argument));
    started_here = true;
    const std::string_view name = names[static_cast<int>(start->kind)];
    if (hooks.thread_started) hooks.thread_started(start->number, static_cast<int>(start->kind));
    try {
        Status result = run_body(start->kind, start->record);
        if (!result.ok()) {
            const Error& error = result.error();
            if (error.kind == ErrorKind::Fatal) {
                logfile::write_program_line(fmt::format(
                    "threading: the {} thread raises fatal error 0x{:x} {}", name, error.code, error.text));
                if (hooks.report_fatal) hooks.report_fatal(error);
            } else {
                end_process(fmt::format("threading: the {} thread refused: {}", name, error.text));
            }
        }
    } catch (const StopMarker&) {
    } catch (...) {
        end_process(fmt::format("sync: the thread {} ({}) panicked", start->number, name));
    }
    start->signal->set();
    return nullptr;
}

}  // namespace

std::string_view worker_name(WorkerKind kind) {
    return names[static_cast<int>(kind)];
}

void set_worker_hooks(const WorkerHooks& given) {
    hooks = given;
}

Status start_worker(WorkerKind kind, const WorkerStartRecord* record) {
    WorkerRecord& slot = records[static_cast<int>(kind)];
    slot.busy.store(false);
    const std::uint32_t number = next_number();
    slot.thread_number.store(number);
    auto signal = std::make_shared<Signal>();
    auto* start = new WorkerStart{record, kind, number, signal};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 2u << 20);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attributes, worker_main, start);
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        delete start;
        return Error::fatal(worker_start_code, "");
    }
    std::string thread_name(names[static_cast<int>(kind)].substr(0, 15));
    pthread_setname_np(thread, thread_name.c_str());
    pthread_detach(thread);
    std::lock_guard hold(slot.lock);
    slot.done = std::move(signal);
    return ok();
}

Status shut_down_workers() {
    game_log("SHUTDOWN:START", true);
    set_worker_busy(WorkerKind::Shutdown, true);
    std::array<std::shared_ptr<Signal>, 3> taken;
    for (int kind = 0; kind < 3; ++kind) {
        std::lock_guard hold(records[kind].lock);
        taken[kind] = std::move(records[kind].done);
    }
    timespec deadline = now_monotonic();
    deadline.tv_sec += shutdown_wait.load();
    bool timed_out = false;
    for (int kind : {2, 1, 0}) {
        if (!taken[kind]) continue;
        if (taken[kind]->wait_until(deadline.tv_sec, static_cast<std::uint32_t>(deadline.tv_nsec)) == SignalWait::TimedOut) {
            timed_out = true;
            break;
        }
    }
    taken = {};
    game_log("SHUTDOWN:workers", false);  // the game log puts the blank after a piece
    game_log(timed_out ? "timed out" : "ended", true);
    set_worker_busy(WorkerKind::Shutdown, false);
    game_log("SHUTDOWN:DONE", true);
    return ok();
}

void end_this_thread() {
    if (started_here) throw StopMarker{};
    end_process("sync: a thread not started here was to end itself");
}

void end_process(std::string_view text) {
    if (platform_hooks::installed() && platform_hooks::get().end_hook)
        platform_hooks::get().end_hook(text, 1);
    std::fprintf(stderr, "zelk: ending: %.*s\n", static_cast<int>(text.size()), text.data());
    std::_Exit(1);
}

bool worker_busy(WorkerKind kind) {
    return records[static_cast<int>(kind)].busy.load();
}
void set_worker_busy(WorkerKind kind, bool busy) {
    records[static_cast<int>(kind)].busy.store(busy);
}
std::uint32_t worker_thread_number(WorkerKind kind) {
    return records[static_cast<int>(kind)].thread_number.load();
}

int worker_kind_of(std::uint32_t thread_number) {
    for (int kind = 0; kind < worker_kinds; ++kind) {
        if (records[kind].thread_number.load() == thread_number && thread_number != 0) return kind;
    }
    return -1;
}

bool wait_for_shutdown_worker(std::uint32_t most_milliseconds) {
    std::shared_ptr<Signal> signal;
    {
        WorkerRecord& slot = records[static_cast<int>(WorkerKind::Shutdown)];
        std::lock_guard hold(slot.lock);
        signal = slot.done;
    }
    if (!signal) return true;
    timespec deadline = now_monotonic();
    deadline.tv_sec += most_milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(most_milliseconds % 1000) * 1'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) deadline.tv_sec += 1, deadline.tv_nsec -= 1'000'000'000;
    return signal->wait_until(deadline.tv_sec, static_cast<std::uint32_t>(deadline.tv_nsec)) == SignalWait::Signalled;
}

bool on_worker_thread() {
    return started_here;
}

void set_shutdown_wait_for_tests(std::uint32_t seconds) {
    shutdown_wait.store(seconds);
}

}  // namespace zelk::sync
