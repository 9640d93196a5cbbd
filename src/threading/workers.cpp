/*
 * Starts the background workers and sets off their shut-down. start_record fills one shared record
 * of owner pointers and installs the hooks through which the sync layer and the fatal path call
 * back into this code; a worker's thread then arrives in run_body, which picks the body for its
 * kind. The quit word ties the ends together, since the input, audio and net bodies are each given
 * a pointer to it.
 */
#include "threading/workers.hpp"

#include <fmt/format.h>

#include "fatal/report.hpp"
#include "fatal/worker_link.hpp"
#include "logfile/game_log.hpp"
#include "audio/audio_thread.hpp"
#include "shell/window/game_clock.hpp"
#include "net/receive_worker.hpp"
#include "threading/input_worker.hpp"
#include "standalone/end.hpp"
#include "standalone/thread_number.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::threading {
namespace {

// Shared by all the workers and filled once; a null system pointer means it is not filled yet.
sync::WorkerStartRecord record;

// Picks the body by kind and keeps the worker marked busy for as long as that body runs. An
// unhandled kind is refused without touching a mark.
Status run_body(sync::WorkerKind kind, const sync::WorkerStartRecord* given) {
    if (kind == sync::WorkerKind::Input) {
        // The busy mark tells the shut-down that the input worker's body still runs.
        sync::set_worker_busy(kind, true);
        Status ran = run_input_worker(*given);
        sync::set_worker_busy(kind, false);
        return ran;
    }
    if (kind == sync::WorkerKind::NetReceive) {
        // The busy mark tells the shut-down that the net receive worker's body still runs.
        sync::set_worker_busy(kind, true);
        SystemOwner& system = *given->system;
        Status ran = net::take_messages(
            *given->network, {[&system] { return system::milliseconds(system.clock); }, &system.window.quit});
        sync::set_worker_busy(kind, false);
        return ran;
    }
    if (kind != sync::WorkerKind::Audio) return Error::bad_input("a worker body of no kind the program runs");
    // The busy mark tells the shut-down that the audio worker's body still runs.
    sync::set_worker_busy(kind, true);
    SystemOwner& system = *given->system;
    const audio::ThreadInputs inputs{[&system] { return system::milliseconds(system.clock); }, &system.window.quit,
                                     &system.window.focus,
                                     {&given->sounds->sets_store, &given->sounds->ten_list, &system.window.quit}};
    Status ran = audio::run_audio_thread(*given->audio, inputs);
    sync::set_worker_busy(kind, false);
    return ran;
}

void thread_started(std::uint32_t number, int kind) {
    fatal::set_thread_number(number);
    fatal::set_thread_worker_kind(kind);
}

void report_fatal(const Error& error) {
    fatal::report(error);
}

// The fatal path's way to the workers.
bool raise_quit() {
    // True only for the caller that turned the word from 0 to 1, so of several threads raising it
    // at once just one sees true.
    return record.system->window.quit.exchange(1) == 0;
}
void lower_quit() {
    record.system->window.quit.store(0);
}
bool start_shutdown() {
    return sync::start_worker(sync::WorkerKind::Shutdown, &record).ok();
}
void run_routine(int kind) {
    // Kind 3 runs the shut-down itself; other numbers go through run_body. The Status is dropped
    // because this hook returns nothing.
    Status result =
        kind == 3 ? sync::shut_down_workers() : run_body(static_cast<sync::WorkerKind>(kind), &record);
    (void)result;
}
[[noreturn]] void end_thread() {
    sync::end_this_thread();
}

}  // namespace

// Later calls return the record as first filled, whichever owners they pass. It holds plain
// pointers without ownership, so those owners must outlive the workers.
const sync::WorkerStartRecord& start_record(Owners& owners) {
    if (record.system == nullptr) {
        record = {owners.audio.get(),  owners.text_entry.get(), owners.sounds.get(),
                  owners.system.get(), owners.session.get(),    owners.network.get(),
                  owners.input.get()};
        sync::set_worker_hooks({run_body, logfile::write_line, report_fatal, standalone::end_with_text,
                                thread_started, fatal::next_thread_number});
        // Installed after the record is filled, because raise_quit and lower_quit go through
        // record.system without a null test.
        fatal::set_worker_link(
            {raise_quit, lower_quit, start_shutdown, sync::worker_kind_of, run_routine, end_thread});
    }
    return record;
}

Status start_workers(Owners& owners) {
    const sync::WorkerStartRecord& start = start_record(owners);
    for (auto kind : {sync::WorkerKind::Input, sync::WorkerKind::Audio, sync::WorkerKind::NetReceive}) {
        // The first failure returns at once; workers started before it keep running.
        ZELK_TRY(sync::start_worker(kind, &start));
    }
    return ok();
}

// Raises the quit word and starts the shut-down worker, unless the word was already 1, in which
// case a repeated request starts no second one.
Status request_quit(Owners& owners) {
    const sync::WorkerStartRecord& start = start_record(owners);
    const std::uint32_t was = owners.system->window.quit.exchange(1);
    Status outcome = ok();
    if (was != 1) {
        outcome = sync::start_worker(sync::WorkerKind::Shutdown, &start);
        // Puts the old value back, so the workers go on and a later request can try again.
        if (!outcome.ok()) owners.system->window.quit.store(was);
    }
    logfile::write_program_line(fmt::format(
        "threading::request_quit: ran (quitting was {}): {}", was == 1 ? 1 : 0,
        outcome.ok() ? std::string("Ok(())") : fmt::format("Err({})", debug_form(outcome.error()))));
    if (!outcome.ok()) return outcome;
    logfile::write_line("Leaving main loop...", true, 1);
    return ok();
}

}  // namespace zelk::threading
