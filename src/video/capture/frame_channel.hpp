// The bounded channel between the game thread and the frame writer: a send waits while four
// frames wait; a send after the writer has gone is refused; the writer's receive ends once the
// sender is closed and every frame is taken.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace zelk::video {

using FrameBuffer = std::vector<std::uint8_t>;

class FrameChannel {
  public:
    static constexpr std::size_t capacity = 4;

    // False when the receiver is gone (the frame is given back to the caller in `frame`).
    bool send(FrameBuffer& frame);
    std::optional<FrameBuffer> receive();
    void close_sender();
    void close_receiver();

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<FrameBuffer> frames_;
    bool sender_closed_ = false;
    bool receiver_closed_ = false;
};

}  // namespace zelk::video
