// The program's side of the worker threads: the owners each worker is given, the start of the
// input, audio and net receive workers, the quit request that starts the shutdown worker, and the
// link through which the fatal path reaches them.
#pragma once

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/sync/workers.hpp"

namespace zelk::sync {
struct WorkerStartRecord {
    AudioOwner* audio = nullptr;
    TextEntryOwner* text_entry = nullptr;
    SoundsOwner* sounds = nullptr;
    SystemOwner* system = nullptr;
    Session* session = nullptr;
    net::NetStore* network = nullptr;
    input::InputStore* input = nullptr;
};
}  // namespace zelk::sync

namespace zelk::threading {

// The start record of the owners (kept for the rest of the run), with the worker layer's hooks
// and the fatal path's link installed.
const sync::WorkerStartRecord& start_record(Owners& owners);

// Starts input, audio and net receive in this order; the first failure is given back.
Status start_workers(Owners& owners);

// Sets the quit flag and starts the shutdown worker when it was clear; logs
// "threading::request_quit: ran (quitting was {was}): {outcome}".
Status request_quit(Owners& owners);

}  // namespace zelk::threading
