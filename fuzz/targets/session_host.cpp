// Any bytes as a joined machine would send them to its host, after its hello: the host serves
// them (requests, data, pongs and whatever else) until they end, and the machine then leaves.
// Whatever came, the session keeps to its limits and the machine's players leave with it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>

#include "net/dp_session/host.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"

namespace {

using namespace zelk;
using namespace zelk::net;
using namespace zelk::net::dp_session;

// The machine's side in memory: its bytes, then the end of the stream; what the host writes
// goes nowhere.
struct Incoming {
    std::mutex lock;
    Bytes bytes;
    std::size_t at = 0;
    bool shut = false;
};

class MemoryLink final : public LinkStream {
  public:
    explicit MemoryLink(std::shared_ptr<Incoming> incoming) : incoming_(std::move(incoming)) {}
    Result<std::size_t> read_some(std::span<std::uint8_t> out) override {
        std::lock_guard hold(incoming_->lock);
        if (incoming_->shut) return std::size_t{0};
        const std::size_t n = std::min(out.size(), incoming_->bytes.size() - incoming_->at);
        std::copy_n(incoming_->bytes.begin() + static_cast<std::ptrdiff_t>(incoming_->at), n, out.begin());
        incoming_->at += n;
        return n;
    }
    Status write_all(std::span<const std::uint8_t>) override { return ok(); }
    Result<std::unique_ptr<LinkStream>> second_handle() override {
        return std::unique_ptr<LinkStream>(std::make_unique<MemoryLink>(incoming_));
    }
    Status shut_down() override {
        std::lock_guard hold(incoming_->lock);
        incoming_->shut = true;
        return ok();
    }
    Status set_read_limit(TimeLimit) override { return ok(); }
    Status set_write_limit(TimeLimit) override { return ok(); }

  private:
    std::shared_ptr<Incoming> incoming_;
};

void host_check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto host = DpSession::make({});
    const std::uint32_t own = request(*host, ask::CreatePlayer{"Host", {}}).value();
    (void)request(*host, ask::CreateGroup{"Race", {}});
    (void)request(*host, ask::AddToGroup{own + 1, own});

    auto incoming = std::make_shared<Incoming>();
    const Bytes hello = wire::encode_frame(frame::Hello{});
    wire::put_u32(incoming->bytes, static_cast<std::uint32_t>(hello.size()));
    wire::put_raw(incoming->bytes, hello);
    wire::put_raw(incoming->bytes, std::span<const std::uint8_t>(data, size));
    peer::serve_machine(host, std::make_unique<MemoryLink>(incoming));

    std::lock_guard hold(host->state_lock);
    const SessionState& state = host->state();
    host_check(state.players.size() <= most_players && state.groups.size() <= most_groups);
    host_check(state.description.current_players == state.players.size());
    for (const auto& [id, player] : state.players) {
        host_check(player.owner != 2);  // the machine left: its players are gone
        host_check(player.name.size() <= longest_name && player.data.size() <= longest_data);
    }
    for (const auto& [id, group] : state.groups) {
        host_check(group.members.size() <= most_members);
        for (const std::uint32_t member : group.members) host_check(state.players.contains(member));
    }
    for (const auto& message : state.receive_queue) host_check(!message.bytes.empty() && message.bytes.size() <= longest_message);
    host_check(state.latency.empty() && state.outstanding_pings.empty());
    return 0;
}
