/*
 * Reads camera images on a detached thread that shares no state with the page but two channels,
 * whose closing is the one way to stop it.
 */
#include "save_code/qr_worker.hpp"

#include <thread>
#include <utility>

namespace zelk::save_code {

void run_qr_worker(sync::Receiver<QrJob> jobs, sync::Sender<QrReply> replies,
                   const saves::code::QrFrameReader& read) {
    for (;;) {
        std::optional<QrJob> job = jobs.receive();
        if (!job) return;
        QrReply reply = saves::code::read_qr_job(*job, read);
        // Lets go of the image before the reply goes out.
        job.reset();
        if (!replies.send(std::move(reply))) return;
    }
}

QrWorkerEnds start_qr_worker() {
    auto [job_sender, job_receiver] = sync::channel<QrJob>(1);
    // Practically without limit, so the worker does not wait for the page to collect replies.
    auto [reply_sender, reply_receiver] = sync::channel<QrReply>(SIZE_MAX);
    std::thread([jobs = std::move(job_receiver), replies = std::move(reply_sender)]() mutable {
        run_qr_worker(std::move(jobs), std::move(replies), saves::code::decode_qr_frame);
    }).detach();
    return {std::move(job_sender), std::move(reply_receiver)};
}

}  // namespace zelk::save_code
