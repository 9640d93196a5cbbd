// The connection list: the kinds of connection this machine offers (TCP/IP always, Steam when its
// binding is loaded), recorded afresh into the net store's connection table by every network
// screen, found again by provider id and copied into the store's chosen connection.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::net {

struct NetStore;

using ProviderId = std::array<std::uint8_t, 16>;

// {36E95EE0-8577-11CF-960C-0080C7534E82} in the usual GUID byte order.
inline constexpr ProviderId tcp_ip_provider{0xE0, 0x5E, 0xE9, 0x36, 0x77, 0x85, 0xCF, 0x11,
                                            0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82};
// "ZELK-STEAM-PROV" and a zero byte.
inline constexpr ProviderId steam_provider{'Z', 'E', 'L', 'K', '-', 'S', 'T', 'E', 'A', 'M', '-', 'P', 'R', 'O', 'V', 0};
inline constexpr const char* tcp_ip_connection_name = "Internet TCP/IP Connection For DirectPlay";
inline constexpr const char* steam_connection_name = "Steam (friends and lobbies)";

inline constexpr std::size_t connection_slots = 256;
inline constexpr std::uint32_t connection_past_count = 0x80A61010;
inline constexpr std::uint32_t connection_table_absent = 0x80A61011;
inline constexpr std::uint32_t session_past_count = 0x80A61030;
inline constexpr std::uint32_t session_table_absent = 0x80A61031;
inline constexpr std::size_t session_row_id = 64, session_row_password = 104;

// A kind offered before it is recorded.
struct ConnectionKind {
    std::vector<std::uint8_t> address;
    std::string name;
    ProviderId provider{};
};

struct ConnectionRecord {
    std::vector<std::uint8_t> address;
    std::array<std::uint8_t, 64> name{};  // cleaned, NUL-ended
    ProviderId provider{};
};

// One row of the sessions found (108 bytes): name, instance id, most and current players, the four
// user words and the password flag, as the session search writes them.
using SessionRow = std::array<std::uint8_t, 108>;

struct ConnectionTable {
    std::array<ConnectionRecord, connection_slots> connections{};
    std::array<SessionRow, connection_slots> sessions{};
    std::vector<std::uint8_t> address;  // of the connection being opened
};

// The kind's address is one service-provider chunk with the id as its data, led by the size chunk.
ConnectionKind make_connection_kind(std::string name, const ProviderId& provider);

// TCP/IP, then Steam when its binding is loaded.
std::vector<ConnectionKind> offered_kinds(bool steam_loaded);

// Starts the network side afresh and records every kind offered; yes when one was recorded. The
// receive worker having ended gives no and changes nothing. A failure while recording goes to the
// start-up step check under connection_found_step, which ends the program.
inline constexpr const char* connection_found_step = "net::connection_found";
Result<bool> connection_found(NetStore& store);

// The steps of the above after the kinds are known, with a recording failure given back.
Result<bool> record_connections(NetStore& store, std::span<const ConnectionKind> kinds);

// The index of the first record with the provider id, or none.
Result<std::optional<std::uint32_t>> find_connection(NetStore& store, const ProviderId& provider);

// The record's 64-byte name, as the connection list shows it.
Result<std::array<std::uint8_t, 64>> connection_name(NetStore& store, std::uint32_t index);

// A copy of a row of the sessions found, under the table access.
Result<SessionRow> session_row(NetStore& store, std::uint32_t index);

// Copies the record's name and provider id into the store's chosen connection.
Status connection_record(NetStore& store, std::uint32_t index);

// Counts bytes of the network's allocations: the store's count and the game's memory counters.
void count_network_bytes(NetStore& store, std::uint32_t bytes);

}  // namespace zelk::net
