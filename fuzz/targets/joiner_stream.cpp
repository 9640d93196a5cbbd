// Any bytes as the host's stream at a joining machine: its answer to the hello (a welcome, a
// refusal or a password challenge, then the answer to the proof), then every frame the joiner's
// host reader follows until the stream ends. The join succeeds or fails, the reader ends with the
// stream and loses the session; never a fault, whatever the frames hold.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/dp_session/close.hpp"
#include "net/dp_session/join.hpp"
#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/session.hpp"

namespace {

using namespace zelk::net::dp_session;

// The host's bytes, shared by the joiner's reading and writing handles; what the joiner writes
// is dropped.
struct HostBytes {
    std::mutex lock;
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    bool shut = false;
};

class FedLink final : public LinkStream {
public:
    FedLink(std::shared_ptr<HostBytes> host, bool reads) : host_(std::move(host)), reads_(reads) {}
    zelk::Result<std::size_t> read_some(std::span<std::uint8_t> out) override {
        std::lock_guard hold(host_->lock);
        if (!reads_ || host_->shut) return std::size_t{0};
        const std::size_t n = std::min(out.size(), host_->bytes.size() - host_->at);
        if (n > 0) std::memcpy(out.data(), host_->bytes.data() + host_->at, n);
        host_->at += n;
        return n;
    }
    zelk::Status write_all(std::span<const std::uint8_t>) override {
        std::lock_guard hold(host_->lock);
        if (host_->shut) return zelk::Error::recoverable("the link is shut");
        return zelk::ok();
    }
    zelk::Result<std::unique_ptr<LinkStream>> second_handle() override {
        return std::unique_ptr<LinkStream>(std::make_unique<FedLink>(host_, false));
    }
    zelk::Status shut_down() override {
        std::lock_guard hold(host_->lock);
        host_->shut = true;
        return zelk::ok();
    }
    zelk::Status set_read_limit(TimeLimit) override { return zelk::ok(); }
    zelk::Status set_write_limit(TimeLimit) override { return zelk::ok(); }

private:
    std::shared_ptr<HostBytes> host_;
    bool reads_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto host = std::make_shared<HostBytes>();
    host->bytes.assign(data, data + size);
    SessionTiming timing;
    timing.close_deadline = std::chrono::milliseconds(20);
    const std::uint8_t password[] = {'p', 'w'};
    auto joined = join(std::make_unique<FedLink>(host, true), 2300, password, timing);
    if (!joined.ok()) return 0;
    const std::shared_ptr<DpSession> session = std::move(joined).value();
    // The host reader has the rest of the bytes: it ends at their end (or at a frame that ends
    // the link) and loses the session.
    for (;;) {
        {
            std::lock_guard hold(session->state_lock);
            if (session->state().lost) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(*session);
    return 0;
}
