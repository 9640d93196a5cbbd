// Loopback sockets for network tests: a listener on 127.0.0.1 at a port the system picks or the test's, its
// accepted connections, and connections to it. Every descriptor is closed with its owner.
#pragma once

#include <cstdint>

namespace zelk::test {

// A connected or listening socket's descriptor, closed when it goes (released() hands it on).
class Socket {
  public:
    explicit Socket(int descriptor = -1) : descriptor_(descriptor) {}
    Socket(Socket&& other) noexcept : descriptor_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    int release();

  private:
    int descriptor_;
};

class LoopbackListener {
  public:
    // On the port given, or one the system picks (0); fails the test when the port cannot be had.
    explicit LoopbackListener(std::uint16_t port = 0);
    std::uint16_t port() const { return port_; }
    // Waits for the next connection.
    Socket accept();

  private:
    Socket socket_;
    std::uint16_t port_ = 0;
};

// A connection to 127.0.0.1 at the port; an invalid socket when it is refused.
Socket connect_loopback(std::uint16_t port);

}  // namespace zelk::test
