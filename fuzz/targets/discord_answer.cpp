// Any bytes as what Discord's socket answers a frame with: the frame is sent, then the answer's
// head (opcode, length) and body are read and dropped. The send succeeds exactly when the bytes
// hold a whole head and a body of the length it gives, at most 65,536 bytes; never a fault, and
// never a read past what the far end sent.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "discord/ipc_socket.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Within what a local socket holds before its writer would wait for a reader.
    size = std::min<std::size_t>(size, 100'000);
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
    for (std::size_t at = 0; at < size;) {
        const ssize_t wrote = ::send(ends[1], data + at, size - at, MSG_NOSIGNAL);
        if (wrote <= 0) std::abort();
        at += static_cast<std::size_t>(wrote);
    }
    ::shutdown(ends[1], SHUT_WR);
    const bool sent = zelk::discord::send_frame(ends[0], zelk::discord::request_opcode, "{\"cmd\":\"SET_ACTIVITY\"}").ok();
    std::uint32_t length = 0;
    for (int i = 3; i >= 0 && size >= 8; --i) length = length << 8 | data[4 + i];
    const bool whole = size >= 8 && length <= zelk::discord::answer_room && size - 8 >= length;
    ::close(ends[0]);
    ::close(ends[1]);
    if (sent != whole) std::abort();
    return 0;
}
