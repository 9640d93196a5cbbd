/*
 * Keeps one text behind a mutex and one port number in an atomic, shared by the whole process. The
 * text is cleaned before the lock is taken, and readers get their own copy.
 */
#include "net/remembered_host.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>

#include "net/dp_session/discovery_targets.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"

namespace zelk::net {

namespace {

struct RememberedHost {
    std::mutex lock;
    std::string text;
};

RememberedHost& remembered() {
    static RememberedHost slot;
    return slot;
}

std::atomic<std::uint16_t> port_in_use{0};

}  // namespace

void remember_host(std::span<const std::uint8_t> text) {
    // Without a zero byte `end` is the span's end, so the whole text is kept.
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(end - text.begin()));
    std::string kept(discovery::trim_white_space(sdl::lossy_utf8(bytes)));
    auto& slot = remembered();
    std::lock_guard hold(slot.lock);
    slot.text = std::move(kept);
}

std::string remembered_host() {
    auto& slot = remembered();
    std::lock_guard hold(slot.lock);
    return slot.text;
}

void set_port_in_use(std::uint16_t port) { port_in_use.store(port); }

// Reading and clearing are one atomic step, so two takers can't both get the same port.
std::uint16_t take_port_in_use() { return port_in_use.exchange(0); }

}  // namespace zelk::net
