/*
 * Plays the listening end of a Unix socket for tests of a client that talks in frames. One thread
 * accepts connections and serves them one after another, storing each frame it reads and sending
 * an answer of the configured length. The lock guards the frames, the connection count and the
 * current client's descriptor, which the test's thread also reads; the condition variable wakes
 * waiting tests after each change to the first two.
 */
#include "zelk/test/fake_discord.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zelk::test {

namespace {

constexpr std::uint32_t answer_opcode = 1;
constexpr std::uint32_t request_opcode = 1;

bool read_exactly(int socket, void* into, std::size_t length) {
    auto* bytes = static_cast<std::uint8_t*>(into);
    while (length > 0) {
        // A stream may hand over fewer bytes than asked for, so the loop goes on until all have
        // come. A closed connection or an error gives false, even after a partial read; a length
        // of 0 gives true without reading.
        const ssize_t got = ::recv(socket, bytes, length, 0);
        if (got <= 0) return false;
        bytes += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

FakeDiscord::FakeDiscord(const std::filesystem::path& path, PeerWays ways) : ways_(ways) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    EXPECT_EQ(::listen(listener_, 4), 0);
    thread_ = std::thread([this] { serve(); });
}

FakeDiscord::~FakeDiscord() {
    ::shutdown(listener_, SHUT_RDWR);
    {
        // Wakes a connection's read; the serving thread closes it.
        std::lock_guard guard(lock_);
        if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }
    thread_.join();
    ::close(listener_);
}

std::vector<PeerFrame> FakeDiscord::wait_for_frames(std::size_t count) {
    std::unique_lock guard(lock_);
    // Gives up after ten seconds and returns what has come so far, so the caller must check the
    // size itself.
    came_.wait_for(guard, std::chrono::seconds(10), [&] { return frames_.size() >= count; });
    return frames_;
}

int FakeDiscord::wait_for_connections(int count) {
    std::unique_lock guard(lock_);
    came_.wait_for(guard, std::chrono::seconds(10), [&] { return connections_ >= count; });
    return connections_;
}

void FakeDiscord::serve() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        int number = 0;
        {
            std::lock_guard guard(lock_);
            // Connections count from 0, and the number marks each frame with the connection it
            // came on.
            number = connections_++;
            client_ = client;
        }
        came_.notify_all();
        talk(client, number);
        // Closing under the lock, together with the reset to -1, keeps the destructor from
        // shutting down a descriptor number that has already been closed and perhaps reused.
        std::lock_guard guard(lock_);
        client_ = -1;
        ::close(client);
    }
}

void FakeDiscord::talk(int client, int number) {
    for (;;) {
        std::uint32_t head[2];
        if (!read_exactly(client, head, sizeof head)) return;
        // The header is two 32-bit words: the opcode, then the payload's length in bytes.
        PeerFrame frame{head[0], std::string(head[1], '\0'), number, {}};
        if (!read_exactly(client, frame.payload.data(), frame.payload.size())) return;
        frame.at = std::chrono::steady_clock::now();
        {
            std::lock_guard guard(lock_);
            frames_.push_back(frame);
        }
        came_.notify_all();
        // The request is stored before the connection drops, so a test can still wait for it;
        // connections from number 1 on are answered.
        if (ways_.close_on_first_request && number == 0 && frame.opcode == request_opcode) return;
        const std::uint32_t answer[2] = {answer_opcode, ways_.answer_length};
        std::string bytes(reinterpret_cast<const char*>(answer), sizeof answer);
        // The header states the full length, but the body stops at 131072 bytes: a length of
        // 200000 is announced as such and followed by 131072 letters.
        bytes += std::string(std::min<std::uint32_t>(ways_.answer_length, 1u << 17), 'a');
        ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
}

}  // namespace zelk::test
