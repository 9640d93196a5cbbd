// The sending end of a link to another machine: a queue of frames that one writer thread drains
// onto the stream, so that no sender ever writes or waits. A machine whose queue fills up (4,096
// frames waiting) cannot follow and is cut: its stream is shut, which ends its reader too.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/wire_cursor.hpp"
#include "zelk/platform/sync/channel.hpp"

namespace zelk::net::dp_session {

inline constexpr std::size_t link_queue_capacity = 4096;
inline constexpr std::string_view too_slow_line = "net: a machine is too slow to follow and is cut";

// A frame, or a one-byte control frame (goodbye, put out) after which the writer ends the link.
struct OutgoingMessage {
    Bytes payload;
    bool control = false;
};

// Nothing is ever sent on the finished channel: its receiver sees it disconnected once the
// writer has ended.
struct WriterEnded {};

struct PeerLink {
    sync::Sender<OutgoingMessage> queue;
    sync::Receiver<WriterEnded> finished;
    std::unique_ptr<LinkStream> stream;  // kept to shut the link down
    std::atomic<bool> cut{false};

    PeerLink(sync::Sender<OutgoingMessage> queue, sync::Receiver<WriterEnded> finished,
             std::unique_ptr<LinkStream> stream)
        : queue(std::move(queue)), finished(std::move(finished)), stream(std::move(stream)) {}
};

}  // namespace zelk::net::dp_session

namespace zelk::net::dp_session::peer {

// Starts the link's writer on a second handle of the stream; none when that handle or the thread
// cannot be made. The link keeps the stream given.
std::shared_ptr<PeerLink> start_writer(std::unique_ptr<LinkStream> stream);

// Queues a frame without waiting. A full queue cuts the machine (the too-slow line once per link,
// then the stream shut); a frame for a writer that has ended is dropped.
void send_frame(PeerLink& link, Bytes frame);

}  // namespace zelk::net::dp_session::peer

namespace zelk::net::dp_session {

// Queues a control frame without waiting; where it cannot go (queue full, writer ended) the
// stream is shut at once.
void send_control(PeerLink& link, std::uint8_t byte);

}  // namespace zelk::net::dp_session
