/*
 * Lists the places where Discord's socket may be, connects to one of them and exchanges framed
 * messages on it. A caller turns the folders into paths and tries connect_to_discord on them one
 * by one; that call sets the time-outs, connects, checks the peer's user and sends the handshake
 * before it gives out the descriptor, which the caller then owns. Each exchange is one frame out
 * and one frame in, so a successful send_frame leaves the stream at a frame boundary. A failed one
 * may leave it in the middle of a frame, so the descriptor has to be closed then, not used again.
 */
#include "discord/ipc_socket.hpp"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "discord/payloads.hpp"

namespace zelk::discord {

namespace {

// Paths are compared by their elements, without a look at the disk: "/tmp/" and "/tmp" count as
// different and both stay.
void add_directory(std::vector<std::filesystem::path>& list, std::filesystem::path path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

Result<void> write_all(int socket, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
        // SIGPIPE would by default end the process. The call may take only part of the bytes,
        // hence the loop.
        const ssize_t wrote = ::send(socket, bytes, length, MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return Error::recoverable(fmt::format("the write failed: {}", std::strerror(errno)));
        bytes += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return {};
}

// A length of zero returns at once without touching the socket, which is how an empty answer is
// read.
Result<void> read_all(int socket, std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t got = ::recv(socket, bytes, length, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the stream and sets no errno, so it has its own text. A time-out
        // comes back as a negative result and takes the next line.
        if (got == 0) return Error::recoverable("Discord closed the connection");
        if (got < 0) return Error::recoverable(fmt::format("the read failed: {}", std::strerror(errno)));
        bytes += got;
        length -= static_cast<std::size_t>(got);
    }
    return {};
}

void put_u32(std::uint8_t* at, std::uint32_t value) {
    // Low byte first whatever the machine's own order: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get_u32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

// Whether the far end of the connected socket runs as the user: another local user could plant a
// socket under a shared folder to be told the presence and this process's id.
bool peer_is(int socket, uid_t user) {
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == user;
}

}  // namespace

std::vector<std::filesystem::path> socket_directories(const char* runtime_dir, const char* temp_dir) {
    std::vector<std::filesystem::path> list;
    if (runtime_dir != nullptr) {
        const std::filesystem::path runtime(runtime_dir);
        add_directory(list, runtime);
        add_directory(list, runtime / "app/com.discordapp.Discord");
        add_directory(list, runtime / "snap.discord");
    }
    if (temp_dir != nullptr) add_directory(list, temp_dir);
    add_directory(list, "/tmp");
    return list;
}

std::vector<std::string> socket_paths(const std::vector<std::filesystem::path>& directories) {
    constexpr std::size_t address_room = sizeof(sockaddr_un{}.sun_path);  // 108
    std::vector<std::string> paths;
    // The number is the outer loop, so "discord-ipc-0" is tried in the last folder before
    // "discord-ipc-1" in the first.
    for (int n = 0; n <= 9; ++n) {
        for (const std::filesystem::path& directory : directories) {
            std::string path = (directory / fmt::format("discord-ipc-{}", n)).string();
            // The address needs one byte for its closing zero, so 107 bytes is the longest path
            // kept.
            if (path.find('\0') != std::string::npos || path.size() >= address_room) continue;
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

Result<void> send_frame(int socket, std::uint32_t opcode, std::string_view payload) {
    std::vector<std::uint8_t> frame(8 + payload.size());
    put_u32(frame.data(), opcode);
    put_u32(frame.data() + 4, static_cast<std::uint32_t>(payload.size()));
    std::memcpy(frame.data() + 8, payload.data(), payload.size());
    ZELK_TRY(write_all(socket, frame.data(), frame.size()));
    std::array<std::uint8_t, 8> head{};
    ZELK_TRY(read_all(socket, head.data(), head.size()));
    // Only the length of the answer is used. Its opcode and text are not looked at, so success
    // means that an answer came, not that Discord accepted the request.
    const std::uint32_t length = get_u32(head.data() + 4);
    // Checked before the vector is made, because the length comes from the other end and could ask
    // for almost 4 GiB. 65536 passes, 65537 does not.
    if (length > answer_room) return Error::bad_input(fmt::format("an answer of {} bytes", length));
    std::vector<std::uint8_t> answer(length);
    return read_all(socket, answer.data(), answer.size());
}

Result<int> connect_to_discord(const std::string& path, uid_t user, std::string_view application_id,
                               std::chrono::milliseconds io_timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return Error::bad_input("the path is too long");
    std::memcpy(address.sun_path, path.data(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return Error::recoverable("no socket");
    // From here on the descriptor is open, so each failing exit has to go through this to close
    // it.
    auto fail = [socket](std::string text) -> Result<int> {
        ::close(socket);
        return Error::recoverable(std::move(text));
    };
    // The time-outs bound the connect too (a socket whose queue is full).
    timeval timeout{};
    // Whole seconds and the rest in microseconds: 1500 ms gives 1 and 500000.
    timeout.tv_sec = static_cast<time_t>(io_timeout.count() / 1000);
    timeout.tv_usec = static_cast<suseconds_t>((io_timeout.count() % 1000) * 1000);
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail("not connected");
    // This has to come before the handshake, so that nothing is written to another user's socket.
    if (!peer_is(socket, user)) return fail("the socket belongs to another user");
    if (auto sent = send_frame(socket, handshake_opcode, handshake_payload(application_id)); !sent)
        return fail(sent.error().text);
    return socket;
}

}  // namespace zelk::discord
