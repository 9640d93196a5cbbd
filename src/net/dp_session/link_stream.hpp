// A peer link's byte stream: a TCP connection (a connected socket) or a Steam link. Every
// stream offers the same operations, so the framing and the session layer never ask which one
// they hold.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "zelk/base/error.hpp"

namespace zelk::net::dp_session {

inline constexpr std::string_view link_ended_early = "the link ended inside a frame";
inline constexpr std::string_view link_timed_out = "the link's wait ran past its time limit";
inline constexpr std::string_view link_cut = "the other machine reset the link";

using TimeLimit = std::optional<std::chrono::milliseconds>;

// Whether a link's error says that the other side closed or reset the connection (the stream
// ended, or was reset or aborted), rather than that it stayed silent or this side failed.
bool closed_by_other_side(const Error& error);

class LinkStream {
  public:
    virtual ~LinkStream() = default;

    // At most out.size() bytes as they arrive; 0 at the end of the stream.
    virtual Result<std::size_t> read_some(std::span<std::uint8_t> out) = 0;
    virtual Status write_all(std::span<const std::uint8_t> bytes) = 0;
    // A second handle on the same connection.
    virtual Result<std::unique_ptr<LinkStream>> second_handle() = 0;
    // Ends the connection both ways; blocked reads and writes on every handle return.
    virtual Status shut_down() = 0;
    virtual Status set_read_limit(TimeLimit limit) = 0;
    virtual Status set_write_limit(TimeLimit limit) = 0;

    // Exactly out.size() bytes; an end before them is "the link ended inside a frame".
    Status read_exact(std::span<std::uint8_t> out);
};

// A connected socket's stream. It owns the descriptor and closes it when it goes.
class SocketLink final : public LinkStream {
  public:
    // Turns Nagle's algorithm off where the socket is TCP (a failure is ignored).
    explicit SocketLink(int descriptor);
    ~SocketLink() override;
    SocketLink(const SocketLink&) = delete;
    SocketLink& operator=(const SocketLink&) = delete;

    Result<std::size_t> read_some(std::span<std::uint8_t> out) override;
    Status write_all(std::span<const std::uint8_t> bytes) override;
    Result<std::unique_ptr<LinkStream>> second_handle() override;
    Status shut_down() override;
    Status set_read_limit(TimeLimit limit) override;
    Status set_write_limit(TimeLimit limit) override;

  private:
    int descriptor_;
};

}  // namespace zelk::net::dp_session
