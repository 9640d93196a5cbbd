// The QR reading worker: a thread of its own that takes grey camera images through a channel of
// one place and answers each with the code or part text it read, or none, in the jobs' order. It
// ends when the page drops either end of its channels.
#pragma once

#include "zelk/core/saves/code/qr.hpp"
#include "zelk/platform/sync/channel.hpp"

namespace zelk::save_code {

using saves::code::QrJob;
using saves::code::QrReply;

struct QrWorkerEnds {
    sync::Sender<QrJob> jobs;
    sync::Receiver<QrReply> replies;
};

// Makes the channels and starts the worker, detached.
QrWorkerEnds start_qr_worker();

// The worker's whole life: each job read (read_qr_job) and replied until the jobs' sender is gone
// with no job waiting, or a reply finds no receiver.
void run_qr_worker(sync::Receiver<QrJob> jobs, sync::Sender<QrReply> replies,
                   const saves::code::QrFrameReader& read);

}  // namespace zelk::save_code
