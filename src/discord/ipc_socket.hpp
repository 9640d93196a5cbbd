// Discord's local socket: where it may be ("discord-ipc-0" to "-9" in a few folders), the frames
// on it (u32 opcode, u32 length, JSON; little-endian) and the connection with its handshake.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::discord {

inline constexpr std::uint32_t handshake_opcode = 0;
inline constexpr std::uint32_t request_opcode = 1;
inline constexpr std::uint32_t answer_room = 65536;  // the longest answer taken

// The folders searched, in order, a folder equal to an earlier one left out: XDG_RUNTIME_DIR, its
// "app/com.discordapp.Discord" and "snap.discord", TMPDIR, then "/tmp". Null: the variable unset.
std::vector<std::filesystem::path> socket_directories(const char* runtime_dir, const char* temp_dir);
// The socket paths tried, names 0 to 9 each through every folder; a path holding a zero byte or
// of 108 bytes or more (too long for a socket address) is left out.
std::vector<std::string> socket_paths(const std::vector<std::filesystem::path>& directories);

// Writes one frame, then reads one answer frame and drops it; an answer longer than 65536 bytes
// is an error. Errors name what failed.
Result<void> send_frame(int socket, std::uint32_t opcode, std::string_view payload);

// A connection to the socket at the path whose far end runs as the user, with 5-second read and
// write time-outs, introduced with the handshake; none (closed) when any of that fails.
Result<int> connect_to_discord(const std::string& path, uid_t user, std::string_view application_id,
                               std::chrono::milliseconds io_timeout = std::chrono::seconds(5));

}  // namespace zelk::discord
