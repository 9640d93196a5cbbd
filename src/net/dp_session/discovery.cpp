/*
 * Finds sessions through one shared datagram socket and a detached worker that reads the replies.
 * A search sends its requests and returns at once with what the table already lists, so the
 * replies it causes appear in later searches. The socket, table and worker are made by the first
 * search that needs them; after a run of failed receives the worker clears the shared state and
 * ends, and the next search makes a new set.
 */
#include "net/dp_session/discovery.hpp"

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/bonjour/heard.hpp"
#include "net/dp_session/discovery_targets.hpp"
#include "net/remembered_host.hpp"
#include "net/tailscale_peers.hpp"
#include "zelk/base/error.hpp"

namespace zelk::net::discovery {

namespace {

struct DiscoveryState {
    // Guards the table pointer, the socket and the source maker.
    std::mutex lock;
    std::shared_ptr<FoundHosts> table;
    UniqueFd socket;
    // Separate from the lock above because a search reads the clock while holding that one, and a
    // std::mutex cannot be taken twice by one thread. Where both are held, this one is taken
    // second.
    std::mutex clock_lock;
    std::function<TimePoint()> clock;
    std::function<std::unique_ptr<DatagramSource>(int)> source_maker;
};

DiscoveryState& discovery_state() {
    static DiscoveryState state;
    return state;
}

// The system's monotonic clock, or the one a test set.
TimePoint now_by(DiscoveryState& state) {
    std::lock_guard hold(state.clock_lock);
    // A set clock runs under clock_lock, so it must not call set_clock itself.
    return state.clock ? state.clock() : std::chrono::steady_clock::now();
}

// Reads from a descriptor it does not own; the UniqueFd handed to run_discovery beside it keeps
// that descriptor open.
class SocketSource final : public DatagramSource {
  public:
    explicit SocketSource(int socket) : socket_(socket) {}

    Received receive(std::span<std::uint8_t> buffer) override {
        sockaddr_storage from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) return {0, std::nullopt, errno};
        return {static_cast<std::size_t>(got), SocketAddress::from(from, size), 0};
    }
    void wait(std::chrono::milliseconds pause) override { std::this_thread::sleep_for(pause); }

  private:
    int socket_;
};

// Makes the socket, the table and the worker when none are held; false when the socket
// cannot be bound (the next search tries again).
bool ensure_search_socket(DiscoveryState& state) {
    // The caller holds the state's lock, so two searches cannot both find no socket and start two
    // workers.
    if (state.socket.valid()) return true;
    // Port 0 lets the system pick a free port; replies come back to that port.
    auto bound = bind_udp("0.0.0.0", 0);
    if (!bound) return false;
    UniqueFd socket = std::move(bound.value());
    // Without this option the system refuses a send to a broadcast address.
    const int on = 1;
    (void)::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    auto table = std::make_shared<FoundHosts>();
    // The duplicate refers to the same socket, so the worker receives the replies to what the
    // search sends, yet each side closes its own descriptor.
    UniqueFd duplicate(::fcntl(socket.get(), F_DUPFD_CLOEXEC, 3));
    if (duplicate.valid()) {
        // Made before the duplicate is moved into the thread; the move keeps the descriptor's
        // number, so the source stays valid.
        auto source = state.source_maker ? state.source_maker(duplicate.get()) : socket_source(duplicate.get());
        try {
            std::thread([table, duplicate = std::move(duplicate), source = std::move(source)]() mutable {
                run_discovery(std::move(table), std::move(duplicate), std::move(source));
            }).detach();
        } catch (const std::system_error&) {
            panic("failed to spawn thread");
        }
    }
    state.table = std::move(table);
    state.socket = std::move(socket);
    return true;
}

}  // namespace

std::unique_ptr<DatagramSource> socket_source(int socket) { return std::make_unique<SocketSource>(socket); }

