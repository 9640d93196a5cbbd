// The device model's view of the pads: what the backend lists for each device, what one reading
// of a pad gives, and the seven operations of a backend. The run's one backend sits in the global
// device slot behind its lock; without one every list is empty and every reading "no backend".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zelk::input {

using DeviceIdentity = std::array<std::uint8_t, 16>;

// Device classes.
inline constexpr std::uint8_t class_gamepad = 0, class_wheel = 1, class_joystick = 2;
inline constexpr std::uint8_t no_picture_style = 255;

struct DeviceInfo {
    std::string name;
    std::optional<std::string> serial;
    DeviceIdentity identity{};
    std::array<std::uint8_t, 16> guid{};
    std::uint32_t axis_mask = 0;
    std::uint32_t button_count = 0;  // at most 32
    std::uint32_t hat_count = 0;     // at most 4
    std::uint32_t axis_count = 0;
    std::uint8_t force_feedback = 0;
    std::uint8_t device_class = class_joystick;
    std::uint8_t picture_style = no_picture_style;  // 0 xbox, 1 play_station, 2 steam_deck
    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

inline constexpr std::int32_t hat_centred = -1;
inline constexpr std::uint8_t read_connected = 1, read_not_connected = 0, read_no_backend = 2;

// One reading of a pad: the six primary axes the device model shapes, the eight axes the control
// profiles read, the buttons (bit n = button n), four hats in hundredths of a degree clockwise
// from up (-1 centred) and whether a device answered.
struct PadReading {
    std::array<std::int32_t, 6> primary{};
    std::array<std::int32_t, 8> profile_axes{};
    std::uint32_t buttons = 0;
    std::array<std::int32_t, 4> hats{hat_centred, hat_centred, hat_centred, hat_centred};
    std::uint8_t connected = read_not_connected;
};

// A force-feedback effect as the game asks for it; the effects' own code fills it.
struct EffectDescription {
    std::uint8_t kind = 0;
    std::array<std::int32_t, 8> values{};
    std::uint32_t duration_ms = 0;
};

// The operations in their order. An index at or past the end of the backend's list makes every
// operation do nothing (a reading answers "not connected").
class DeviceBackend {
  public:
    virtual ~DeviceBackend() = default;
    virtual std::vector<DeviceInfo> list_devices() = 0;
    virtual PadReading read_pad(std::uint64_t index) = 0;
    virtual void put_effect(std::uint64_t index, std::uint32_t effect, const EffectDescription& description,
                            std::uint8_t mode) = 0;
    virtual void remove_effect(std::uint64_t index, std::uint32_t effect) = 0;
    virtual void set_gain(std::uint64_t index, std::uint32_t gain) = 0;
    virtual void set_autocentre(std::uint64_t index, bool on) = 0;
    virtual void set_acquired(std::uint64_t index, bool acquired) = 0;
};

// The global device slot. Every call takes the slot's lock for the one operation.
void install_backend(std::unique_ptr<DeviceBackend> backend);
std::vector<DeviceInfo> backend_devices();
PadReading backend_read(std::uint64_t index);
void backend_set_acquired(std::uint64_t index, bool acquired);
void backend_set_autocentre(std::uint64_t index, bool on);
void backend_set_gain(std::uint64_t index, std::uint32_t gain);

}  // namespace zelk::input
