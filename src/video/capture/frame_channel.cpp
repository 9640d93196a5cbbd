/*
 * Hands frames from one thread to another through a deque under one lock and one condition
 * variable, so each change wakes every waiter, which then checks its own condition.
 */
#include "video/capture/frame_channel.hpp"

namespace zelk::video {

bool FrameChannel::send(FrameBuffer& frame) {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [&] { return receiver_closed_ || frames_.size() < capacity; });
    if (receiver_closed_) return false;
    frames_.push_back(std::move(frame));
    changed_.notify_all();
    return true;
}

std::optional<FrameBuffer> FrameChannel::receive() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [&] { return sender_closed_ || !frames_.empty(); });
    // Empty after the wait means the sender has closed; frames queued before that are still handed
    // out first.
    if (frames_.empty()) return std::nullopt;
    FrameBuffer frame = std::move(frames_.front());
    frames_.pop_front();
    changed_.notify_all();
    return frame;
}

void FrameChannel::close_sender() {
    std::lock_guard guard(lock_);
    sender_closed_ = true;
    changed_.notify_all();
}

void FrameChannel::close_receiver() {
    std::lock_guard guard(lock_);
    receiver_closed_ = true;
    frames_.clear();
    changed_.notify_all();
}

}  // namespace zelk::video
