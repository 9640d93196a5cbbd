#include "net/dp_session/peer_link.hpp"

#include <utility>

#include "net/dp_session/link_thread.hpp"
#include "net/dp_session/wire_frames.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::net::dp_session::peer {

namespace {

// Drains the queue onto the stream until every sender is gone, a write fails or a control frame
// has gone out; then the stream is shut and the finished channel's sender dropped, which tells a
// closing session that this link is done.
void writer_loop(sync::Receiver<OutgoingMessage>& queue, LinkStream& stream) {
    while (auto message = queue.receive()) {
        if (!wire::write_frame(stream, message->payload).ok()) break;
        if (message->control) break;
    }
    (void)stream.shut_down();
}

}  // namespace

std::shared_ptr<PeerLink> start_writer(std::unique_ptr<LinkStream> stream) {
    auto handle = stream->second_handle();
    if (!handle.ok()) return nullptr;
    auto [queue, outgoing] = sync::channel<OutgoingMessage>(link_queue_capacity);
    auto [ended, finished] = sync::channel<WriterEnded>(1);
    auto link = std::make_shared<PeerLink>(std::move(queue), std::move(finished), std::move(stream));
    const bool started = start_link_thread(
        "link writer", [outgoing = std::make_shared<sync::Receiver<OutgoingMessage>>(std::move(outgoing)),
                        ended = std::make_shared<sync::Sender<WriterEnded>>(std::move(ended)),
                        writer = std::shared_ptr<LinkStream>(std::move(handle).value())]() mutable {
            writer_loop(*outgoing, *writer);
            outgoing.reset();
            writer.reset();
            ended.reset();
        });
    if (!started) return nullptr;
    return link;
}

void send_frame(PeerLink& link, Bytes frame) {
    switch (link.queue.try_send({std::move(frame), false})) {
        case sync::TrySend::Sent:
        case sync::TrySend::Disconnected:
            return;
        case sync::TrySend::Full:
            if (!link.cut.exchange(true)) logfile::write_program_line(too_slow_line);
            (void)link.stream->shut_down();
            return;
    }
}

}  // namespace zelk::net::dp_session::peer

namespace zelk::net::dp_session {

void send_control(PeerLink& link, std::uint8_t byte) {
    if (link.queue.try_send({Bytes{byte}, true}) != sync::TrySend::Sent) (void)link.stream->shut_down();
}

}  // namespace zelk::net::dp_session
