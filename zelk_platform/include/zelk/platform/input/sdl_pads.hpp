// The device backend over SDL's joystick, game-controller and haptic parts. Its list of pads
// only grows, so a pad's place stays its index for the whole run; a pad pulled out is marked
// gone and one that comes back (same GUID, name and serial) takes its old place and its effects
// again. Effects play as SDL haptic effects, or, on pads with only rumble motors, are mixed into
// the two motor levels here. Its lines go to the program log, each starting "platform: ".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelk/platform/input/device_backend.hpp"

typedef struct _SDL_Joystick SDL_Joystick;

namespace zelk::input {

// SDL's haptic kind bits, as the backend numbers them (SDL2's are mapped onto these).
namespace haptic_bits {
inline constexpr std::uint32_t kinds = 0x7FF, gain = 0x10000, autocentre = 0x20000;
std::uint32_t of_kind(EffectKind kind);
}  // namespace haptic_bits

// One SDL haptic effect as the backend builds it: the kind's bit, the length in ms (none for
// infinite) and the fields of the kind; the condition kinds use the first axis only.
struct HapticEffect {
    std::uint32_t type = 0;
    std::optional<std::uint32_t> length_ms;  // none: SDL's infinite length
    std::int16_t level = 0;                  // constant
    std::int16_t start = 0, end = 0;         // ramp
    std::int16_t magnitude = 0, offset = 0;  // periodic
    std::uint16_t phase = 0, period_ms = 0;
    std::int16_t centre = 0;  // condition
    std::int16_t right_coefficient = 0, left_coefficient = 0;
    std::uint16_t right_saturation = 0, left_saturation = 0, dead_band = 0;
    std::uint16_t attack_length = 0, attack_level = 0, fade_length = 0, fade_level = 0;  // envelope
    friend bool operator==(const HapticEffect&, const HapticEffect&) = default;
};

// The calls of SDL's haptic part, and the rumble call, that the backend makes; the run's go to
// SDL, tests record them. A haptic device is an opaque handle.
class HapticPort {
  public:
    virtual ~HapticPort() = default;
    virtual bool is_haptic(SDL_Joystick* joystick) = 0;
    virtual void* open(SDL_Joystick* joystick) = 0;  // null: refused
    // The device's feature bits in the backend's numbering.
    virtual std::uint32_t features(void* device) = 0;
    virtual void close(void* device) = 0;
    virtual int create(void* device, const HapticEffect& effect) = 0;  // negative: refused
    virtual void update(void* device, int id, const HapticEffect& effect) = 0;
    virtual void run(void* device, int id) = 0;
    virtual void stop(void* device, int id) = 0;
    virtual void stop_all(void* device) = 0;
    virtual void destroy(void* device, int id) = 0;
    virtual void set_gain(void* device, int percent) = 0;
    virtual void set_autocentre(void* device, int percent) = 0;
    virtual std::string error() = 0;
    virtual void rumble(SDL_Joystick* joystick, std::uint16_t low, std::uint16_t high, std::uint32_t ms) = 0;
};
std::unique_ptr<HapticPort> sdl_haptic_port();

// Microseconds of a monotonic clock.
using MicroClock = std::function<std::uint64_t()>;
std::uint64_t steady_microseconds();

class SdlPads : public DeviceBackend {
  public:
    explicit SdlPads(std::unique_ptr<HapticPort> port = sdl_haptic_port(), MicroClock clock = steady_microseconds);
    ~SdlPads() override;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    std::vector<DeviceInfo> list_devices() override;
    PadReading read_pad(std::uint64_t index) override;
    void put_effect(std::uint64_t index, std::uint32_t effect, const EffectDescription& description,
                    std::uint8_t mode) override;
    void remove_effect(std::uint64_t index, std::uint32_t effect) override;
    void set_gain(std::uint64_t index, std::uint32_t gain) override;
    void set_autocentre(std::uint64_t index, bool on) override;
    void set_acquired(std::uint64_t index, bool acquired) override;

    struct Pad;

  private:
    void log_once(const std::string& text);
    void set_up_force_feedback(Pad& pad);
    void mix_rumble(Pad& pad);
    void stop_motors(Pad& pad);
    void put_haptic(Pad& pad, std::uint32_t effect, const EffectDescription& description, std::uint8_t mode);
    Pad* at(std::uint64_t index);

    std::unique_ptr<HapticPort> port_;
    MicroClock clock_;
    std::vector<std::unique_ptr<Pad>> pads_;
    std::vector<std::int32_t> ids_;
    std::vector<std::string> logged_;
};

// The haptic effect of a description at a gain (0..10000).
HapticEffect haptic_effect(const EffectDescription& description, std::uint32_t gain);
// The hat value (hundredths of a degree clockwise from up, -1 centred) of SDL's hat bits.
std::int32_t hat_value(std::uint8_t bits);

}  // namespace zelk::input
