/*
 * Passes device operations to the single installed backend. Each wrapper gives with_backend a
 * lambda, which runs under the slot's mutex, so two threads' operations never overlap, and
 * installing a backend waits for a running one.
 */
#include "input/device_backend.hpp"

#include <mutex>

namespace zelk::input {
namespace {

struct DeviceSlot {
    std::mutex lock;
    std::unique_ptr<DeviceBackend> backend;
};
// A function-local static: made at first use, and C++ lets only one thread make it.
DeviceSlot& device_slot() {
    static DeviceSlot slot;
    return slot;
}

// Runs one operation on the backend (null when there is none) under the slot's lock.
template <typename Operation>
auto with_backend(Operation&& operation) {
    DeviceSlot& slot = device_slot();
    // std::mutex is not recursive, so an operation must not call another wrapper of this file.
    std::lock_guard guard(slot.lock);
    return operation(slot.backend.get());
}

}  // namespace

void install_backend(std::unique_ptr<DeviceBackend> backend) {
    // device_slot takes no lock, so it can be called in here; the old backend is destroyed with
    // the lock still held.
    with_backend([&](DeviceBackend*) { device_slot().backend = std::move(backend); });
}

std::vector<DeviceInfo> backend_devices() {
    return with_backend([](DeviceBackend* b) { return b ? b->list_devices() : std::vector<DeviceInfo>{}; });
}

PadReading backend_read(std::uint64_t index) {
    return with_backend([&](DeviceBackend* b) {
        if (b) return b->read_pad(index);
        PadReading none;
        // Lets the caller tell a missing backend from an answer by the pad.
        none.connected = read_no_backend;
        return none;
    });
}

void backend_set_acquired(std::uint64_t index, bool acquired) {
    with_backend([&](DeviceBackend* b) {
        if (b) b->set_acquired(index, acquired);
    });
}

void backend_set_autocentre(std::uint64_t index, bool on) {
    with_backend([&](DeviceBackend* b) {
        if (b) b->set_autocentre(index, on);
    });
}

void backend_set_gain(std::uint64_t index, std::uint32_t gain) {
    with_backend([&](DeviceBackend* b) {
        if (b) b->set_gain(index, gain);
    });
}

void backend_put_effect(std::uint64_t index, std::uint32_t effect, const EffectDescription& description,
                        std::uint8_t mode) {
    with_backend([&](DeviceBackend* b) {
        if (b) b->put_effect(index, effect, description, mode);
    });
}

void backend_remove_effect(std::uint64_t index, std::uint32_t effect) {
    with_backend([&](DeviceBackend* b) {
        if (b) b->remove_effect(index, effect);
    });
}

}  // namespace zelk::input
