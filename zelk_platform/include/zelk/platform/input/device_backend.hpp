// The device model's view of the pads: what a backend lists for each device, what one reading of
// a pad gives, a force-feedback effect as the backend receives it, and the seven operations of a
// backend. The game's input side keeps the run's one backend in its device slot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

enum class EffectKind : std::uint8_t {
    Constant, Ramp, Square, Sine, Triangle, SawUp, SawDown, Spring, Damper, Inertia, Friction
};
std::string_view effect_kind_name(EffectKind kind);

inline constexpr std::uint32_t infinite_duration = 0xFFFFFFFF;
inline constexpr std::int32_t full_strength = 10000;

struct EffectEnvelope {
    std::uint32_t present = 0;
    std::int32_t attack_level = 0;
    std::uint32_t attack_time = 0;  // µs
    std::int32_t fade_level = 0;
    std::uint32_t fade_time = 0;  // µs
    friend bool operator==(const EffectEnvelope&, const EffectEnvelope&) = default;
};

// A force-feedback effect as the backend receives it: the parameter values of its kind's block
// (1 constant, 2 ramp, 4 periodic, 6 condition), its envelope, timing and gain, the pad it plays
// on, its identity (unique per pad) and whether it plays.
struct EffectDescription {
    std::vector<std::int32_t> values;
    EffectEnvelope envelope;
    std::uint32_t duration = infinite_duration;  // µs
    std::uint32_t gain = 10000;
    std::uint32_t start_delay = 0;  // µs
    EffectKind kind = EffectKind::Constant;
    std::uint64_t pad = 0;
    std::uint32_t identity = 0;
    std::uint32_t playing = 0;
    friend bool operator==(const EffectDescription&, const EffectDescription&) = default;
};

// Put-effect modes.
inline constexpr std::uint8_t put_stored = 0, put_playing = 1, put_started = 2;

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

}  // namespace zelk::input
