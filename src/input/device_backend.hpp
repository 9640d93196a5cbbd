// The global device slot: the run's one device backend behind its lock. Without one every list is
// empty, every reading "no backend" and every other operation does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zelk/platform/input/device_backend.hpp"

namespace zelk::input {

// The global device slot. Every call takes the slot's lock for the one operation.
void install_backend(std::unique_ptr<DeviceBackend> backend);
std::vector<DeviceInfo> backend_devices();
PadReading backend_read(std::uint64_t index);
void backend_set_acquired(std::uint64_t index, bool acquired);
void backend_set_autocentre(std::uint64_t index, bool on);
void backend_set_gain(std::uint64_t index, std::uint32_t gain);
void backend_put_effect(std::uint64_t index, std::uint32_t effect, const EffectDescription& description,
                        std::uint8_t mode);
void backend_remove_effect(std::uint64_t index, std::uint32_t effect);

}  // namespace zelk::input
