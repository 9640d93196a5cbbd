// LAN discovery's searching side: one process-wide search socket and table of hosts heard, made
// by the first search with the worker that receives the replies into the table; each search
// sends its requests and reads what earlier replies left. The TCP/IP join looks its host up in
// the same table.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "net/dp_session/found_hosts.hpp"

namespace zelk::net::discovery {

// The sessions of the application id heard from the targets of the host text, least recently
// heard first. Any failure gives an empty list.
std::vector<FoundSession> search(std::string_view host_text, std::uint16_t port, const Id16& application_id);

// The address of the host of a session heard, under the discovery lock and then the table's.
std::optional<SocketAddress> host_of(const Id16& instance_id);

// One receive of the worker: a datagram's size and sender, or the error number.
struct Received {
    std::size_t size = 0;
    std::optional<SocketAddress> sender;  // none for a family other than IPv4 or IPv6
    int error_number = 0;                 // 0: a datagram came
};

// Where the worker's datagrams come from and how it waits after a failed receive.
class DatagramSource {
  public:
    virtual ~DatagramSource() = default;
    virtual Received receive(std::span<std::uint8_t> buffer) = 0;
    virtual void wait(std::chrono::milliseconds pause) = 0;
};

// The receiving worker's body: replies into the table until twelve receives in a row fail,
// when it drops the process's socket and table if they are still its own.
void run_discovery(std::shared_ptr<FoundHosts> table, UniqueFd socket, std::unique_ptr<DatagramSource> source);

// The wait after the nth failed receive in a row: 50 ms doubling, at most 1 s.
std::chrono::milliseconds failed_receive_pause(int failures);
inline constexpr int failed_receives_most = 12;

// What tests set in place of the system's: the clock of last heard and of the 4-second rule, and
// the maker of the worker's source over its socket.
namespace testing {
void set_clock(std::function<TimePoint()> clock);
void set_source_maker(std::function<std::unique_ptr<DatagramSource>(int socket)> maker);
// Whether a search socket and table are held now.
bool holds_search_socket();
}  // namespace testing

// The source the worker uses on its socket: a blocking receive, a real sleep.
std::unique_ptr<DatagramSource> socket_source(int socket);

}  // namespace zelk::net::discovery
