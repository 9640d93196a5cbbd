// A device backend of the tests' own: a list of pads the test plugs in and pulls out, each with
// the reading it answers, and a record of the acquired states the input side set and of every
// force-feedback call in order. While a
// FakePadsInstalled lives the fake is the global device slot's backend.
#pragma once

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "input/device_backend.hpp"

namespace zelk::test {

struct FakePad {
    input::DeviceInfo info;
    input::PadReading reading;
    bool acquired = false;
    bool plugged = true;
};

// A pad named `name` whose identity starts with `tag`; `axes` set bits of the axis mask.
inline input::DeviceInfo fake_device(const std::string& name, std::uint8_t tag, std::uint32_t axes = 0x3F,
                                     std::uint8_t device_class = input::class_gamepad) {
    input::DeviceInfo info;
    info.name = name;
    info.identity[0] = tag;
    info.identity[15] = 0x5A;
    info.axis_mask = axes;
    info.axis_count = static_cast<std::uint32_t>(__builtin_popcount(axes));
    info.button_count = 10;
    info.hat_count = 1;
    info.device_class = device_class;
    return info;
}

// One force-feedback call a backend received.
struct EffectCall {
    enum class Kind { Put, Remove, Gain, Autocentre } kind;
    std::uint64_t index = 0;
    std::uint32_t identity = 0;  // put and remove
    input::EffectDescription description;  // put
    std::uint32_t value = 0;  // put: the mode; gain; autocentre: 1 on
    friend bool operator==(const EffectCall&, const EffectCall&) = default;
};

class FakePads : public input::DeviceBackend {
  public:
    std::vector<EffectCall> take_calls() {
        std::lock_guard guard(lock_);
        return std::exchange(calls_, {});
    }
    // Every pad ever plugged keeps its place; a pulled-out pad is not listed.
    std::size_t plug(input::DeviceInfo info) {
        std::lock_guard guard(lock_);
        for (std::size_t i = 0; i < pads_.size(); ++i)
            if (pads_[i].info.identity == info.identity) {
                pads_[i].plugged = true;
                return i;
            }
        pads_.push_back({std::move(info), {}, false, true});
        pads_.back().reading.connected = input::read_connected;
        return pads_.size() - 1;
    }
    void pull(std::size_t index) {
        std::lock_guard guard(lock_);
        pads_.at(index).plugged = false;
    }
    void set_reading(std::size_t index, const input::PadReading& reading) {
        std::lock_guard guard(lock_);
        pads_.at(index).reading = reading;
        pads_.at(index).reading.connected = input::read_connected;
    }
    bool acquired(std::size_t index) {
        std::lock_guard guard(lock_);
        return pads_.at(index).acquired;
    }

    std::vector<input::DeviceInfo> list_devices() override {
        std::lock_guard guard(lock_);
        std::vector<input::DeviceInfo> listed;
        for (const FakePad& pad : pads_)
            if (pad.plugged) listed.push_back(pad.info);
        return listed;
    }
    // The index is the place in the current list, as the input side knows it.
    input::PadReading read_pad(std::uint64_t index) override {
        std::lock_guard guard(lock_);
        FakePad* pad = at(index);
        return pad != nullptr ? pad->reading : input::PadReading{};
    }
    void put_effect(std::uint64_t index, std::uint32_t effect, const input::EffectDescription& description,
                    std::uint8_t mode) override {
        record({EffectCall::Kind::Put, index, effect, description, mode});
    }
    void remove_effect(std::uint64_t index, std::uint32_t effect) override {
        record({EffectCall::Kind::Remove, index, effect, {}, 0});
    }
    void set_gain(std::uint64_t index, std::uint32_t gain) override {
        record({EffectCall::Kind::Gain, index, 0, {}, gain});
    }
    void set_autocentre(std::uint64_t index, bool on) override {
        record({EffectCall::Kind::Autocentre, index, 0, {}, on ? 1u : 0u});
    }
    void set_acquired(std::uint64_t index, bool acquired) override {
        std::lock_guard guard(lock_);
        if (FakePad* pad = at(index)) pad->acquired = acquired;
    }

  private:
    void record(EffectCall call) {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    FakePad* at(std::uint64_t index) {
        std::uint64_t n = 0;
        for (FakePad& pad : pads_)
            if (pad.plugged && n++ == index) return &pad;
        return nullptr;
    }
    std::mutex lock_;
    std::vector<FakePad> pads_;
    std::vector<EffectCall> calls_;
};

// Installs a fresh fake as the backend for the object's life; the slot is emptied afterwards.
class FakePadsInstalled {
  public:
    FakePadsInstalled() {
        auto owned = std::make_unique<FakePads>();
        pads_ = owned.get();
        input::install_backend(std::move(owned));
    }
    ~FakePadsInstalled() { input::install_backend(nullptr); }
    FakePadsInstalled(const FakePadsInstalled&) = delete;
    FakePadsInstalled& operator=(const FakePadsInstalled&) = delete;
    FakePads& operator*() const { return *pads_; }
    FakePads* operator->() const { return pads_; }

  private:
    FakePads* pads_;
};

}  // namespace zelk::test