// Doubles from 50 ms: failures 1 to 5 give 50, 100, 200, 400 and 800 ms, and from the sixth on it
// is 1000 ms. The count must be at least 1, since 0 would shift by a negative amount.
std::chrono::milliseconds failed_receive_pause(int failures) {
    if (failures >= 6) return std::chrono::milliseconds(1000);
    return std::chrono::milliseconds(50 << (failures - 1));
}

std::vector<FoundSession> search(std::string_view host_text, std::uint16_t port, const Id16& application_id) {
    auto& state = discovery_state();
    std::lock_guard hold(state.lock);
    if (!ensure_search_socket(state)) return {};
    const Request request = request_datagram(application_id);

    TargetSources sources;
    sources.host_text = host_text;
    sources.port = port;
    // A host typed in limits the search to that text and port; the other sources are gathered only
    // when the text is blank.
    if (trim_white_space(host_text).empty()) {
        sources.tailscale_peers = tailscale::peers_refreshing_when_due(now_by(state));
        sources.remembered_host = remembered_host();
        sources.heard = bonjour::heard_addresses();
    }
    // Send results are ignored, so one unreachable target does not keep the rest from being asked.
    for (const auto& target : choose_targets(sources)) {
        (void)::sendto(state.socket.get(), request.data(), request.size(), MSG_NOSIGNAL, target.raw(), target.length);
    }
    return state.table->listed(application_id, now_by(state));
}

std::optional<SocketAddress> host_of(const Id16& instance_id) {
    auto& state = discovery_state();
    std::lock_guard hold(state.lock);
    if (!state.table) return std::nullopt;
    return state.table->host_of(instance_id);
}

// The socket is kept open for the source, which reads from it.
void run_discovery(std::shared_ptr<FoundHosts> table, [[maybe_unused]] UniqueFd socket,
                   std::unique_ptr<DatagramSource> source) {
    std::vector<std::uint8_t> buffer(reply_buffer_size);
    int failures = 0;
    while (true) {
        const Received got = source->receive(buffer);
        // A reset or a refusal is an earlier send's target saying that nobody listens there.
        if (got.error_number == ECONNRESET || got.error_number == ECONNREFUSED) continue;
        // A datagram without a usable sender counts as a failure too. Only an unbroken run ends
        // the worker, since a good receive sets the count back to zero.
        if (got.error_number != 0 || !got.sender) {
            if (++failures >= failed_receives_most) break;
            source->wait(failed_receive_pause(failures));
            continue;
        }
        failures = 0;
        // Only the first got.size bytes belong to this datagram; the reused buffer may hold older
        // bytes behind them.
        const auto reply = read_reply(std::span(buffer).first(got.size));
        if (!reply) continue;
        SocketAddress host = *got.sender;
        // The host's address is taken from the datagram's sender, but its port from the reply.
        host.set_port(reply->port);
        (void)table->take_reply(reply->session, host, now_by(discovery_state()));
    }

    auto& state = discovery_state();
    {
        std::lock_guard hold(state.lock);
        // Clears the shared state only if it still holds this worker's table, so a newer set is
        // left alone.
        if (state.table == table) {
            state.socket = UniqueFd();
            state.table.reset();
        }
    }
    // The worker's own descriptor and its hold on the table go as it returns.
}

namespace testing {

void set_clock(std::function<TimePoint()> clock) {
    auto& state = discovery_state();
    std::lock_guard hold(state.clock_lock);
    // An empty function brings the steady clock back.
    state.clock = std::move(clock);
}

void set_source_maker(std::function<std::unique_ptr<DatagramSource>(int socket)> maker) {
    auto& state = discovery_state();
    std::lock_guard hold(state.lock);
    // Takes effect when the next search socket is made; a worker already running keeps its source.
    state.source_maker = std::move(maker);
}

bool holds_search_socket() {
    auto& state = discovery_state();
    std::lock_guard hold(state.lock);
    return state.socket.valid();
}

}  // namespace testing

}  // namespace zelk::net::discovery
